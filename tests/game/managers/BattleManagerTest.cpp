/*
 * Checks the battle state that BattleManager keeps in static members: the fighters of both sides
 * and the indexes of those that have fallen. A flag on each call picks the side, true for the
 * player's own and false for the rival's. Fighter records are built from the server's JSON.
 */
#include "game/managers/BattleManager.h"

#include <gtest/gtest.h>

#include "ManagerFixture.h"
#include "platform/Trace.h"

namespace game_testing {
namespace {

using game::managers::BattleManager;
using game::model::BattleCardVO;
using BattleManagerTest = ManagerFixture;

TEST_F(BattleManagerTest, BattleFightersStartAtTheirHitPoints) {
    // The will arrives as a string and must still be read as the number 3.
    BattleCardVO fighter(Json::parse(
        R"({"cardId": 2040, "hp": 120, "will": "3", "rarity": 2, "skill": [7], "index": 1, "x": 0})"));
    EXPECT_EQ(fighter.hp, 120);
    EXPECT_EQ(fighter.totalHp, 120);
    EXPECT_EQ(fighter.will, 3);
    EXPECT_EQ(fighter.skill, Json::array({7}));
    fighter.hp = 20;
    EXPECT_EQ(fighter.totalHp, 120);

    // Braces matter here: with parentheses around Json() the line would declare a function.
    const BattleCardVO empty{Json()};
    EXPECT_EQ(empty.cardId, 0);
    EXPECT_EQ(empty.totalHp, 0);
    EXPECT_TRUE(empty.skill.is_null());
}

TEST_F(BattleManagerTest, BattleSidesAndFallenFighters) {
    const Json units =
        Json::parse(R"({"attack": [{"cardId": 1, "index": 0}, {"cardId": 2, "index": 1}],
                                       "defense": [{"cardId": 9, "index": 0}]})");
    BattleManager::setBattleCardData(units["attack"], true);
    BattleManager::setBattleCardData(units["defense"], false);
    ASSERT_EQ(BattleManager::selfCards.size(), 2u);
    EXPECT_EQ(BattleManager::selfCards[1]->cardId, 2);
    ASSERT_EQ(BattleManager::rivalCards.size(), 1u);
    // Loading a side replaces its fighters, so an empty list clears it.
    BattleManager::setBattleCardData(Json::array(), false);
    EXPECT_TRUE(BattleManager::rivalCards.empty());

    platform::TraceCapture capture;
    // A repeated index is stored once per side, in the order of first arrival, so the player's
    // side ends as 3, 0 while the rival's keeps its own 3.
    BattleManager::saveFailCardIdx(3, true);
    BattleManager::saveFailCardIdx(3, true);
    BattleManager::saveFailCardIdx(0, true);
    BattleManager::saveFailCardIdx(3, false);
    EXPECT_EQ(BattleManager::sfailCardIdxs, (std::vector<int32_t>{3, 0}));
    EXPECT_EQ(BattleManager::rfailCardIdxs, std::vector<int32_t>{3});
    EXPECT_TRUE(capture.contains("====self====>3"));
    EXPECT_TRUE(capture.contains("====rival====>3"));
}

}  // namespace
}  // namespace game_testing
