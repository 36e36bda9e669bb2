/*
 * Battles resolved by the server code are walked by the client's replay rules, to show that both
 * sides agree on what a record means. battleOf builds a player and a mission's fighters from the
 * shared config and resolves them from a seed, so a failing case can be run again from the numbers
 * in its label. Two tests check such records over a spread of seeds and missions, and the last one
 * mutates a record's text to see that BattleReply refuses it or BattleWalk reaches its end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "BattleWalk.h"
#include "game/RunState.h"
#include "game/gameScene/battle/BattleReply.h"
#include "game/tools/Record.h"
#include "support/MutatedTexts.h"
#include "tools/server/BattleFighters.h"
#include "tools/server/BattleResolver.h"
#include "tools/server/BattleRewards.h"
#include "tools/server/ConfigFiles.h"
#include "tools/server/NewPlayer.h"

namespace game_test {
namespace {

using game::gameScene::battle::BattleReply;
using game::gameScene::battle::manager::BattleAction;
using game::tools::Record;
using Json = platform::Json;
namespace server = tools::server;

// The files are loaded on the first call and kept for the rest of the run, so the returned
// reference stays valid and the many battles share one load.
const server::ConfigFiles& config() {
    static const server::ConfigFiles files(std::filesystem::path(GAMEDATA_DIR) / "server" /
                                           "config");
    return files;
}

// The player of a seed, leader and card level against a mission.
Json battleOf(uint64_t seed, int32_t leader, int64_t extraExp, int mission, int64_t fight) {
    std::string error;
    Json state = server::NewPlayer::create(config(), seed, 1, "p", leader, 0, error);
    EXPECT_TRUE(error.empty()) << error;
    // The experience has to go in before ofLineUp reads the state, as the fighters are built from
    // the cards as they stand then.
    for (Json& card : state["user_cards"])
        server::BattleRewards::addCardExp(config(), state, card, extraExp);
    const auto self = server::BattleFighters::ofLineUp(config(), state);
    const Json& row = config().table("duplicate")["mission"][std::to_string(mission)];
    const auto rival = server::BattleFighters::ofMission(config(), row);
    const auto outcome = server::BattleResolver::resolve(
        self, rival, server::BattleResolver::seedOf(seed, 1, fight));
    // The wrapping gives the shape of a server reply, so the same value can go to the rule check,
    // to BattleReply or into text.
    return Json{{"battle", outcome.battle}};
}

TEST(BattleRecordWalkTest, EveryRecordOfSeedsAndMissionsKeepsTheRules) {
    int wins = 0, losses = 0, finales = 0;
    for (int mission : {1, 2, 6, 7, 13, 20, 31, 43, 55, 69}) {
        for (uint64_t seed = 1; seed <= 12; ++seed) {
            for (int64_t extraExp : {0, 20000}) {
                const Json battle = battleOf(seed, seed % 2 ? 2010 : 2040, extraExp, mission,
                                             static_cast<int64_t>(seed));
                expectKeepsTheRules(battle, config().table("skill"),
                                    "mission " + std::to_string(mission) + " seed " +
                                        std::to_string(seed) + " exp " + std::to_string(extraExp));
                // A fatal assertion ends only the function it stands in, so without this check the
                // loops would go on after a broken record.
                if (HasFatalFailure()) return;
                (battle["battle"]["result"] == true ? wins : losses) += 1;
                // A record whose last action is a bare round marker [1] ends in the finale; the
                // comparison adds 1 or 0.
                finales += battle["battle"]["record"]["actions"].back() == Json::array({1});
            }
        }
    }
    // The sample covers both outcomes and the finale.
    EXPECT_GT(wins, 0);
    EXPECT_GT(losses, 0);
    EXPECT_GT(finales, 0);
}

// The experience that takes a new card to the level.
int64_t expToLevel(int level) {
    // Level 14 sums the entries "1" to "13"; level 1 runs no step and gives 0.
    int64_t exp = 0;
    for (int l = 1; l < level; ++l)
        exp += config().table("levelConfig")[std::to_string(l)].get<int64_t>();
    return exp;
}

// 200 seeded battles of players at card level 14 against the missions near their strength, where
// many end in the finale, some after a fighter fell in round 2: the result the server books is
// the one the client's finale shows in every one.
TEST(BattleRecordWalkTest, TwoHundredSeededBattlesBookWhatTheClientsFinaleShows) {
    const int64_t exp = expToLevel(14);
    int finales = 0, finalesAfterARoundTwoFall = 0, finaleWins = 0;
    for (uint64_t seed = 1; seed <= 200; ++seed) {
        // The missions run from 20 (seed 24) to 43 (seed 23). Halving the seed gives neighbours
        // such as 2 and 3 the same fight number, 1, with different players.
        const int mission = 20 + static_cast<int>(seed % 24);
        const Json battle =
            battleOf(seed, seed % 2 ? 2010 : 2040, exp, mission, static_cast<int64_t>(seed / 2));
        WalkSummary summary;
        expectKeepsTheRules(battle, config().table("skill"),
                            "mission " + std::to_string(mission) + " seed " + std::to_string(seed),
                            &summary);
        if (HasFatalFailure()) return;
        finales += summary.finale;
        finalesAfterARoundTwoFall += summary.finale && summary.roundTwoFall;
        finaleWins += summary.finale && battle["battle"]["result"] == true;
    }
    EXPECT_GE(finales, 20);
    EXPECT_GT(finalesAfterARoundTwoFall, 0);
    EXPECT_GT(finaleWins, 0);
    EXPECT_LT(finaleWins, finales);
}

// Damaged replies: the reader refuses them, or walks them to an end without a stall.
TEST(BattleRecordWalkTest, DamagedRepliesAreRefusedOrWalkedToAnEnd) {
    const std::string valid = battleOf(3, 2010, 5000, 20, 1).dump();
    int replayed = 0, refused = 0;
    for (const std::string& text : testing_support::mutatedTexts(valid, 3000, 41)) {
        // With exceptions off, text that is no longer JSON comes back as a discarded value; such
        // texts count as neither refused nor replayed.
        const Json damaged = Json::parse(text, nullptr, false);
        if (damaged.is_discarded()) continue;
        const BattleReply reply(damaged);
        if (!reply.replayable()) {
            EXPECT_FALSE(reply.refusal().empty());
            ++refused;
            continue;
        }
        BattleWalk walk;
        walk.run(reply.actions(), [] {
            if (!BattleAction::hasAction()) {
                EXPECT_EQ(BattleAction::index(), -1);
            }
        });
        ASSERT_TRUE(walk.finished) << text;
        ++replayed;
    }
    EXPECT_GT(replayed, 100);
    EXPECT_GT(refused, 10);

    // Huge and deeply nested ones.
    Json huge = Json::parse(valid);
    Json& actions = huge["battle"]["record"]["actions"];
    for (int i = 0; i < 100000; ++i)
        actions.push_back(Json::parse(R"([0, ["attack", 0, 0], [0, 1]])"));
    BattleWalk longWalk;
    // The temporary BattleReply lives until the end of the full expression, so its actions stay
    // valid for the whole walk.
    longWalk.run(BattleReply(huge).actions(), [] {});
    EXPECT_TRUE(longWalk.finished);
    std::string nested = R"({"battle": {"result": true, "record": {"unit_init": )";
    for (int i = 0; i < 2000; ++i) nested += "[";
    for (int i = 0; i < 2000; ++i) nested += "]";
    nested += "}}}";
    EXPECT_FALSE(BattleReply(Json::parse(nested)).replayable());
    game::resetGame();
}

}  // namespace
}  // namespace game_test
