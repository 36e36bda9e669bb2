#include <gtest/gtest.h>

#include <random>

#include "ServerFixture.h"
#include "tools/server/ConfigFiles.h"
#include "tools/server/PlayerStore.h"
#include "tools/server/Routes.h"

namespace tools_testing {
namespace {

using tools::server::ConfigFiles;
using tools::server::FormParams;
using tools::server::PlayerStore;
using tools::server::Routes;

// The stage, line-up and buy-back routes on mutated parameters: every request is answered or refused,
// and the player's state stays readable.
TEST(RouteParamsMutationTest, StageAndLineUpRoutesAnswerOrRefuse) {
    TempFolder folder;
    ConfigFiles config(std::filesystem::path(GAMEDATA_DIR) / "server" / "config");
    PlayerStore store(folder.path() / "players.sqlite");
    Routes routes(store, config, 5);
    auto call = [&](const std::string& route, const std::string& body) {
        FormParams params;
        if (!params.addEncoded(body)) return -2;
        std::string player;
        PlayerStore::Transaction transaction(store);
        Routes::Reply reply = routes.handle(route, params, 1000, player);
        if (reply.errnoValue == 0) transaction.commit();
        // Every refusal is worded, from the one table.
        if (reply.errnoValue != 0) {
            EXPECT_TRUE(isRefusalText(reply.error)) << reply.error;
        }
        return reply.errnoValue;
    };
    FormParams signIn;
    ASSERT_TRUE(signIn.addEncoded("tokenkey=m"));
    std::string player;
    const auto id = std::to_string(routes.handle("/gamecenter/QzUserLogin", signIn, 1000, player)
                                       .data["userid"]
                                       .get<int64_t>());
    ASSERT_EQ(call("/user/createuser", "name=m&cardId=2010&openId=" + id), 0);
    // A VIP level with purchases to buy back.
    auto state = *store.player(std::stoll(id));
    state["user_info"]["vipLevel"] = 9;
    store.savePlayer(std::stoll(id), state);

    const std::pair<const char*, std::string> valid[] = {
        {"/duplicate/start", "id=1&copyId=1"},
        {"/deck/save", "card1=2010&card2=2&card3=3"},
        {"/card/save", "cid=2&bskill1=1&bskill2=0&weapon=1&armor=2&adorn=0"},
        {"/duplicate/getData", ""},
        {"/recover/index", "type=energy"}};
    std::mt19937 rng(30);
    const std::string alphabet = "&=%0123456789-+ abcdx";
    for (int i = 0; i < 400; ++i) {
        const auto& [route, body] = valid[static_cast<size_t>(i) % std::size(valid)];
        std::string text = body;
        const int edits = 1 + static_cast<int>(rng() % 5);
        for (int e = 0; e < edits; ++e) {
            const size_t at = text.empty() ? 0 : rng() % text.size();
            if (!text.empty() && rng() % 2 == 0)
                text.erase(at, 1 + rng() % 4);
            else
                text.insert(at, 1, alphabet[rng() % alphabet.size()]);
        }
        const int result = call(route, text + "&openId=" + id);
        EXPECT_TRUE(result == 0 || result == -1 || result == -2) << route << " " << text;
    }
    EXPECT_EQ(call("/user/login", "openId=" + id), 0);
    EXPECT_EQ(call("/duplicate/getData", "openId=" + id), 0);
}

// The tutorial's routes on mutated parameters, each at the checkpoint it serves next: every
// request is answered or refused, and the player's state stays readable.
TEST(RouteParamsMutationTest, TutorialRoutesAnswerOrRefuse) {
    TempFolder folder;
    ConfigFiles config(std::filesystem::path(GAMEDATA_DIR) / "server" / "config");
    PlayerStore store(folder.path() / "players.sqlite");
    Routes routes(store, config, 5);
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
    ASSERT_TRUE(signIn.addEncoded("tokenkey=g"));
    std::string player;
    const auto id = std::to_string(routes.handle("/gamecenter/QzUserLogin", signIn, 1000, player)
                                       .data["userid"]
                                       .get<int64_t>());
    ASSERT_EQ(call("/user/createuser", "name=g&cardId=2010&openId=" + id), 0);
    const auto userId = std::stoll(id);

    struct Valid {
        const char* route;
        int step;
        std::string body;
    };
    const Valid valid[] = {
        {"/guide/duplicateStart", 2, "step=2&id=2&copyId=1"},
        {"/guide/cardRecruit", 3, "step=3&type=1"},
        {"/guide/deckSave", 4, "step=4&card1=2010&card2=2&card3=3"},
        {"/guide/duplicateStart", 5, "step=5&id=3&copyId=1"},
        {"/guide/cardSave", 6, "step=6&cid=2&bskill1=0&bskill2=0&weapon=1&armor=0&adorn=0"},
        {"/guide/equipmentUpLevel", 7, "step=7&id=1"}};
    std::mt19937 rng(71);
    const std::string alphabet = "&=%0123456789-+ abcdx";
    int served = 0;
    for (int i = 0; i < 600; ++i) {
        const Valid& v = valid[static_cast<size_t>(i) % std::size(valid)];
        // The stored checkpoint just before the route's (or the route's own: answered again).
        auto state = *store.player(userId);
        state["user_info"]["guide"] = v.step == 2 ? 0 : v.step - 1 + (i % 7 == 0 ? 1 : 0);
        state["user_info"]["energy"] = 30;
        store.savePlayer(userId, state);
        std::string text = v.body;
        const int edits = static_cast<int>(rng() % 5);
        for (int e = 0; e < edits; ++e) {
            const size_t at = text.empty() ? 0 : rng() % text.size();
            if (!text.empty() && rng() % 2 == 0)
                text.erase(at, 1 + rng() % 4);
            else
                text.insert(at, 1, alphabet[rng() % alphabet.size()]);
        }
        const int result = call(v.route, text + "&openId=" + id);
        EXPECT_TRUE(result == 0 || result == -1 || result == -2) << v.route << " " << text;
        if (result == 0) ++served;
    }
    // Unchanged requests among them are served.
    EXPECT_GT(served, 0);
    EXPECT_EQ(call("/user/login", "openId=" + id), 0);
    EXPECT_EQ(call("/duplicate/getData", "openId=" + id), 0);
}

}  // namespace
}  // namespace tools_testing
