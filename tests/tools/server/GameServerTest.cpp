/*
 * Tests the server as a game client sees it: routing, the reply envelope, sign-in, player
 * creation, login, configuration files, pictures and the request log. Requests go over HTTP to a
 * server started by the shared fixture, and replies are parsed as JSON. The usual path is a token
 * that signs in to an account, a player created for that account, and a login that returns the
 * whole state. Cases that restart the server check what is kept in the data folder, and those that
 * read the log stop the server first. The last part holds the login reply against the keys listed
 * in the protocol document.
 */
#include "ServerFixture.h"
#include "tools/server/Routes.h"

#include <gmock/gmock.h>

namespace tools_testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

class GameServerTest : public ServerFixture {};

// Checks the wrapper shared by normal and refused replies. The first check is an ASSERT because
// looking up a key in something that isn't an object would throw. It leaves this helper only, and
// the calling test goes on.
void expectEnvelope(const Json& reply, int errnoValue) {
    ASSERT_TRUE(reply.is_object()) << reply.dump();
    EXPECT_EQ(reply["errno"], errnoValue) << reply.dump();
    EXPECT_TRUE(reply["error"].is_string());
    EXPECT_TRUE(reply["data"].is_object());
    EXPECT_TRUE(reply["servertime"].is_number_integer());
    // A Unix time in seconds. The bound lies in September 2020, so a zero or a time counted from
    // the server's start fails.
    EXPECT_GT(reply["servertime"].get<int64_t>(), 1600000000);
}

TEST_F(GameServerTest, UnknownRoutesAnswerErrnoMinusOneWithTheRoute) {
    Json reply = post("nosuch", "route", body("&id=1&copyId=1", "10001"));
    expectEnvelope(reply, -1);
    EXPECT_EQ(reply["error"], refusalText(Refusal::routeNotServed));
    EXPECT_FALSE(reply.contains("error_data"));
}

TEST_F(GameServerTest, ConfigurationRoutesAnswerTheFileWithoutEnvelope) {
    // A configuration reply is the file itself, so the absence of errno is what tells it from an
    // enveloped answer. An unknown name, tested at the end, does get the envelope with -1.
    Json version = post("config", "versionConfig", "&serverId=1&openId=null");
    EXPECT_FALSE(version.contains("errno"));
    EXPECT_EQ(version["name"], "versionConfig");
    EXPECT_TRUE(version["lastest_version"].is_number());
    EXPECT_TRUE(version["force_upgrade_version"].is_number());
    ASSERT_TRUE(version["config_version"].is_object());
    // The keys of config_version are themselves names of configuration files. Following each one
    // proves that the version file doesn't announce a table that the server can't deliver.
    for (const auto& [key, number] : version["config_version"].items()) {
        Json table = post("config", key, "");
        EXPECT_EQ(table["name"], key);
        EXPECT_FALSE(table.contains("errno")) << key;
    }
    // The server's copy of the cards file writes rarities as numbers.
    Json cards = post("config", "cards", "");
    EXPECT_TRUE(cards["2040"]["rarity"].is_number_integer());

    Json missing = post("config", "nothing", "");
    expectEnvelope(missing, -1);
}

TEST_F(GameServerTest, ParametersAreAcceptedInTheQueryAndTheBody) {
    // Route and token all travel in the body here, and the query is empty. The second request
    // turns this round. Both use the token t1, so an equal userid shows that the parameters were
    // read alike.
    auto res = _client->Post("/qz/index.php", "c=gamecenter&m=QzUserLogin&tokenkey=t1",
                             "application/x-www-form-urlencoded");
    ASSERT_TRUE(res);
    Json reply = Json::parse(res->body);
    EXPECT_EQ(reply["errno"], 0);
    res = _client->Post("/qz/index.php?c=gamecenter&m=QzUserLogin&tokenkey=t1", "",
                        "application/x-www-form-urlencoded");
    ASSERT_TRUE(res);
    EXPECT_EQ(Json::parse(res->body)["data"]["userid"], reply["data"]["userid"]);
}

