/*
 * Checks the figures, look and placement of StatsDisplay, first as a child of the fixture's stage
 * and then through an engine that owns it. Time is driven by hand: fixed steps go to the stage's
 * advanceTime, and the results are read back from the lines of text. The steps are negative powers
 * of two, so their sums are exact and the half-second limit is passed on a known frame.
 */
#include "engine/core/StatsDisplay.h"

#include <gtest/gtest.h>

#include "engine/core/EngineFixture.h"
#include "engine/core/RunningEngineFixture.h"
#include "engine/display/Stage.h"
#include "engine/text/TextField.h"

namespace engine_test {
namespace {

using engine::core::StatsDisplay;

class StatsDisplayTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        stats = make<StatsDisplay>();
        // Set before the display is added, because adding it writes the text at once.
        stats->setDrawCount(7);
        engineObject->stage()->addChild(stats.get());
    }
    void frames(int count, double step) {
        for (int i = 0; i < count; ++i) engineObject->stage()->advanceTime(step);
    }
    // Drops one leading line for each count of index, then cuts at the next newline. On the last
    // line find gives npos, and substr returns the rest.
    std::string line(int index) const {
        std::string text = stats->textField()->text();
        for (int i = 0; i < index; ++i) text = text.substr(text.find('\n') + 1);
        return text.substr(0, text.find('\n'));
    }
    Ref<StatsDisplay> stats;
};

TEST_F(StatsDisplayTest, ShowsFiguresAtOnceWhenAddedAndEveryHalfSecondAfter) {
    EXPECT_EQ(line(0), "FPS: 0.0");
    EXPECT_EQ(line(1).rfind("MEM: ", 0), 0u);
    EXPECT_GT(stats->memory(), 0.0);
    EXPECT_EQ(line(2), "DRW: 7");  // no time counted yet: nothing subtracted

    frames(30, 1.0 / 64);  // 30/64 s: not yet
    EXPECT_EQ(line(0), "FPS: 0.0");
    // The 33 frames counted over 33/64 s give 64 a second. With time counted, two draw calls are
    // taken off: 7 - 2 = 5.
    frames(3, 1.0 / 64);  // 33/64 s > 0.5
    EXPECT_EQ(line(0), "FPS: 64.0");
    EXPECT_EQ(line(2), "DRW: 5");

    // From 100 frames a second on, no decimals.
    stats->setFps(30);
    EXPECT_DOUBLE_EQ(stats->fps(), 30);
    // setFps changes the value alone; the text waits for the next update.
    EXPECT_EQ(line(0), "FPS: 64.0");
    frames(65, 1.0 / 128);
    EXPECT_EQ(line(0), "FPS: 128");
}

TEST_F(StatsDisplayTest, StopsCountingOffTheStageAndRestartsWhenBack) {
    frames(20, 1.0 / 64);
    stats->removeFromParent();
    frames(40, 1.0 / 64);
    EXPECT_EQ(line(0), "FPS: 0.0");
    engineObject->stage()->addChild(stats.get());
    // The full 7 shows that counting began again from zero; the 20 frames from before the removal
    // are forgotten.
    EXPECT_EQ(line(2), "DRW: 7");
    frames(33, 1.0 / 64);
    EXPECT_EQ(line(0), "FPS: 64.0");
}

TEST_F(StatsDisplayTest, IsABlackBoxWithWhiteTextDrawnWithoutBlending) {
    EXPECT_DOUBLE_EQ(stats->width(), 50);
    EXPECT_DOUBLE_EQ(stats->height(), 25);
    EXPECT_EQ(stats->blendMode(), "none");
    renderFrame(*stats, 0xFF0000);
    // The box of 50 x 25 is larger than the 32 x 16 back buffer, so even the last pixel lies
    // inside it. The mask leaves alpha out.
    EXPECT_EQ(pixel(31, 15) & 0xFFFFFF, 0x000000u);  // the box over the red
    int white = 0;
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) white += (pixel(x, y) & 0xFFFFFF) == 0xFFFFFF;
    }
    EXPECT_GT(white, 10);
}

class EngineStatsTest : public RunningEngineFixture {};

TEST_F(EngineStatsTest, ShowsOncePlacedAndHidesForLater) {
    nativeStage = make<platform::display::Stage>(200, 100);
    engineObject = make<engine::core::Engine>(
        engine::core::Engine::RootClass::of<TestRoot>("TestRoot"), nativeStage.get());
    // Asked for before the context exists, the display waits for the posted work, with its
    // placement remembered.
    engineObject->showStatsAt("right", "bottom", 2);
    EXPECT_FALSE(engineObject->showStats());
    loop().runPosted();
    ASSERT_TRUE(engineObject->showStats());
    auto* stats = engineObject->statsDisplay();
    EXPECT_FALSE(stats->touchable());
    EXPECT_EQ(engineObject->stage()->getChildIndex(stats),
              engineObject->stage()->numChildren() - 1);
    // At scale 2 the box is 100 x 50, so it sits at x = 200 - 100 and y = 100 - 50.
    EXPECT_DOUBLE_EQ(stats->x(), 100);
    EXPECT_DOUBLE_EQ(stats->y(), 50);

    engineObject->setShowStats(false);
    EXPECT_FALSE(engineObject->showStats());
    engineObject->showStatsAt("center", "center", 1);
    EXPECT_FALSE(engineObject->showStats());
    // A hidden display is placed all the same: x is (200 - 50) / 2 = 75, and y, (100 - 25) / 2 =
    // 37.5, is cut to 37.
    EXPECT_DOUBLE_EQ(stats->x(), 75);
    EXPECT_DOUBLE_EQ(stats->y(), 37);

    const int children = engineObject->stage()->numChildren();
    engineObject->setShowStats(true);
    // Showing it twice adds one child, and the same object comes back after hiding.
    engineObject->setShowStats(true);
    EXPECT_EQ(engineObject->stage()->numChildren(), children + 1);
    EXPECT_EQ(engineObject->statsDisplay(), stats);

    engineObject->render();
    EXPECT_GE(stats->drawCount(), 1);
}

}  // namespace
}  // namespace engine_test
