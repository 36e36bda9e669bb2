/*
 * Fires 2000 randomly edited bodies at three card routes inside the test process, calling Routes
 * directly on a temporary player store. A player is signed in, created, taken through the guide
 * and made rich, then each request runs through one helper that decodes the body, handles it in a
 * transaction and commits on errno 0. The stored text is read before each request so that a
 * refusal can be compared with it.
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

using tools::server::ConfigFiles;
using tools::server::FormParams;
using tools::server::PlayerStore;
using tools::server::Routes;

// The card office's routes on mutated and huge parameters: every request is answered or
// refused, a refusal changes nothing, and the player's state stays readable.
TEST(CardRouteParamsMutationTest, TheCardOfficeRoutesAnswerOrRefuse) {
    TempFolder folder;
    ConfigFiles config(std::filesystem::path(GAMEDATA_DIR) / "server" / "config");
    PlayerStore store(folder.path() / "players.sqlite");
    Routes routes(store, config, 5);
    // Returns -2 when the body does not decode, before any transaction opens; otherwise the
    // route's own errno. A refusal leaves the scope without a commit, which the byte comparison in
    // the loop depends on.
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
    ASSERT_TRUE(signIn.addEncoded("tokenkey=card"));
    std::string player;
    const auto id = std::to_string(routes.handle("/gamecenter/QzUserLogin", signIn, 1000, player)
                                       .data["userid"]
                                       .get<int64_t>());
    ASSERT_EQ(call("/user/createuser", "name=c&cardId=2010&openId=" + id), 0);
    ASSERT_EQ(call("/user/guide", "openId=" + id), 0);
    // Plenty of everything, so that mutations reach past the cost checks.
    auto state = *store.player(std::stoll(id));
    for (auto& entry : state["user_cards_shadow"]) entry["amount"] = 100000;
    state["user_items"]["1010"]["num"] = 100000;
    store.savePlayer(std::stoll(id), state);

    const std::pair<const char*, std::string> valid[] = {
        {"/card/checkLevel", "master_cid=4&slave_cid=5"},
        {"/card/inherit", "master_cid=4&slave_cid=5&item_id=1010"},
        {"/card/shadow_recruit", "cardId=2"}};
    // The fixed seed repeats the same edits on every run, so a failing text can be reproduced.
    std::mt19937 rng(55);
    const std::string alphabet = "&=%0123456789-+ .exabcdmstr_";
    for (int i = 0; i < 2000; ++i) {
        const auto& [route, body] = valid[static_cast<size_t>(i) % std::size(valid)];
        std::string text = body;
        const int edits = 1 + static_cast<int>(rng() % 5);
        for (int e = 0; e < edits; ++e) {
            // Guards the modulo against an emptied text, which can then only grow. In "cardId=2"
            // the position runs from 0 to 7, and an erase reaching past the end is cut off there.
            const size_t at = text.empty() ? 0 : rng() % text.size();
            if (!text.empty() && rng() % 2 == 0)
                text.erase(at, 1 + rng() % 4);
            else
                text.insert(at, 1, alphabet[rng() % alphabet.size()]);
        }
        // The stored text: a refused request leaves it as it was, byte for byte.
        const std::string before = store.playerTextForTesting(std::stoll(id));
        const int result = call(route, text + "&openId=" + id);
        ASSERT_TRUE(result == 0 || result == -1 || result == -2) << route << " " << text;
        if (result != 0) {
            ASSERT_EQ(store.playerTextForTesting(std::stoll(id)), before) << route << " " << text;
        }
    }
    // The bodies decode but hold numbers of 100000 digits, far beyond 64 bits, so the answer has
    // to be the route's -1 and not the helper's -2.
    for (const char* route : {"/card/checkLevel", "/card/inherit", "/card/shadow_recruit"}) {
        EXPECT_EQ(call(route, "master_cid=" + std::string(100000, '4') + "&slave_cid=5&cardId=" +
                                  std::string(100000, '7') + "&openId=" + id),
                  -1)
            << route;
    }
    EXPECT_EQ(call("/user/login", "openId=" + id), 0);
}

}  // namespace
}  // namespace tools_testing
