#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "ManagerFixture.h"
#include "game/gameScene/battle/BattleReply.h"
#include "game/gameScene/battle/BattleWalk.h"
#include "game/gameScene/cardInfo/CardSendURL.h"
#include "game/tools/Record.h"
#include "tools/server/ServerFixture.h"

namespace game_testing {
namespace {

using game::gameScene::battle::BattleReply;
using game::gameScene::cardInfo::CardSendURL;
using game::managers::BattleManager;
using game::managers::DuplicateManager;
using game::managers::ItemManager;
using game::managers::StandIns;
using game::tools::Config;
using game::tools::Record;

// Percent-encodes everything outside the unreserved URL characters, byte by byte: a space (0x20)
// becomes "%20" and '/' (0x2F) becomes "%2F". Without this, a '&' or '=' inside a value would
// split the pair it belongs to.
std::string encode(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // The bytes must be unsigned: a negative char is undefined input for std::isalnum and would
    // give a negative index into hex.
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// The managers on the local server's real replies: requests go over HTTP to a server running
// in-process, on the configuration the build generated for the game.
class ServerRepliesTest : public tools_testing::ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        ManagerFixture::resetAll();
        auto& config = Config::gi();
        ASSERT_TRUE(config.fillFromText("duplicate", packageFile("duplicate")));
        ASSERT_TRUE(config.fillFromText("items", packageFile("items")));
        openId = newPlayer("managers", "manager");
        // Replaces the transport for all managers. The post blocks, so the completion has already
        // run when send returns, and the tests rely on that. The failure callback is ignored; a
        // refused request shows only in replies. The lambda captures this fixture, so it must not
        // be called once the test object is gone.
        StandIns::send = [this](const std::string& route, const StandIns::Params& params,
                                StandIns::Completion completion, StandIns::Failure) {
            std::string pairs;
            for (const auto& [key, value] : params)
                pairs += "&" + encode(key) + "=" + encode(value);
            // Splits the route at its second slash: in "/duplicate/getData" that is index 10, so
            // the two parts passed on are "duplicate" and "getData".
            const auto slash = route.find('/', 1);
            const Json reply =
                post(route.substr(1, slash - 1), route.substr(slash + 1), body(pairs, openId));
            // Stored before errno is looked at, so that refused replies can still be printed by a
            // failing assertion.
            replies.push_back(reply);
            if (reply["errno"] == 0) completion(reply["data"]);
        };
    }
    void TearDown() override {
        ManagerFixture::resetAll();
        ServerFixture::TearDown();
    }