TEST_F(GameServerTest, SignInGivesOneAccountPerToken) {
    // Before sign-in the client has no id yet and sends the text "null" in its place.
    Json first = post("gamecenter", "QzUserLogin", body("&tokenkey=abc", "null"));
    expectEnvelope(first, 0);
    EXPECT_EQ(first["data"]["username"], "新玩家");
    EXPECT_TRUE(first["data"]["userid"].is_number_integer());
    Json again = post("gamecenter", "QzUserLogin", body("&tokenkey=abc", "null"));
    EXPECT_EQ(again["data"]["userid"], first["data"]["userid"]);
    // The token differs in its last letter alone, which is enough for a separate account.
    Json other = post("gamecenter", "QzUserLogin", body("&tokenkey=abd", "null"));
    EXPECT_NE(other["data"]["userid"], first["data"]["userid"]);
    expectEnvelope(post("gamecenter", "QzUserLogin", body("&tokenkey=", "null")), -1);
}

TEST_F(GameServerTest, ANewPlayerIsCheckedCreatedAndLoggedInWithEveryFieldTheGameReads) {
    const std::string id = signIn("new-player");
    // Signing in makes an account but no player, so the check answers 0 until createuser has run.
    Json check = post("user", "checkUserExist", body("", id));
    expectEnvelope(check, 0);
    EXPECT_EQ(check["data"]["existUser"], 0);

    Json created = post("user", "createuser",
                        body("&openId=" + id + "&name=%E5%BC%A0%E4%B8%89&cardId=2040", id));
    expectEnvelope(created, 0);
    EXPECT_EQ(post("user", "checkUserExist", body("", id))["data"]["existUser"], 1);
    // Signing in again answers the player's nickname.
    EXPECT_EQ(
        post("gamecenter", "QzUserLogin", body("&tokenkey=new-player", "null"))["data"]["username"],
        "张三");

    Json reply = post("user", "login", body("", id));
    expectEnvelope(reply, 0);
    const Json& data = reply["data"];
    for (const char* key :
         {"user_info", "energy_recover_time", "power_recover_time", "user_formations",
          "user_can_buy_energy_times", "user_can_buy_power_times", "deck_info", "user_cards",
          "user_cards_shadow", "equipments_list", "skills_list", "user_items", "equipment_paper",
          "skill_block_list", "user_block_items"})
        EXPECT_TRUE(data.contains(key)) << key;

    const Json& info = data["user_info"];
    for (const char* key :
         {"userid", "openid", "money", "coin", "energy", "power", "myCardId", "vipLevel",
          "prestige", "titleId", "createdAt", "updatedAt", "level", "exp", "camp", "guide"})
        EXPECT_TRUE(info[key].is_number_integer()) << key;
    EXPECT_EQ(info["name"], "张三");
    EXPECT_TRUE(info["last_salary"].is_string());
    EXPECT_EQ(info["userid"].get<int64_t>(), std::stoll(id));
    EXPECT_EQ(info["myCardId"], 2040);
    // The camp goes with the chosen leader: card 2040 gives camp 2, while card 2010 in a later
    // test gives camp 1.
    EXPECT_EQ(info["camp"], 2);
    EXPECT_EQ(info["level"], 1);
    EXPECT_EQ(info["energy"], 30);
    EXPECT_EQ(info["power"], 12);
    EXPECT_EQ(info["guide"], 0);
    for (const char* pair : {"energy_recover_time", "power_recover_time"}) {
        EXPECT_TRUE(data[pair]["next_recover_time"].is_number_integer()) << pair;
        EXPECT_TRUE(data[pair]["all_recover_time"].is_number_integer()) << pair;
    }

    // The line-up holds the leader first and every card of it is among the player's cards.
    const Json& deck = data["deck_info"];
    // Each of the eight places must be there as a number, although only the first three are
    // compared with cards below.
    for (int place = 1; place <= 8; ++place)
        EXPECT_TRUE(deck["cardId" + std::to_string(place)].is_number_integer());
    EXPECT_EQ(deck["cardId1"], 2040);
    ASSERT_GE(data["user_cards"].size(), 3u);
    // Places count from 1 and the card array from 0, hence the shift by one.
    for (int place = 1; place <= 3; ++place)
        EXPECT_EQ(data["user_cards"][place - 1]["cardId"], deck["cardId" + std::to_string(place)]);
    for (const auto& card : data["user_cards"])
        for (const char* key : {"cid", "userId", "cardId", "exp", "level", "hp", "atk", "def",
                                "wis", "skillId", "weapon", "armor", "adorn", "breach"})
            EXPECT_TRUE(card[key].is_number_integer()) << key;

    // The weapon of the equipment list is kept in store: nobody wears it.
    const Json& weapon = data["equipments_list"]["1"];
    EXPECT_EQ(weapon["belonging"], 0);
    // Both sides of the link are checked: the piece names no wearer, and no card names a weapon.
    for (const Json& card : data["user_cards"]) EXPECT_EQ(card["weapon"], 0);
    // The drawn skill and three free ones to strengthen it with.
    ASSERT_EQ(data["skills_list"].size(), 4u);
    EXPECT_EQ(data["skills_list"][0]["belonging"], 0);
    EXPECT_GT(data["skills_list"][0]["skillId"].get<int>(), 1000);
    EXPECT_EQ(data["user_items"]["1025"]["num"], 2);
    EXPECT_EQ(data["user_items"]["1025"]["itemId"], 1025);
}

