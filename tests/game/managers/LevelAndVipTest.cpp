/*
 * Checks the battle gates that depend on the player's level and the conveniences, box counts and
 * purchase limits that depend on the VIP level. LevelManager and the box and convenience questions
 * of VipManager take the player from the shared UserInfo, so a test sets it before asking; the
 * purchase functions take all they need as arguments.
 */
#include <gtest/gtest.h>

#include "ManagerFixture.h"
#include "game/managers/LevelManager.h"
#include "game/managers/UserInfo.h"
#include "game/managers/VipManager.h"

namespace game_testing {
namespace {

using game::managers::LevelManager;
using game::managers::UserInfo;
using game::managers::VipManager;
using LevelAndVipTest = ManagerFixture;

// A refusal is the needed level followed by the fixture's oflevelopen text, whose leading space
// separates the two, and an empty string means open. The dash battle answers with a bool and flips
// between levels 10 and 11.
TEST_F(LevelAndVipTest, LevelGates) {
    UserInfo::gi().level = 4;
    EXPECT_EQ(LevelManager::openCampBattle(), "5 opens at this level");
    EXPECT_EQ(LevelManager::openDuelBattle(), "5 opens at this level");
    UserInfo::gi().level = 5;
    EXPECT_EQ(LevelManager::openCampBattle(), "");
    EXPECT_EQ(LevelManager::openDuelBattle(), "");
    UserInfo::gi().level = 10;
    EXPECT_FALSE(LevelManager::openDashBattle());
    UserInfo::gi().level = 11;
    EXPECT_TRUE(LevelManager::openDashBattle());
}

TEST_F(LevelAndVipTest, BoxesOpenedAtOnceAndConveniences) {
    struct Case {
        int32_t vip, held, opened;
    };
    // The result is not capped by the boxes held at VIP 3 and 4: holding 1 still gives 10. From
    // VIP 5 it is the number held, up to 100, so 250 gives 100.
    for (const Case c : {Case{2, 7, 1}, Case{0, 50, 1}, Case{3, 1, 10}, Case{4, 3, 10},
                         Case{5, 7, 7}, Case{6, 250, 100}, Case{12, 100, 100}}) {
        UserInfo::gi().vipLevel = c.vip;
        EXPECT_EQ(VipManager::getOpenBoxNumByVip(c.held), c.opened) << c.vip << " " << c.held;
    }
    UserInfo::gi().vipLevel = 2;
    EXPECT_FALSE(VipManager::getIsClickJumpBattle() || VipManager::getContinueBattle() ||
                 VipManager::quickStrenEquip() || VipManager::clearBattleTime());
    UserInfo::gi().vipLevel = 3;
    EXPECT_TRUE(VipManager::getIsClickJumpBattle() && VipManager::getContinueBattle() &&
                VipManager::quickStrenEquip() && VipManager::clearBattleTime());
}

TEST_F(LevelAndVipTest, PurchasesADayAndTheNextPrice) {
    // The tables stay as given: VIP 6 has no entry of its own.
    EXPECT_FALSE(VipManager::recoveEnergy.contains("6"));
    EXPECT_EQ(VipManager::recovePower["7"], 15);
    // A level without its own entry answers like the nearest lower one: 6 gives the 6 of VIP 5,
    // and 40 the 25 of VIP 13.
    const std::pair<int32_t, int32_t> perDay[] = {{0, 0}, {1, 0},  {2, 2},   {5, 6},
                                                  {6, 6}, {7, 15}, {13, 25}, {40, 25}};
    for (auto [vip, count] : perDay)
        EXPECT_EQ(VipManager::purchasesPerDay(VipManager::recoveEnergy, vip), count) << vip;

    // VIP 5, two purchases left: the fifth purchase of the day.
    const int32_t allowed = VipManager::purchasesPerDay(VipManager::recoveEnergy, 5);
    // Allowed less left is the number already bought: 6 - 2 = 4, so the fifth price applies. With
    // none left the price is 0.
    EXPECT_EQ(VipManager::nextPurchasePrice(VipManager::recoveEnergyCost, allowed, 2), 40);
    EXPECT_EQ(VipManager::nextPurchasePrice(VipManager::recovePowerCost, 6, 6), 20);
    EXPECT_EQ(VipManager::nextPurchasePrice(VipManager::recovePowerCost, 25, 1), 200);
    EXPECT_EQ(VipManager::nextPurchasePrice(VipManager::recovePowerCost, 25, 12), 80);
    EXPECT_EQ(VipManager::nextPurchasePrice(VipManager::recovePowerCost, 25, 0), 0);
}

}  // namespace
}  // namespace game_testing