    // A file that cannot be opened gives an empty string, not an error, so a wrong GAMEDATA_DIR
    // first shows where the text is parsed.
    static std::string serverFile(const std::string& name) {
        std::ifstream in(std::string(GAMEDATA_DIR) + "/server/config/" + name + ".txt");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static std::string packageFile(const std::string& name) {
        std::ifstream in(std::string(GAMEDATA_DIR) + "/package/config_file/" + name + ".txt");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Sends a route and hands back its data (null when it failed).
    Json request(const std::string& route, const StandIns::Params& params = {}) {
        // Stays null unless the completion runs. Capturing it by reference works only because send
        // finishes before it returns; an asynchronous send would write to a dead local.
        Json data;
        StandIns::send(route, params, [&](const Json& d) { data = d; }, {});
        return data;
    }

    // "id:status:star" of every record, area by area.
    static std::string stages() {
        // Flattens all areas into one string, so that two states can be compared with a single
        // EXPECT_EQ and a difference is readable. An area 1 holding one record with id 5, status 1
        // and star 3 gives "1[ 5:1:3 ]".
        std::string text;
        for (const auto& [area, list] : DuplicateManager::gi().areaLists()) {
            text += std::to_string(area) + "[";
            for (const auto& r : list)
                text += " " + std::to_string(r->id) + ":" + std::to_string(r->status) + ":" +
                        std::to_string(r->star);
            text += " ]";
        }
        return text;
    }

    std::string openId;
    std::vector<Json> replies;

private:
};

TEST_F(ServerRepliesTest, AWonStageMakesTheNextMissionCurrentAsTheServerSees) {
    auto& manager = DuplicateManager::gi();
    manager.setDuplicateData(request("/duplicate/getData")["duplicateList"]);
    ItemManager::gi().initAllItems(request("/user/login")["user_items"]);
    const Json skills = Json::parse(serverFile("skill"));

    // Eight wins; a lost fight leaves the mission current and is fought again.
    int wins = 0;
    // The cap of 25 fights keeps a run of losses from looping forever; the ASSERT after the loop
    // then reports too few wins.
    for (int fight = 0; fight < 25 && wins < 8; ++fight) {
        // The current mission and its position in its area list.
        platform::Ref<game::model::DuplicateVO> current;
        // One-based place of the mission in its own area list, as updataDupData receives it: index
        // 0 gives position 1. The !current condition keeps the first match when several areas are
        // scanned.
        int32_t position = 0;
        for (const auto& [area, list] : manager.areaLists())
            for (size_t i = 0; i < list.size() && !current; ++i)
                if (list[i]->status == game::model::DuplicateVO::CURR) {
                    current = list[i];
                    position = static_cast<int32_t>(i + 1);
                }
        ASSERT_NE(current, nullptr) << stages();
        // Refilled before every fight, so the local energy check does not depend on what earlier
        // fights left.
        game::managers::UserInfo::gi().energy = 30;
        ASSERT_TRUE(DuplicateManager::checkHasEnergy());
        const Json reply = request("/duplicate/start", {{"id", std::to_string(current->id)},
                                                        {"copyId", std::to_string(current->area)}});
        // A refused start leaves reply null, and the message then shows the server's whole answer.
        ASSERT_TRUE(reply.is_object()) << replies.back().dump();
        DuplicateManager::battleData = reply;
        DuplicateManager::battleType = DuplicateManager::DUPLICATE;
        // The record replays by the rules, and the reply books as the battle scene books it.
        game_test::expectKeepsTheRules(reply, skills, "fight " + std::to_string(fight));
        const BattleReply battle(reply);
        ASSERT_TRUE(battle.replayable()) << battle.refusal();
        battle.book();
        BattleManager::setBattleCardData(battle.selfUnits(), true);
        BattleManager::setBattleCardData(battle.rivalUnits(), false);
        EXPECT_EQ(BattleManager::selfCards.size(), 3u);
        EXPECT_GT(BattleManager::selfCards[0]->totalHp, 0);
        if (!battle.hasWin) continue;
        ++wins;
        // Carries the win into the manager's lists. The next pass finds its mission by the CURR
        // status left here, so a wrong update would make it fight the wrong stage or find none.
        manager.updataDupData(current->area, current->id, battle.starNum, position,
                              current->status);
    }
    ASSERT_EQ(wins, 8);
    const std::string local = stages();

    // What the server answers now is what the manager made of the wins.
    DuplicateManager::resetInstance();
    // The instance was reset just before, so this list comes from the server's answer alone and
    // cannot agree merely because local changes survived.
    DuplicateManager::gi().setDuplicateData(request("/duplicate/getData")["duplicateList"]);
    EXPECT_EQ(stages(), local);
    EXPECT_EQ(DuplicateManager::areaOpenNum, 2);

    // The items booked from the awards are the items the server holds.
    const Json items = request("/user/login")["user_items"];
    // Goes through the server's items, whose keys are ids written as text, so each key is
    // converted to a number before the lookup.
    for (const auto& [key, item] : items.items()) {
        auto held = ItemManager::gi().item(Record::intValue(Json(key)));
        ASSERT_NE(held, nullptr) << key;
        EXPECT_EQ(Record::intField(*held, "num"), Record::intField(item, "num")) << key;
    }
}

TEST_F(ServerRepliesTest, LineUpAndSlotSavesTakeTheRepliesOver) {
    // The new player's starting weapon (equipment 1) is kept in store: the leader puts it on.
    request("/card/save", {{"cid", "1"},
                           {"bskill1", "0"},
                           {"bskill2", "0"},
                           {"weapon", "1"},
                           {"armor", "0"},
                           {"adorn", "0"}});
    // Read after the save above, so the equipment list already shows the weapon on card 1.
    const Json login = request("/user/login");
    std::vector<int32_t> deck;
    for (int place = 1; place <= 8; ++place)
        deck.push_back(Record::intField(login["deck_info"], "cardId" + std::to_string(place)));
    // Captures deck by reference, so the reordered deck assigned further down is what later calls
    // see.
    StandIns::deckCardIds = [&] { return deck; };
    Json deckInfo;
    std::vector<int32_t> changedCards;
    StandIns::setDeckData = [&](const Json& d) { deckInfo = d; };
    StandIns::changAUserCardvo = [&](const Json& c) {
        changedCards.push_back(Record::intField(c, "cid"));
    };
    bool called = false;

    CardSendURL::saveLayout({deck[2], deck[0]}, platform::Function([&] { called = true; }));
    // Holds straight after the call because the replaced send is synchronous.
    EXPECT_TRUE(called);
    EXPECT_EQ(Record::intField(deckInfo, "cardId1"), deck[2]);
    EXPECT_EQ(Record::intField(deckInfo, "cardId2"), deck[0]);
    // Only two cards were saved, so the third place must read as empty, which is 0.
    EXPECT_EQ(Record::intField(deckInfo, "cardId3"), 0);
    EXPECT_EQ(changedCards.size(), 2u);

    // Replace the second place: the line-up the server answers.
    deck = {deck[2], deck[0]};
    // Pads the two cards with zeros back to eight places, the same shape as the deck read from the
    // login.
    deck.resize(8, 0);
    // Zero-based, unlike the reply's keys: index 1 is the place the server calls cardId2.
    CardSendURL::selectIdx = 1;
    CardSendURL::saveExchangeCard(Record::intField(login["user_cards"][1], "cardId"), nullptr);
    EXPECT_EQ(Record::intField(deckInfo, "cardId2"),
              Record::intField(login["user_cards"][1], "cardId"));

    // Card 2 takes the leader's weapon (equipment 1): the leader comes back under "wareoff".
    Json equipments = login["equipments_list"];
    // The local equipments copy serves as the store, with ids as text keys. Updates from the reply
    // overwrite its entries, so the check on "belonging" below sees what the handler passed on.
    StandIns::getEquipInfo = [&](int32_t id) { return equipments[std::to_string(id)]; };
    StandIns::updataEquipData = [&](const Json& e) {
        equipments[std::to_string(Record::intField(e, "id"))] = e;
    };
    StandIns::cardInfoDefaultCid = [] { return 2; };
    // The earlier saves also pushed ids here, and the exact list is compared below.
    changedCards.clear();
    CardSendURL::saveExchangeEquip(platform::Value(2), 0, 0, 1, 0, 0, 1, 2, "equip", nullptr);
    // The order counts: first the card that takes the weapon, then the one that loses it.
    EXPECT_EQ(changedCards, (std::vector<int32_t>{2, 1}));
    EXPECT_EQ(equipments["1"]["belonging"], 2);
    // A fresh login shows that the server itself stored the change, not just the local copy.
    EXPECT_EQ(request("/user/login")["equipments_list"]["1"]["belonging"], 2);
}

}  // namespace
}  // namespace game_testing
