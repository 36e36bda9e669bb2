/*
 * Sends four chapter and forge requests straight to the route handler, first with a few random
 * edits each and then with numbers of 100000 digits. A player is created through the routes and
 * then stocked by hand, so that the unedited requests have fragments, materials and an offered
 * holder to work on. Each request runs in a transaction of its own that is committed only on
 * success. Around each edited request the stored text is read, and a refusal must leave it equal.
 * A login at the end shows that the state can still be read.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "ServerFixture.h"
#include "tools/server/ConfigFiles.h"
#include "tools/server/PlayerStore.h"
#include "tools/server/Routes.h"

namespace tools_testing {
namespace {

// The chapter and forge routes on mutated and huge parameters: every request is answered or
// refused, a refusal changes nothing, and the player's state stays readable.
TEST(ChapterParamsMutationTest, TheChapterAndForgeRoutesAnswerOrRefuse) {
    using tools::server::FormParams;
    using tools::server::PlayerStore;
    using tools::server::Routes;
    TempFolder folder;
    tools::server::ConfigFiles config(std::filesystem::path(GAMEDATA_DIR) / "server" / "config");
    PlayerStore store(folder.path() / "players.sqlite");
    Routes routes(store, config, 9);
    {
        // The rivals are committed before the first request, since each request opens its own
        // transaction and the look further down needs holders to offer.
        PlayerStore::Transaction transaction(store);
        routes.makeRivals(12, 1000);
        transaction.commit();
    }
    // Gives -2 when the body cannot be decoded and so never reaches a route, otherwise the route's
    // own errno. Only errno 0 commits, so whatever a refused route has written is dropped with the
    // transaction.
    auto call = [&](const std::string& route, const std::string& body) {
        FormParams params;
        if (!params.addEncoded(body)) return -2;
        std::string player;
        PlayerStore::Transaction transaction(store);
        Routes::Reply reply = routes.handle(route, params, 1000, player);
        if (reply.errnoValue == 0) transaction.commit();
        return reply.errnoValue;
    };
    FormParams signIn;
    ASSERT_TRUE(signIn.addEncoded("tokenkey=chapters"));
    std::string player;
    const auto id = std::to_string(routes.handle("/gamecenter/QzUserLogin", signIn, 1000, player)
                                       .data["userid"]
                                       .get<int64_t>());
    ASSERT_EQ(call("/user/createuser", "name=m&cardId=2010&openId=" + id), 0);
    int64_t skill = 0;
    for (const auto& [key, row] : config.table("skill").items())
        if (row.is_object() && row.value("rarity", "") == "C") {
            skill = std::stoll(key);
            break;
        }
    // A chapter with every fragment many times over, a forge map and materials.
    auto state = *store.player(std::stoll(id));
    state["skill_block_list"] = Json::array({skill});
    state["user_block_items"] = Json::array();
    // Fragment 3 is the one the player lacks, so the look and the attack can ask for it; the other
    // two are plentiful.
    for (int part = 1; part <= 3; ++part)
        state["user_block_items"].push_back(
            Json{{"skillId", skill}, {"blockType", part}, {"num", part == 3 ? 0 : 100000}});
    state["user_info"]["power"] = 100000;
    // Item 100100 is the map of equipment 1001, the one the forge request names: 1001 * 100.
    state["user_items"]["100100"] = Json{{"itemId", 100100}, {"num", 100000}};
    state["user_items"]["1027"] = Json{{"itemId", 1027}, {"num", 100000}};
    state["user_items"]["1028"] = Json{{"itemId", 1028}, {"num", 100000}};
    store.savePlayer(std::stoll(id), state);
    const std::string s = std::to_string(skill);
    // An attack needs a holder from an earlier look, so one look is made here and the first
    // offered id goes into the attack's body.
    ASSERT_EQ(call("/skill/getOtherHasBlock", "itemId=" + s + "&blockType=3&openId=" + id), 0);
    const auto offered = (*store.player(std::stoll(id)))["chapter_holders"]["offered"][0].dump();

    const std::pair<const char*, std::string> valid[] = {
        {"/skill/getOtherHasBlock", "itemId=" + s + "&blockType=3"},
        {"/block/attack", "userid=" + offered + "&itemId=" + s + "&blockType=3"},
        {"/block/mergeSkill", "skillId=" + s},
        {"/equipment/mergeEquipment", "eqId=1001"}};
    // The fixed seed makes each run try the same edits, so a failing text can be met again.
    std::mt19937 rng(68);
    // The separators &, = and % are in the alphabet so that edits can also split pairs, join them
    // or break an escape, not just change values.
    const std::string alphabet = "&=%0123456789-+ .exabdiklpqstuy_";
    for (int i = 0; i < 2400; ++i) {
        // The four requests take turns, which gives each of them 600 of the 2400 rounds.
        const auto& [route, body] = valid[static_cast<size_t>(i) % std::size(valid)];
        std::string text = body;
        const int edits = 1 + static_cast<int>(rng() % 5);
        for (int e = 0; e < edits; ++e) {
            // Erasing can empty the text; the check keeps the remainder from dividing by zero, and
            // an empty text can then only grow.
            const size_t at = text.empty() ? 0 : rng() % text.size();
            if (!text.empty() && rng() % 2 == 0)
                text.erase(at, 1 + rng() % 4);
            else
                text.insert(at, 1, alphabet[rng() % alphabet.size()]);
        }
        // The stored text: a refused request leaves it as it was, byte for byte.
        const std::string before = store.playerTextForTesting(std::stoll(id));
        // The player's id is added after the edits, so they cannot damage it and the request still
        // names the stocked player.
        const int result = call(route, text + "&openId=" + id);
        ASSERT_TRUE(result == 0 || result == -1 || result == -2) << route << " " << text;
        if (result != 0) {
            ASSERT_EQ(store.playerTextForTesting(std::stoll(id)), before) << route << " " << text;
        }
    }
    const std::string huge(100000, '7');
    // One body carries the parameters of all four routes. It decodes well, so the answer must be
    // the route's -1 and not -2: no 64-bit integer holds 100000 digits.
    for (const auto& [route, body] : valid)
        EXPECT_EQ(call(route, "itemId=" + huge + "&blockType=" + huge + "&userid=" + huge +
                                  "&skillId=" + huge + "&eqId=" + huge + "&openId=" + id),
                  -1)
            << route;
    EXPECT_EQ(call("/user/login", "openId=" + id), 0);
}

}  // namespace
}  // namespace tools_testing