TEST_F(GameServerTest, CreationRefusesBadNamesCardsAndASecondPlayer) {
    const std::string id = signIn("creation");
    // pairs is added to a request that already carries the account's openId, and error is the
    // exact text expected back.
    struct Case {
        std::string pairs;
        std::string error;
    };
    // The 7 is the longest name allowed and is filled into the refusal's text.
    const std::string tooLong = refusalText(Refusal::nameTooLong, "7");
    const std::string badCharacters = refusalText(Refusal::nameBadCharacters);
    // The bad characters are a NUL, a line feed, DEL and the control character U+0085, followed by
    // C3 28, which isn't valid UTF-8. The limit counts UTF-16 units: six letters and an emoji make
    // 6 + 2 = 8. The last two cases use the valid name "x", so that the card is what gets refused.
    const Case cases[] = {
        {"&name=", refusalText(Refusal::nameEmpty)},
        {"&name=abcdefgh", tooLong},
        // Seven characters, one of them outside the basic plane: eight UTF-16 units.
        {"&name=abcdef%F0%9F%98%80", tooLong},
        {"&name=a%00b", badCharacters},
        {"&name=a%0Ab", badCharacters},
        {"&name=a%7Fb", badCharacters},
        {"&name=a%C2%85b", badCharacters},
        {"&name=%C3%28", badCharacters},
        // A second id that is not the session's player is refused with the session.
        {"&name=x&openId=1" + id, refusalText(Refusal::notYourSession)},
        {"&name=x&cardId=1001", refusalText(Refusal::notLeaderCard)},
        {"&name=x&cardId=abc", refusalText(Refusal::notLeaderCard)},
    };
    for (const Case& c : cases) {
        Json reply = post("user", "createuser", body("&openId=" + id + c.pairs, id));
        expectEnvelope(reply, -1);
        EXPECT_EQ(reply["error"], c.error) << c.pairs;
    }
    // After all these refusals the account still has no player, so none of them created one
    // halfway.
    EXPECT_EQ(post("user", "checkUserExist", body("", id))["data"]["existUser"], 0);

    // Seven UTF-16 units, one of them a pair, with the id sent twice and alike.
    Json made = post("user", "createuser",
                     body("&openId=" + id + "&name=%E5%BC%A0%F0%9F%98%80abc&openId=" + id, id));
    expectEnvelope(made, 0);
    // The name is free this time, so the refusal comes from the account already having a player.
    Json twice = post("user", "createuser", body("&openId=" + id + "&name=second", id));
    expectEnvelope(twice, -1);

    // A second account asks for the name that the first one now holds.
    const std::string other = signIn("creation-2");
    Json taken = post("user", "createuser",
                      body("&openId=" + other + "&name=%E5%BC%A0%F0%9F%98%80abc", other));
    expectEnvelope(taken, -1);
    EXPECT_EQ(taken["error"], refusalText(Refusal::nameTaken));
}

