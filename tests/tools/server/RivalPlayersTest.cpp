#include <gmock/gmock.h>

#include "ServerFixture.h"
#include "support/FileText.h"
#include "tools/server/ConfigFiles.h"
#include "tools/server/PlayerStore.h"
#include "tools/server/RivalPlayers.h"
#include "tools/server/TokenDigest.h"

#include <set>

namespace tools_testing {
namespace {

using tools::server::ConfigFiles;
using tools::server::PlayerStore;
using tools::server::RivalPlayers;

ConfigFiles rivalConfig() {
    return ConfigFiles(std::filesystem::path(GAMEDATA_DIR) / "server" / "config");
}

// The rivals a store in the folder holds after make(seed, count).
std::vector<RivalPlayers::Rival> rivalsOf(const std::filesystem::path& file,
                                          const ConfigFiles& config, uint64_t seed, int count) {
    PlayerStore store(file);
    RivalPlayers rivals(store, config);
    PlayerStore::Transaction transaction(store);
    rivals.make(seed, count, 1700000000);
    transaction.commit();
    return rivals.list();
}

// The UTF-8 characters of a text, one a string.
std::vector<std::string> charactersOf(const std::string& text) {
    std::vector<std::string> out;
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const size_t n = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : 4;
        out.push_back(text.substr(i, n));
        i += n;
    }
    return out;
}

TEST(RivalPlayersTest, OneSeedMakesTheSameRivalsAndTheStoreKeepsThem) {
    TempFolder folder;
    const ConfigFiles config = rivalConfig();
    const auto first = rivalsOf(folder.path() / "a.sqlite", config, 7, 40);
    ASSERT_EQ(first.size(), 40u);
    EXPECT_EQ(rivalsOf(folder.path() / "b.sqlite", config, 7, 40), first);
    EXPECT_NE(rivalsOf(folder.path() / "c.sqlite", config, 8, 40), first);
    // Opened again (even with another seed), the store's rivals stay as they were; a larger
    // count adds the missing ones only.
    const auto again = rivalsOf(folder.path() / "a.sqlite", config, 99, 40);
    EXPECT_EQ(again, first);
    const auto more = rivalsOf(folder.path() / "a.sqlite", config, 7, 45);
    ASSERT_EQ(more.size(), 45u);
    EXPECT_EQ(std::vector<RivalPlayers::Rival>(more.begin(), more.begin() + 40), first);
}

TEST(RivalPlayersTest, RivalsHaveUniqueShortNamesAlternatingCampsAndLineUpsOfTheirCamp) {
    TempFolder folder;
    const ConfigFiles config = rivalConfig();
    PlayerStore store(folder.path() / "players.sqlite");
    RivalPlayers rivals(store, config);
    {
        PlayerStore::Transaction transaction(store);
        rivals.make(7, RivalPlayers::defaultCount, 1700000000);
        transaction.commit();
    }
    // The fonts cover the names: their characters are among the texts the art is drawn for.
    const std::string known = testsupport::readFileText(GAMEDATA_TEXTS) +
                              testsupport::readFileText(ARTGEN_SOURCE_CHARACTERS);
    std::set<std::string> names;
    std::set<int64_t> levels;
    for (const auto& rival : rivals.list()) {
        SCOPED_TRACE(rival.id);
        EXPECT_EQ(rival.id, std::to_string(rival.userId));
        EXPECT_EQ(rival.userId, RivalPlayers::firstId + static_cast<int64_t>(names.size()));
        EXPECT_TRUE(names.insert(rival.name).second) << rival.name;
        const auto characters = charactersOf(rival.name);
        EXPECT_LE(characters.size(), 7u);
        for (const auto& c : characters) EXPECT_NE(known.find(c), std::string::npos) << c;
        EXPECT_EQ(rival.camp, names.size() % 2 == 1 ? 1 : 2);
        EXPECT_GE(rival.level, 3);
        EXPECT_LE(rival.level, 40);
        levels.insert(rival.level);
        EXPECT_GE(rival.lineUp.size(), 3u);
        EXPECT_LE(rival.lineUp.size(), 6u);
        EXPECT_EQ(std::set<int64_t>(rival.lineUp.begin(), rival.lineUp.end()).size(),
                  rival.lineUp.size());
        for (int64_t cardId : rival.lineUp)
            EXPECT_EQ(config.table("cards")[std::to_string(cardId)]["camp"], rival.camp);
        // Every card fights, at the rival's level.
        const auto fighters = rivals.fighters(rival.userId);
        ASSERT_EQ(fighters.size(), rival.lineUp.size());
        const auto state = rivals.state(rival.userId);
        ASSERT_TRUE(state);
        EXPECT_EQ((*state)["user_info"]["guide"], 1);
        for (const auto& card : (*state)["user_cards"]) EXPECT_EQ(card["level"], rival.level);
    }
    EXPECT_GT(levels.size(), 5u);
    // The first ranks: strongest first, every rival once.
    const auto order = rivals.byStrength();
    ASSERT_EQ(order.size(), 40u);
    for (size_t i = 1; i < order.size(); ++i)
        EXPECT_GE(RivalPlayers::strength(rivals.fighters(order[i - 1])),
                  RivalPlayers::strength(rivals.fighters(order[i])));
    // Only made rivals are found, by plain decimal ids.
    EXPECT_TRUE(rivals.rival("900001"));
    for (const std::string bad : {"900041", "+900001", " 900001", "900001x", "", "10001", "abc"})
        EXPECT_FALSE(rivals.rival(bad)) << bad;
    EXPECT_TRUE(rivals.fighters(900041).empty());
}

TEST(RivalPlayersTest, SignInsNeverTakeAnIdOfTheReservedRange) {
    TempFolder folder;
    const ConfigFiles config = rivalConfig();
    PlayerStore store(folder.path() / "players.sqlite");
    RivalPlayers rivals(store, config);
    {
        PlayerStore::Transaction transaction(store);
        rivals.make(7, 40, 1700000000);
        transaction.commit();
    }
    EXPECT_EQ(store.createAccount("digest-a").openId, 10001);
    EXPECT_EQ(store.createAccount("digest-b").openId, 10002);
    EXPECT_THROW(store.createReservedAccount(10003, "x"), std::invalid_argument);
    EXPECT_THROW(store.createReservedAccount(PlayerStore::lastReservedId + 1, "x"),
                 std::invalid_argument);
    // A sign-in looks up its token's digest: no token leads to a reserved account.
    for (const std::string token : {"reserved:900001", "900001", "rival900001", ""})
        EXPECT_FALSE(store.accountByTokenDigest(tools::server::TokenDigest::of(token))) << token;
}

class RivalPlayersServerTest : public ServerFixture {};

// A rival is no account anyone signs in to, but its line-up is public.
TEST_F(RivalPlayersServerTest, RivalsAreReadableButNoSessionReachesThem) {
    const std::string id = newPlayer("rival-viewer", "viewer");
    EXPECT_LT(std::stoll(id), RivalPlayers::firstId);
    Json deck = post("user", "getDeckInfo", body("&userid=900002", id));
    ASSERT_EQ(deck["errno"], 0) << deck.dump();
    EXPECT_GE(deck["data"]["user_cards"].size(), 3u);
    Json as = post("user", "login", body("", "900002"));
    EXPECT_EQ(as["errno"], -1);
    EXPECT_EQ(post("user", "getDeckInfo", body("&userid=900041", id))["errno"], -1);
}

TEST_F(RivalPlayersServerTest, TheRivalsOptionSetsHowManyAreMade) {
    std::string error;
    auto options = tools::server::ServerOptions::parse({}, error);
    ASSERT_TRUE(options);
    EXPECT_EQ(options->rivals, 40);
    options = tools::server::ServerOptions::parse({"--rivals", "0"}, error);
    ASSERT_TRUE(options);
    EXPECT_EQ(options->rivals, 0);
    for (const std::string bad : {"501", "-1", "x", "4x"})
        EXPECT_FALSE(tools::server::ServerOptions::parse({"--rivals", bad}, error)) << bad;

    stopServer();
    auto o = this->options();
    o.dataDir = _folder.path() / "few";
    o.rivals = 2;
    startServer(o);
    const std::string id = newPlayer("few-viewer", "viewer");
    EXPECT_EQ(post("user", "getDeckInfo", body("&userid=900002", id))["errno"], 0);
    EXPECT_EQ(post("user", "getDeckInfo", body("&userid=900003", id))["errno"], -1);
}

}  // namespace
}  // namespace tools_testing
