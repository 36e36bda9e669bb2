/*
 * Sends 500 requests with zero to four random edits to five training, breakthrough, handbook and
 * line-up routes, calling Routes in the test process. One helper decodes each body, handles it in
 * a transaction and commits on errno 0, so accepted requests build on one another. At the end the
 * player must still be readable and within the limits for potential and breakthrough stage.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

#include "ServerFixture.h"
#include "tools/server/ConfigFiles.h"
#include "tools/server/FormParams.h"
#include "tools/server/PlayerStore.h"
#include "tools/server/Routes.h"

namespace tools_testing {
namespace {

// The training, breakthrough, handbook and line-up view routes on mutated parameters: every
// request is answered or refused, and the player's state stays readable.
TEST(CardTrainParamsMutationTest, TrainingAndBreakthroughRoutesAnswerOrRefuse) {
    using tools::server::FormParams;
    using tools::server::PlayerStore;
    using tools::server::Routes;
    // Declared before the store and so destroyed after it: the database is closed by the time its
    // folder goes.
    TempFolder folder;
    tools::server::ConfigFiles config(std::filesystem::path(GAMEDATA_DIR) / "server" / "config");
    PlayerStore store(folder.path() / "players.sqlite");
    Routes routes(store, config, 9);
    // Gives -2 for a body that does not decode and the route's errno otherwise; only errno 0
    // reaches the commit.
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
    // Potential, medicine and fragments enough for many runs and stages.
    auto state = *store.player(std::stoll(id));
    state["user_cards"][0]["potence"] = 100000;
    state["user_items"]["1029"]["num"] = 100000;
    state["user_cards_shadow"][0]["amount"] = 100000;
    store.savePlayer(std::stoll(id), state);

    // The order matters: train_confirm follows train in the rotation, so it often finds a result
    // waiting to be kept.
    const std::pair<const char*, std::string> valid[] = {{"/card/train", "cid=1&type=4"},
                                                         {"/card/train_confirm", ""},
                                                         {"/card/shadow_breach", "cardId=2010"},
                                                         {"/user/handbook", ""},
                                                         {"/user/getDeckInfo", "userid=" + id}};
    std::mt19937 rng(31);
    const std::string alphabet = "&=%0123456789-+ abcdx";
    int answered = 0;
    for (int i = 0; i < 500; ++i) {
        const auto& [route, body] = valid[static_cast<size_t>(i) % std::size(valid)];
        std::string text = body;
        // Zero edits are possible, so some requests go out in their valid form and change the
        // player's state.
        const int edits = static_cast<int>(rng() % 5);
        for (int e = 0; e < edits; ++e) {
            const size_t at = text.empty() ? 0 : rng() % text.size();
            if (!text.empty() && rng() % 2 == 0)
                text.erase(at, 1 + rng() % 4);
            else
                text.insert(at, 1, alphabet[rng() % alphabet.size()]);
        }
        const int result = call(route, text + "&openId=" + id);
        EXPECT_TRUE(result == 0 || result == -1 || result == -2) << route << " " << text;
        answered += result == 0;
    }
    // Each route gets 100 of the 500 requests, so more than 100 answers cannot come from one route
    // alone. It keeps the test from passing on refusals.
    EXPECT_GT(answered, 100);
    EXPECT_EQ(call("/user/login", "openId=" + id), 0);
    EXPECT_EQ(call("/user/handbook", "openId=" + id), 0);
    const auto after = *store.player(std::stoll(id));
    // However many runs were kept, the potential may not fall below zero, and the breakthroughs
    // have to stop at stage 5.
    EXPECT_GE(after["user_cards"][0]["potence"].get<int64_t>(), 0);
    EXPECT_LE(after["user_cards"][0]["breach"].get<int64_t>(), 5);
}

}  // namespace
}  // namespace tools_testing