// The duel ranking and the camp tourney open at level 5 on the server too, as the home page's
// doors open them: below it every route of theirs is refused and changes nothing.
TEST_F(GameServerTest, TheDuelAndTheTourneyOpenAtLevelFive) {
    const std::string id = newPlayer("gated", "gated");
    const Json before = post("user", "login", body("", id))["data"];
    // The whole case depends on the player being below level 5. If new players started higher, the
    // refusals below would mean nothing.
    ASSERT_LT(before["user_info"]["level"].get<int64_t>(), 5);
    int gated = 0;
    // The routes come from the server's own list, so one added to either group is tested without
    // being named here. The count after the loop then no longer matches and calls for a look at
    // this test.
    for (const std::string& route : tools::server::Routes::servedRoutes()) {
        if (route.rfind("/duel/", 0) != 0 && route.rfind("/tourney/", 0) != 0) continue;
        // Splits the route at its second slash: "/duel/getList" has it at index 5, which gives
        // "duel" and "getList".
        const size_t slash = route.find('/', 1);
        const Json reply = post(route.substr(1, slash - 1), route.substr(slash + 1),
                                body("&userid=900001&type=1&award_id=1&num=1", id));
        EXPECT_EQ(reply["errno"], -1) << route;
        EXPECT_EQ(reply["error"], refusalText(Refusal::opensAtLevel, "5")) << route;
        ++gated;
    }
    EXPECT_EQ(gated, 11);
    // Compares the player block with the one from before the loop, so a route that refuses but
    // still spends something is caught.
    EXPECT_EQ(post("user", "login", body("", id))["data"]["user_info"], before["user_info"]);
}

TEST_F(GameServerTest, EncodedNamesArriveDecoded) {
    // %26 and %3D are "&" and "=", which would split the form if they were decoded too early, and
    // a plus sign stands for a space. The name must come back as "a&b=c d".
    const std::string id = newPlayer("encoded", "a%26b%3Dc+d", "2010");
    Json login = post("user", "login", body("", id));
    EXPECT_EQ(login["data"]["user_info"]["name"], "a&b=c d");
    EXPECT_EQ(login["data"]["user_info"]["camp"], 1);
}

TEST_F(GameServerTest, UnknownPlayersAndAccountsWithoutPlayerAreRefused) {
    expectEnvelope(post("user", "login", body("", "99999")), -1);
    expectEnvelope(post("user", "login", body("", "null")), -1);
    const std::string id = signIn("no-player-yet");
    Json reply = post("user", "login", body("", id));
    expectEnvelope(reply, -1);
    // An account without a player gets a text of its own, so the client can tell it from a failed
    // sign-in.
    EXPECT_EQ(reply["error"], refusalText(Refusal::noPlayerYet));
    expectEnvelope(post("user", "login", "&serverId=2&openId=" + id), -1);
}

TEST_F(GameServerTest, GuideCountdownAndDeckViewAnswerWithThePlayerBlock) {
    const std::string id = newPlayer("routes", "routes");
    Json guide = post("user", "guide", body("", id));
    expectEnvelope(guide, 0);
    // A new player starts with guide 0, so 1 shows that the request was saved and not just
    // answered.
    EXPECT_EQ(post("user", "login", body("", id))["data"]["user_info"]["guide"], 1);

    Json countdown = post("user", "countdown", body("", id));
    expectEnvelope(countdown, 0);
    for (const char* key : {"coin", "money", "exp", "energy", "power", "level", "vipLevel"})
        EXPECT_TRUE(countdown["data"]["user_info"][key].is_number_integer()) << key;
    // No level was gained, and the key is left out in that case instead of being sent as zero.
    EXPECT_FALSE(countdown["data"]["user_info"].contains("levelup"));
    EXPECT_TRUE(countdown["data"]["energy_recover_time"].is_object());
    EXPECT_TRUE(countdown["data"]["power_recover_time"].is_object());

    const std::string rival = newPlayer("rival", "rival", "2020");
    // The openId names the player who asks and userid the one who is looked at. The leader 2020
    // must therefore come back, not the asker's own card.
    Json view = post("user", "getDeckInfo", body("&userid=" + rival, id));
    expectEnvelope(view, 0);
    ASSERT_TRUE(view["data"]["deck_info"]["cards"].is_array());
    EXPECT_EQ(view["data"]["deck_info"]["cards"][0], 2020);
    EXPECT_EQ(view["data"]["user_cards"][0]["cardId"], 2020);
    expectEnvelope(post("user", "getDeckInfo", body("&userid=123", id)), -1);

    Json levelUp = post("user", "levelup", body("", id));
    // A player without experience can't ask for the next level, whatever the client believes.
    expectEnvelope(levelUp, -1);
    EXPECT_EQ(levelUp["error"], refusalText(Refusal::notEnoughExperience));
}

