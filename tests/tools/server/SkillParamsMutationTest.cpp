/*
 * Puts damaged form bodies through the strengthening code at two depths. The first test calls the
 * parameter reader alone and checks the bounds of whatever it lets through. The second sends
 * requests through the route table to one stored player, each inside its own store transaction,
 * and then checks that player's record. Both count the accepted requests, so neither can pass just
 * because everything was refused.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <set>
#include <string>

#include "ServerFixture.h"
#include "support/MutatedTexts.h"
#include "tools/server/ConfigFiles.h"
#include "tools/server/FormParams.h"
#include "tools/server/PlayerStore.h"
#include "tools/server/Routes.h"
#include "tools/server/SkillRoutes.h"

namespace tools_testing {
namespace {

using tools::server::FormParams;
using tools::server::SkillRoutes;

// The strengthening parameters damaged thousands of ways: a request read is always one the
// route can trust (one to five different ids in range, a talent always with its card).
TEST(SkillParamsMutationTest, TheParameterReaderAcceptsOnlyWholeRequests) {
    const std::string valid =
        "skillId_1=12&skillId_2=13&skillId_3=14&skillId_4=15&skillId_5=16&id=3&type=talent&cid=2";
    int accepted = 0;
    auto texts = testing_support::mutatedTexts(valid, 6000, 58);
    // Three extremes are added by hand: a long text without any "=", a number of 5000 digits that
    // fits no integer type, and one place given twice.
    texts.push_back(std::string(100000, '7'));
    texts.push_back("skillId_1=" + std::string(5000, '9') + "&id=1");
    texts.push_back("skillId_1=2&skillId_1=3&id=4");
    for (const std::string& text : texts) {
        FormParams params;
        // A text the form decoder refuses never reaches the reader, so it is passed over and not
        // counted.
        if (!params.addEncoded(text)) continue;
        std::string error;
        const auto request = SkillRoutes::readRequest(params, error);
        if (!request) {
            // The error string is new for each text, so an older message cannot satisfy this
            // check.
            EXPECT_FALSE(error.empty()) << text;
            continue;
        }
        ++accepted;
        EXPECT_GE(request->id, 1) << text;
        EXPECT_LE(request->id, INT32_MAX) << text;
        EXPECT_LE(request->sacrifices.size(), 5u) << text;
        // The set drops repeated ids: sacrifices 13 and 13 would give one entry against two and
        // fail.
        std::set<int64_t> distinct(request->sacrifices.begin(), request->sacrifices.end());
        EXPECT_EQ(distinct.size(), request->sacrifices.size()) << text;
        for (int64_t id : request->sacrifices) {
            EXPECT_GE(id, 1) << text;
            EXPECT_LE(id, INT32_MAX) << text;
        }
        if (request->talentCid) {
            EXPECT_GE(*request->talentCid, 1) << text;
        }
        for (const auto& [key, value] : params.pairs()) {
            // This looks at the raw pairs, not at what the reader took from them. The prefix has
            // eight characters, so a whole key has nine and ends in 1 to 5; "skillId_6" or
            // "skillId_01" in an accepted request fails here.
            if (key.rfind("skillId_", 0) == 0) {
                EXPECT_TRUE(key.size() == 9 && key[8] >= '1' && key[8] <= '5') << text;
            }
        }
    }
    EXPECT_GT(accepted, 100);
}

// The route on mutated parameters: every request is answered or refused, and the player's
// state stays whole.
TEST(SkillParamsMutationTest, TheRouteAnswersOrRefuses) {
    using tools::server::PlayerStore;
    using tools::server::Routes;
    TempFolder folder;
    tools::server::ConfigFiles config(std::filesystem::path(GAMEDATA_DIR) / "server" / "config");
    PlayerStore store(folder.path() / "players.sqlite");
    Routes routes(store, config, 9);
    // Returns the route's errno, or -2 when the body cannot even be decoded. The transaction opens
    // before the route runs and is committed only on errno 0; a refused request leaves the scope
    // without a commit.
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
    ASSERT_TRUE(signIn.addEncoded("tokenkey=t"));
    std::string player;
    const auto id = std::to_string(routes.handle("/gamecenter/QzUserLogin", signIn, 1000, player)
                                       .data["userid"]
                                       .get<int64_t>());
    ASSERT_EQ(call("/user/createuser", "name=t&cardId=2010&openId=" + id), 0);
    auto state = *store.player(std::stoll(id));
    state["user_info"]["coin"] = 100000000;
    // Ids 10 to 399 give 390 spare skills to feed; i = 390 in the loop below comes round to id 10
    // again.
    for (int i = 10; i < 400; ++i)
        state["skills_list"].push_back(
            Json{{"id", i}, {"skillId", 1001}, {"level", 1}, {"rarity", "D"}, {"belonging", 0}});
    store.savePlayer(std::stoll(id), state);
    const std::string cid = std::to_string(state["user_cards"][0]["cid"].get<int64_t>());
    const std::string own = std::to_string(state["user_cards"][0]["skillId"].get<int64_t>());
    int answered = 0;
    for (int i = 0; i < 400; ++i) {
        // Fresh sacrifices for each request, so that a success does not refuse the next.
        const std::string first = std::to_string(10 + (i % 390));
        const std::string body =
            i % 2 == 0 ? "skillId_1=" + first + "&id=1"
                       : "skillId_1=" + first + "&id=" + own + "&type=talent&cid=" + cid;
        // Every fourth body stays whole, which gives 100 undamaged requests. Those have an even i,
        // so they take the plain form; the talent form is sent only damaged.
        const std::string text =
            i % 4 == 0 ? body : testing_support::mutatedTexts(body, 1, static_cast<uint32_t>(i))[0];
        // The openId is added after the damage, so the requests still name this player.
        const int result = call("/skill/strengthenSkill", text + "&openId=" + id);
        EXPECT_TRUE(result == 0 || result == -1 || result == -2) << text;
        answered += result == 0;
    }
    // Each target reaches its highest level after nine successes.
    EXPECT_GE(answered, 10);
    // The login shows that the stored record can still be read and served after all the requests.
    EXPECT_EQ(call("/user/login", "openId=" + id), 0);
    const auto after = *store.player(std::stoll(id));
    EXPECT_GE(after["user_info"]["coin"].get<int64_t>(), 0);
    for (const Json& s : after["skills_list"]) EXPECT_LE(s["level"].get<int64_t>(), 10);
    EXPECT_LE(after["user_cards"][0]["skillLevel"].get<int64_t>(), 10);
}

}  // namespace
}  // namespace tools_testing
