/*
 * Drives the battle round banner on a hand-advanced clock and checks its line, round title and
 * fight picture at rest, in motion and after a stop. The fixture builds a banner from the battle
 * atlas for each test, and expectResting describes the hidden start state to which both a finished
 * and a stopped run must return. Time moves only when a test advances the loop, in steps of 16 ms,
 * so the checks fall at fixed moments.
 */
#include <gtest/gtest.h>

#include "ReplayFixture.h"
#include "game/gameScene/battle/EnterField.h"
#include "game/tools/TextureCache.h"

namespace game_test {
namespace {

using game::gameScene::battle::BattleMainUI;
using game::gameScene::battle::EnterField;

class EnterFieldTest : public ReplayFixture {
protected:
    void SetUp() override {
        ReplayFixture::SetUp();
        // The base SetUp must run first, since it puts the atlas with the banner's regions into
        // battleTextureAtlas.
        banner = platform::make<EnterField>(BattleMainUI::battleTextureAtlas.get());
    }
    void TearDown() override {
        banner->dispose();
        banner = nullptr;
        ReplayFixture::TearDown();
    }
    void expectResting() {
        EXPECT_FALSE(banner->bottom()->visible());
        EXPECT_FALSE(banner->roundImg()->visible());
        EXPECT_FALSE(banner->fightImg()->visible());
        EXPECT_DOUBLE_EQ(banner->bottom()->x(), -540);
        EXPECT_DOUBLE_EQ(banner->bottom()->y(), 480);
        EXPECT_DOUBLE_EQ(banner->roundImg()->x(), 640);
        EXPECT_DOUBLE_EQ(banner->roundImg()->y(), 372);
        EXPECT_DOUBLE_EQ(banner->roundImg()->alpha(), 1);
        EXPECT_DOUBLE_EQ(banner->fightImg()->x(), 99);
        EXPECT_DOUBLE_EQ(banner->fightImg()->y(), 360);
        EXPECT_DOUBLE_EQ(banner->fightImg()->scaleX(), 1);
    }

    platform::Ref<EnterField> banner;
};

TEST_F(EnterFieldTest, TwoStartsWithinHalfASecondGiveOneBannerAndOneCallback) {
    expectResting();
    int ends = 0;
    banner->setActRound(1, [&] { ++ends; });
    // run goes in whole 16 ms steps, so 200 gives 13 steps or 208 ms, and the second start comes
    // while the line is already on its way.
    run(200);
    EXPECT_GT(banner->bottom()->x(), -540);
    banner->setActRound(1, [&] { ++ends; });
    int fightShown = 0;
    bool wasShown = false;
    for (int t = 0; t < 3000; t += 16) {
        loop().advance(16);
        const bool shown = banner->fightImg()->visible();
        // Counts changes from hidden to shown, so a picture that stays up for many steps counts
        // once and a second banner would make it 2.
        if (shown && !wasShown) ++fightShown;
        wasShown = shown;
    }
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(fightShown, 1);
    expectResting();
}

TEST_F(EnterFieldTest, TheTitleFollowsTheRoundAndTheBannerRestsAfterItsCallback) {
    for (int round : {2, 1}) {
        SCOPED_TRACE(round);
        bool restingAtEnd = true;
        int ends = 0;
        banner->setActRound(round, [&] {
            ++ends;
            // The callback runs before the banner rests.
            restingAtEnd = !banner->bottom()->visible();
        });
        EXPECT_EQ(banner->roundImg()->texture(),
                  game::tools::TextureCache::gi()->getTexture("bat_round" + std::to_string(round)));
        run(600);
        EXPECT_DOUBLE_EQ(banner->bottom()->x(), 50);
        EXPECT_DOUBLE_EQ(banner->roundImg()->x(), 117);
        run(1400);
        EXPECT_EQ(ends, 1);
        EXPECT_FALSE(restingAtEnd);
        expectResting();
    }
}

TEST_F(EnterFieldTest, StoppingEndsTheBannerWithoutItsCallback) {
    int ends = 0;
    banner->setActRound(1, [&] { ++ends; });
    run(1300);
    EXPECT_TRUE(banner->fightImg()->visible());
    banner->stop();
    expectResting();
    // Long enough to pass the end of a full run, so a callback still pending after stop would have
    // fired by now.
    run(2000);
    EXPECT_EQ(ends, 0);
    EXPECT_FALSE(banner->running());
}

}  // namespace
}  // namespace game_test
