/*
 * Checks how the game's touch processor treats taps when windows open or close around them. The
 * fixture stacks two buttons and a watched window layer on the root, then drives finger 0 through
 * begin and end at chosen moments of the loop's clock. A tap counts if nothing changed on the
 * layer; a change drops a touch already under way, and also a quick second touch near the first.
 * Counters on the two buttons show which taps got through.
 */
#include "game/tools/FingerTouches.h"

#include <gtest/gtest.h>

#include "engine/display/ButtonState.h"
#include "engine/display/Sprite.h"
#include "engine/events/TouchPhase.h"
#include "game/WidgetFixture.h"
#include "game/tools/BaseButton.h"

namespace {

using engine::events::TouchPhase;
using game::tools::BaseButton;
using game::tools::FingerTouches;
using platform::make;
using platform::Ref;

// The game's touch processor on a started engine: a button on the screen, a window layer
// watched for windows, and on it a window whose own button, at the same place, closes it.
class FingerTouchesTest : public game_test::WidgetFixture {
protected:
    // The base SetUp starts the engine whose processor is replaced here. The layer is added last
    // so that its windows lie above both buttons.
    void SetUp() override {
        WidgetFixture::SetUp();
        engineObject->setTouchProcessor(make<FingerTouches>(engineObject->stage()).get());
        below = button([this] { ++belowTaps; }, 100, 100);
        root()->addChild(below.get());
        far = button([this] { ++farTaps; }, 100, 600);
        root()->addChild(far.get());
        layer = make<engine::display::Sprite>();
        root()->addChild(layer.get());
        FingerTouches::watchWindows(layer.get());
    }
    Ref<BaseButton> button(std::function<void()> onTap, double x, double y) {
        auto made = make<BaseButton>(texture("u_buttenD02").get(), platform::Function(onTap));
        made->setX(x);
        made->setY(y);
        return made;
    }
    // The window over the button below, closed by its own button's tap.
    void openWindow() {
        // The window member keeps the window alive while its own button's callback takes it off
        // the layer, and lets the test look at its parent afterwards. The second of waiting puts
        // the opening well before the tap that follows.
        window = make<engine::display::Sprite>();
        window->addChild(button([this] { window->removeFromParent(); }, 100, 100).get());
        layer->addChild(window.get());
        loop().advance(1000);
    }
    void down(double x, double y) {
        // Noted before the touch is sent, as intervals are measured from one beginning to the next
        // and sending may take time on the clock.
        began = loop().now();
        touch(0, TouchPhase::BEGAN, x, y);
    }
    void fingerTap(double x, double y) {
        down(x, y);
        touch(0, TouchPhase::ENDED, x, y);
    }
    // A tap begun `after` milliseconds after the touch before it began.
    void tapAfter(double after, double x, double y) {
        // Advances by what is left of the interval after the time already spent on the previous
        // tap.
        loop().advance(began + after - loop().now());
        fingerTap(x, y);
    }

    Ref<BaseButton> below;
    Ref<BaseButton> far;
    Ref<engine::display::Sprite> layer;
    Ref<engine::display::Sprite> window;
    int belowTaps = 0;
    int farTaps = 0;
    double began = 0;
};

// The baseline for the next test: a short interval alone does not swallow a tap.
TEST_F(FingerTouchesTest, ADoubleTapThatChangesNothingTapsTwice) {
    fingerTap(120, 120);
    tapAfter(120, 120, 120);
    EXPECT_EQ(belowTaps, 2);
}

TEST_F(FingerTouchesTest, TheSecondTouchOfADoubleTapReachesNothingAClosingWindowUncovered) {
    struct Case {
        const char* name;
        double after;
        double x, y;
        int belowTaps, farTaps;
    };
    // A second touch is dropped when it is both soon and close by. The interval includes its last
    // moment, and a touch 500 away gets through at once to the far button.
    const Case cases[] = {
        {"the second touch of the double tap", 120, 125, 115, 0, 0},
        {"a tap just within the interval", FingerTouches::DOUBLE_TAP_MS, 120, 120, 0, 0},
        {"a tap after the interval", FingerTouches::DOUBLE_TAP_MS + 100, 120, 120, 1, 0},
        {"a tap elsewhere at once", 120, 120, 620, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        belowTaps = farTaps = 0;
        openWindow();
        fingerTap(120, 120);
        ASSERT_EQ(window->parent(), nullptr) << "the window's button closes it";
        tapAfter(c.after, c.x, c.y);
        EXPECT_EQ(belowTaps, c.belowTaps);
        EXPECT_EQ(farTaps, c.farTaps);
        // A touch that did nothing leaves the button below as it was.
        EXPECT_EQ(below->state(), engine::display::ButtonState::UP);
        // Keeps this case's last touch from counting as the first half of a double tap with the
        // next case.
        loop().advance(1000);
    }
}

TEST_F(FingerTouchesTest, ATouchBegunBeforeAChangeEndsAsNoTap) {
    down(120, 120);
    // A window opens elsewhere while the finger is down.
    auto popup = make<engine::display::Sprite>();
    // The popup's button is 500 below the finger, so a change anywhere on the layer spoils the
    // touch, not just one under it.
    popup->addChild(button([] {}, 100, 600).get());
    layer->addChild(popup.get());
    touch(0, TouchPhase::ENDED, 120, 120);
    EXPECT_EQ(belowTaps, 0);
    EXPECT_EQ(below->state(), engine::display::ButtonState::UP);
    // The next touch is a tap again.
    loop().advance(1000);
    fingerTap(120, 120);
    EXPECT_EQ(belowTaps, 1);
}

TEST_F(FingerTouchesTest, WhatTakesNoTouchOnTheLayerChangesNothing) {
    auto text = make<engine::display::Sprite>();
    // The counterpart of the test above: the object also arrives while the finger is down, but as
    // it takes no touch, both this tap and the quick one after it count.
    text->setTouchable(false);
    down(120, 120);
    layer->addChild(text.get());
    touch(0, TouchPhase::ENDED, 120, 120);
    tapAfter(120, 120, 120);
    text->removeFromParent();
    EXPECT_EQ(belowTaps, 2);
}

TEST_F(FingerTouchesTest, ATapsHandlerRunsWhileTouchesAreDispatched) {
    bool during = false;
    // The callback reads the flag in the middle of the dispatch; the checks before and after the
    // tap show that it is set for that time alone.
    auto probe = button([&during] { during = FingerTouches::dispatching(); }, 300, 300);
    root()->addChild(probe.get());
    EXPECT_FALSE(FingerTouches::dispatching());
    fingerTap(320, 320);
    EXPECT_TRUE(during);
    EXPECT_FALSE(FingerTouches::dispatching());
}

TEST_F(FingerTouchesTest, APointerWithoutAPressReachesNothing) {
    below->setSelected(true);
    engineObject->touchProcessor()->enqueue(0, TouchPhase::HOVER, 120, 120);
    // Enqueue just stores the touch; the frame is what processes it.
    loop().runFrames(1);
    EXPECT_EQ(below->state(), engine::display::ButtonState::UP);
    // A hover is not kept as a current touch, so there is nothing for a later release to end.
    EXPECT_EQ(engineObject->touchProcessor()->numCurrentTouches(), 0);
}

}  // namespace