TEST_F(GameServerTest, SkillAndEquipmentListsAreTheLoginsOwn) {
    const std::string id = newPlayer("inventory", "stock");
    const Json login = post("user", "login", body("", id))["data"];
    Json skills = post("skill", "getUserSkills", body("", id));
    expectEnvelope(skills, 0);
    // The list is compared whole with the login's, so both routes have to describe the pieces in
    // the same form.
    EXPECT_EQ(skills["data"]["skills_list"], login["skills_list"]);
    EXPECT_FALSE(skills["data"]["skills_list"].empty());
    EXPECT_TRUE(skills["data"]["user_info"].is_object());
    Json equipment = post("equipment", "getUserEquipments", body("", id));
    expectEnvelope(equipment, 0);
    EXPECT_EQ(equipment["data"]["equipments_list"], login["equipments_list"]);
    EXPECT_EQ(equipment["data"]["equipments_list"].size(), 4u);
    expectEnvelope(post("skill", "getUserSkills", body("", "424242")), -1);

    // Fragments of the leader and of a card the player does not own.
    const Json& shadow = login["user_cards_shadow"];
    ASSERT_EQ(shadow.size(), 2u);
    EXPECT_EQ(shadow[0]["cardId"], login["user_info"]["myCardId"]);
    // The second fragment belongs to a card that is absent from the player's cards, so it's
    // compared with each owned one.
    for (const Json& owned : login["user_cards"]) EXPECT_NE(owned["cardId"], shadow[1]["cardId"]);
}

TEST_F(GameServerTest, MalformedOversizedAndMisdirectedRequestsGetAnErrorEnvelope) {
    // Parsing runs with exceptions off, so an answer that isn't JSON becomes a discarded value and
    // fails with its body shown. An ASSERT inside the lambda leaves the lambda only, which lets
    // the remaining requests run after one has failed.
    auto check = [&](HttpResult res, const std::string& what) {
        ASSERT_TRUE(res) << what;
        Json reply = Json::parse(res->body, nullptr, false);
        ASSERT_FALSE(reply.is_discarded()) << what << ": " << res->body;
        EXPECT_EQ(reply["errno"], -1) << what;
        EXPECT_FALSE(reply["error"].get<std::string>().empty()) << what;
    };
    // "zz" is not a pair of hex digits, and the next request ends in the middle of an escape.
    check(postRaw("user", "login", "&openId=%zz"), "bad escape");
    check(postRaw("user", "login", "&openId=%4"), "cut escape");
    check(postRaw("user", "login", "&=1"), "empty key");
    check(_client->Post("/qz/index.php", "&openId=1", "application/x-www-form-urlencoded"),
          "no route");
    check(_client->Post("/qz/index.php?c=../etc&m=passwd", "", "text/plain"), "odd route");
    // 9216 bytes of one letter, without any key or separator.
    check(postRaw("user", "login", std::string(9 * 1024, 'a')), "oversized body");
    check(_client->Post("/qz/index.php?c=user&m=login", "{\"openId\": [1,", "application/json"),
          "JSON body");
    check(_client->Get("/qz/index.php?c=user&m=login"), "not a POST");
    check(_client->Get("/elsewhere"), "unknown path");
    check(_client->Get("/cdn/../config/cards.txt"), "path out of the pictures");
}

