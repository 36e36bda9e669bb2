/*
 * Plays one climb through taps on the page: the start, the opening buff, a rival, the battle and
 * the reload of the page behind it. Each step needs the phase that the reply before it brought, so
 * the order is fixed. Along the way the test counts the requests, reads the phase and compares the
 * client's state with the server's.
 */
#include <gtest/gtest.h>

#include "game/ServerStateCheck.h"
#include "game/gameScene/activity/dash/DashFixture.h"
#include "game/gameScene/battle/IBattleResultScreen.h"
#include "game/gameScene/battle/result/BattleAward.h"
#include "game/gameScene/battle/result/BattleGifts.h"
#include "game/gameScene/battle/result/BattleResult.h"
#include "game/gameScene/battle/result/BattleResultScreen.h"
#include "game/items/TextBgItem.h"
#include "game/tools/Lang.h"

namespace game_test {
namespace {

class DashFlowTest : public DashFixture {};

TEST_F(DashFlowTest, AClimbIsStartedBuffedFoughtReplayedAndThePageIsReloadedBehindIt) {
    using game::gameScene::battle::result::BattleResultScreen;
    auto* pan = openClimb("climbflow");
    ASSERT_NE(pan, nullptr);
    expectLayoutOk(game::Global::gameLayer.get(), "the climb's start page", kStrictLayout);

    // The tap sends the request, and the phase changes once its reply is handled, hence the
    // settle() before the checks.
    tapOn(pan->firstPan()->dashBtn());
    settle();
    EXPECT_EQ(asked("/bloodwar/start_bloodwar"), 1u);
    EXPECT_EQ(pan->battlePlan(), 1);
    ASSERT_TRUE(pan->firstPan()->spr2()->visible()) << "the opening buff choice";
    // The rate the start granted (5 % for a first climb), not the last climb's.
    EXPECT_EQ(pan->firstPan()->addItem()->textTf()->text(),
              game::tools::Lang::gi().getActivity("dashaddtion") + "5%");
    expectLayoutOk(game::Global::gameLayer.get(), "the climb's opening buff", kStrictLayout);
    expectClientMatchesServer("the climb started");

    // The 5 % granted at the start goes to the kind chosen here, so def_rate becomes 5 and the bar
    // shows it.
    tapOn(pan->firstPan()->defBtn());
    settle();
    EXPECT_EQ(asked("/bloodwar/save_buff"), 1u);
    EXPECT_EQ(pan->battlePlan(), 2);
    ASSERT_TRUE(pan->dashBattle()->visible());
    EXPECT_EQ(pan->dashData()["current_buff"]["def_rate"], 5);
    EXPECT_EQ(pan->bottom()->defItem()->textTf()->text(), "5%");
    expectLayoutOk(game::Global::gameLayer.get(), "the climb's rival choice", kStrictLayout);
    expectClientMatchesServer("the opening buff chosen");

    // Looked up before the fight, so that a result screen of another type fails here and not in
    // the middle of the battle.
    auto* wired =
        dynamic_cast<BattleResultScreen*>(game::gameScene::battle::IBattleResultScreen::current());
    ASSERT_NE(wired, nullptr);
    auto* controller = game::gameScene::SceneController::gi();
    tapOn(pan->dashBattle()->rowButton(2));
    // This wait ends as soon as no request is pending, so the hand-over can be read before
    // watchBattle() follows the fight.
    waitFor([] { return game::net::ApiLoader::pendingCount() == 0; });
    EXPECT_EQ(asked("/bloodwar/battle"), 1u);
    // A reference to the manager's static record and not a copy, so it shows whatever the manager
    // holds at the time of reading.
    const Json& handed = game::managers::DuplicateManager::battleData;
    EXPECT_EQ(game::managers::DuplicateManager::battleType, 3);
    EXPECT_EQ(handed.size(), 2u);
    EXPECT_TRUE(handed.contains("battle"));
    EXPECT_TRUE(handed.contains("bloodwar_result"));
    EXPECT_EQ(watchBattle("the climb's battle").back(), "on the result screen");
    // Opening the page sent the first information request, so a count of 2 means one reload.
    waitFor([] { return game::net::ApiLoader::pendingCount() == 0; });
    EXPECT_EQ(asked("/bloodwar/get_bloodwar_info"), 2u) << "reloaded once the battle was set up";
    closeBattle("the climb's battle");
    settle();
    EXPECT_EQ(controller->currentSnece, hub()) << "back to the hub";
    // The outcome of the fight is not fixed here, so both ends are accepted. A win stays in phase
    // 2 and moves on to stage 2, a loss falls back to phase 0 and the start view.
    const int32_t phase = pan->battlePlan();
    EXPECT_TRUE(phase == 0 || phase == 2) << phase;
    if (phase == 2)
        EXPECT_EQ(pan->dashData()["current_stage"], 2) << "the won stage moved the climb on";
    else
        EXPECT_TRUE(pan->firstPan()->spr1()->visible()) << "the lost climb shows the start";
    expectLayoutOk(game::Global::gameLayer.get(), "the reloaded climb page", kStrictLayout);
    expectClientMatchesServer("the end");
}

}  // namespace
}  // namespace game_test