TEST_F(GameServerTest, ARestartedServerKeepsThePlayer) {
    const std::string id = newPlayer("restart", "keeper");
    // Changes the player after creation, so the restart has to keep a later save as well as the
    // first one.
    post("user", "guide", body("", id));
    stopServer();
    startServer();
    Json login = post("user", "login", body("", id));
    expectEnvelope(login, 0);
    EXPECT_EQ(login["data"]["user_info"]["name"], "keeper");
    EXPECT_EQ(login["data"]["user_info"]["guide"], 1);
    // The token must lead to the same account after the restart, or the player would be kept but
    // out of reach.
    EXPECT_EQ(signIn("restart"), id);
}

TEST_F(GameServerTest, TheSameSeedGivesARandomLeaderPlayerTheSameStart) {
    auto start = [&](const std::string& token) {
        // The empty card id leaves the choice of the leader to the server, which is the random
        // part under test.
        const std::string id = newPlayer(token, token, "");
        return post("user", "login", body("", id))["data"];
    };
    Json first = start("seeded");
    stopServer();
    // The folder is removed between stop and start, when the server isn't using it. The second run
    // then finds no earlier player, and an equal result can't come from stored data.
    std::filesystem::remove_all(_folder.path() / "data");
    startServer();
    Json second = start("seeded");
    EXPECT_EQ(first["deck_info"], second["deck_info"]);
    EXPECT_EQ(first["skills_list"][0]["skillId"], second["skills_list"][0]["skillId"]);
    // Rules out that the two line-ups are equal merely because both have an empty first place.
    EXPECT_NE(first["deck_info"]["cardId1"], 0);
}

TEST_F(GameServerTest, TheLogHasOneLineARequestAndNoToken) {
    const std::string id = newPlayer("secret-token-value", "logged");
    post("user", "login", body("", id));
    post("nothing", "here", "");
    stopServer();  // a line is written once its answer is out: all are there when it stops
    const std::string log = readLog();
    // The player's id is the key of every request: the log shows only that there was one.
    EXPECT_THAT(log, HasSubstr("/gamecenter/QzUserLogin player=*** errno=0"));
    EXPECT_THAT(log, HasSubstr("/user/createuser player=*** errno=0"));
    EXPECT_THAT(log, HasSubstr("/user/login player=*** errno=0"));
    EXPECT_THAT(log, Not(HasSubstr(id)));
    // A request that names no player is logged with a dash instead of the stars.
    EXPECT_THAT(log, HasSubstr("/nothing/here player=- errno=-1"));
    EXPECT_THAT(log, Not(HasSubstr("secret-token-value")));
    // One line each for the sign-in and the creation, both made by newPlayer, then the login and
    // the unknown route.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 4);
}

}  // namespace
}  // namespace tools_testing

namespace tools_testing {
namespace {

// SetUp is emptied so that the base fixture doesn't start a server yet. The test has to build the
// content folder first and then starts the server on it itself.
class PictureServer : public ServerFixture {
protected:
    void SetUp() override {}
};

TEST_F(PictureServer, PicturesComeFromTheContentFolderAndNothingOutsideIt) {
    const auto content = _folder.path() / "content";
    std::filesystem::create_directories(content / "cdn" / "cards");
    // The content folder set below replaces the default one, so the configuration is copied in
    // beside the pictures. It also gives the second path of the loop a real file to aim at.
    std::filesystem::copy(std::filesystem::path(GAMEDATA_DIR) / "server" / "config",
                          content / "config");
    // The eight bytes of the PNG signature and "fake" make 12. The file is written in binary mode,
    // so its line-end bytes stay as they are.
    const std::string png("\x89PNG\r\n\x1a\nfake", 12);
    std::ofstream(content / "cdn" / "cards" / "card_1001.png", std::ios::binary) << png;
    // Lies beside the content folder, two steps up from cdn, exactly where the third and fourth
    // paths point.
    std::ofstream(_folder.path() / "secret.txt") << "secret";
    auto o = options();
    o.contentDir = content;
    startServer(o);

    auto res = _client->Get("/cdn/cards/card_1001.png");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(res->body, png);
    // A picture that doesn't exist, a real file in the content folder but outside cdn, a file
    // outside the content folder, and the same file with its dots written as %2e.
    for (const char* path : {"/cdn/cards/card_9999.png", "/cdn/../config/cards.txt",
                             "/cdn/../../secret.txt", "/cdn/%2e%2e/%2e%2e/secret.txt"}) {
        res = _client->Get(path);
        ASSERT_TRUE(res) << path;
        EXPECT_NE(res->status, 200) << path;
        // Stricter than it looks: an error text that repeated the requested path would fail too,
        // since two of the paths contain this word.
        EXPECT_EQ(res->body.find("secret"), std::string::npos) << path;
        EXPECT_EQ(Json::parse(res->body, nullptr, false)["errno"], -1) << path;
    }
    stopServer();
    EXPECT_NE(readLog().find("/cdn/cards/card_1001.png player=- errno=0"), std::string::npos);
}

}  // namespace
}  // namespace tools_testing

namespace tools_testing {
namespace {

// The keys in double quotes of one text, in order.
std::vector<std::string> quotedKeys(const std::string& text) {
    // For the text "a", "b" with its quotes, the first pair gives a, and the search goes on behind
    // the closing quote, so that quote isn't taken for the next opening one. A quote without a
    // partner ends the scan, and what follows it is dropped.
    std::vector<std::string> keys;
    for (size_t at = text.find('"'); at != std::string::npos; at = text.find('"', at)) {
        const size_t end = text.find('"', at + 1);
        if (end == std::string::npos) break;
        keys.push_back(text.substr(at + 1, end - at - 1));
        at = end + 1;
    }
    return keys;
}

class ProtocolDocument : public ServerFixture {};

// The login reply carries every key that the protocol document's login table lists.
TEST_F(ProtocolDocument, TheLoginReplyHasEveryKeyOfTheDocumentsTable) {
    // If the document can't be opened, the loop reads nothing and the check on the number of rows
    // fails.
    std::ifstream in(SERVER_PROTOCOL_DOC);
    std::string line;
    bool inLogin = false;
    std::vector<std::pair<std::string, std::string>> rows;  // first cell, second cell
    while (std::getline(in, line)) {
        // Rows count only between the login entry and the countdown entry, so the tables of other
        // routes stay out.
        if (line.rfind("- `/user/login`", 0) == 0) inLogin = true;
        if (line.rfind("- `/user/countdown`", 0) == 0) break;
        if (!inLogin) continue;
        const size_t first = line.find("| \"");
        if (first == std::string::npos) continue;
        // In the row | "a" | x | the quote is at index 2 and the next separator at 5. The first
        // cell is then the 3 characters "a" with its quotes, and the second is the rest of the
        // line from index 8. Rows without a quoted first cell, such as the heading, were skipped
        // above.
        const size_t second = line.find(" | ", first + 2);
        rows.emplace_back(line.substr(first + 2, second - first - 2), line.substr(second + 3));
    }
    // Guards against a document whose layout changed: with no rows found, the loops below would
    // check nothing and pass.
    ASSERT_GE(rows.size(), 10u);

    const std::string id = newPlayer("documented", "doc");
    const Json data = post("user", "login", body("", id))["data"];
    for (const auto& [keys, content] : rows) {
        // One row may list several keys in its first cell, and each of them must be in the reply.
        for (const std::string& key : quotedKeys(keys)) {
            EXPECT_TRUE(data.contains(key)) << key;
            if (key == "user_info") {
                // For user_info the second cell names the fields inside it, so these are looked up
                // one level deeper.
                for (const std::string& field : quotedKeys(content))
                    EXPECT_TRUE(data[key].contains(field)) << field;
            }
            if (key == "deck_info") {
                // The first and last place stand for the eight places of the line-up, whose names
                // differ in the number alone.
                for (const char* place : {"cardId1", "cardId8"})
                    EXPECT_TRUE(data[key].contains(place)) << place;
            }
        }
    }
}

}  // namespace
}  // namespace tools_testing
