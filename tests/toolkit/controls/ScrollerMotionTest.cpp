/*
 * Tests how a scroller moves: drags, glides, elastic edges, paging, animated requests, the wheel
 * and the fading of its bars. Touch events are built by hand and dispatched straight to the
 * content, and time passes only when a test steps it, so positions and durations can be compared
 * with exact numbers. The fixture logs the motion events in order, and most tests end by comparing
 * that log. A positive throw velocity means a finger moving down or right, which takes the
 * position towards 0.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/animation/TransitionFunction.h"
#include "engine/animation/Tween.h"
#include "engine/display/Quad.h"
#include "engine/events/Touch.h"
#include "engine/events/TouchEvent.h"
#include "engine/events/TouchList.h"
#include "platform/Error.h"
#include "platform/PropertyTable.h"
#include "platform/display/Stage.h"
#include "platform/events/MouseEvent.h"
#include "toolkit/controls/Scroller.h"
#include "toolkit/controls/ScrollerFixture.h"
#include "toolkit/core/PropertyProxy.h"
#include "toolkit/system/DeviceCapabilities.h"

using toolkit::controls::Scroller;

namespace {

// Opens the throws to the tests.
class ThrowingScroller : public Scroller {
public:
    using Scroller::throwHorizontally;
    using Scroller::throwVertically;
};

// A 100 x 100 scroller over 100 x 1000 of content, one inch being 100 units; it writes down its
// motion events and is driven by touches on the content and the manual clock.
class ScrollerMotionTest : public toolkit_test::ScrollerFixture {
protected:
    void SetUp() override {
        ScrollerFixture::SetUp();
        // A static value shared by all tests, so TearDown puts it back. With 100 units to the
        // inch, distances in inches are easy to read: 3 units are 0.03 inch.
        toolkit::system::DeviceCapabilities::dpi = 100;
        // Replaces the base's scroller before anything is shown. The view port is handed over to
        // the new one, and the size has to be set again.
        scroller = platform::make<ThrowingScroller>();
        scroller->setViewPort(
            toolkit::core::InterfaceRef<toolkit::controls::supportClasses::IViewPort>(viewPort));
        scroller->setSize(100, 100);
        viewPort->setContentSize(100, 1000);
        for (const char* type :
             {"beginInteraction", "scrollStart", "endInteraction", "scrollComplete"}) {
            // The type is captured as a pointer, which stays valid because it points to a string
            // literal.
            scroller->addEventListener(type,
                                       platform::Function([this, type] { log.push_back(type); }));
        }
        show();
    }
    void TearDown() override {
        toolkit::system::DeviceCapabilities::resetForTesting();
        ScrollerFixture::TearDown();
    }
    // The cast holds because SetUp always puts a ThrowingScroller into the base's reference.
    ThrowingScroller& throwing() { return static_cast<ThrowingScroller&>(*scroller); }

    // target is the object the touch says it is on, dispatcher the one that sends the event. They
    // differ only where a test needs it: without a dispatcher the target sends it, and without a
    // target the view port does both.
    void touch(const char* phase, double x, double y,
               engine::display::DisplayObject* target = nullptr,
               engine::display::DisplayObject* dispatcher = nullptr) {
        auto list = platform::make<engine::events::TouchList>();
        auto t = platform::make<engine::events::Touch>(1);
        t->setTarget(target ? target : viewPort.get());
        t->setPhase(phase);
        t->setGlobalX(x);
        t->setGlobalY(y);
        list->push_back(t);
        auto event =
            platform::make<engine::events::TouchEvent>(engine::events::TouchEvent::TOUCH, list);
        (dispatcher ? dispatcher : target ? target : viewPort.get())->dispatchEvent(event.get());
    }
    // Time passes on the platform clock and in the engine.
    void step(double ms) {
        // Timers follow the platform loop and tweens the engine, so both have to move. The loop
        // counts milliseconds and the engine seconds, hence the division.
        loop().advance(ms);
        engineObject->advanceTime(ms / 1000);
    }

    std::vector<std::string> log;
};

TEST_F(ScrollerMotionTest, AGlideGoesTheFrictionDistanceInTheFrictionTime) {
    // Starting at 600, the glide of 489.51 stops at 110.49, before the edge, so nothing but
    // friction ends it.
    scroller->setVerticalScrollPosition(600);
    frame();
    throwing().throwVertically(1);
    auto* tween = scroller->verticalAutoScrollTweenForTesting();
    ASSERT_NE(tween, nullptr);
    EXPECT_NEAR(tween->totalTime(), 1.95405, 1e-4);
    step(2000);
    EXPECT_NEAR(scroller->verticalScrollPosition(), 600 - 489.51, 0.01);
    EXPECT_EQ(log, std::vector<std::string>{"scrollComplete"});
}

TEST_F(ScrollerMotionTest, AGlidePastTheStartEndsAtItOrBeyondItAndSpringsBack) {
    scroller->setHasElasticEdges(false);
    scroller->setVerticalScrollPosition(100);
    frame();
    throwing().throwVertically(1);
    // From 100 the full glide would run past the start. Without elastic edges it is cut to end at
    // 0, and so takes 0.112 seconds and not 1.954.
    EXPECT_NEAR(scroller->verticalAutoScrollTweenForTesting()->totalTime(), 0.112, 1e-9);
    step(200);
    EXPECT_EQ(scroller->verticalScrollPosition(), 0);

    scroller->setHasElasticEdges(true);
    scroller->setVerticalScrollPosition(100);
    frame();
    log.clear();
    throwing().throwVertically(1);
    // The same throw with elastic edges goes on a little beyond the start, to -14.69, and takes
    // somewhat longer.
    EXPECT_NEAR(scroller->verticalAutoScrollTweenForTesting()->totalTime(), 0.181, 1e-9);
    step(181);
    EXPECT_NEAR(scroller->verticalScrollPosition(), -14.69, 0.01);
    step(300);  // the spring back
    EXPECT_EQ(scroller->verticalScrollPosition(), 0);
    // The overshoot and the spring back count as one motion: completion is reported once, after
    // the second part.
    EXPECT_EQ(log, std::vector<std::string>{"scrollComplete"});
}

TEST_F(ScrollerMotionTest, DragPastTheStartIsElasticAndSpringsBackOnRelease) {
    touch("began", 50, 20);
    step(16);
    touch("moved", 50, 23);  // 0.03 inch: no drag yet
    step(16);
    EXPECT_TRUE(log.empty());
    touch("moved", 50, 50);  // drag starts here
    step(16);
    EXPECT_EQ(log, (std::vector<std::string>{"beginInteraction", "scrollStart"}));
    EXPECT_TRUE(scroller->touchBlockerForTesting()->visible());
    touch("moved", 50, 80);  // 30 past the start
    step(16);
    // The drag is measured from 50, where it started, not from the first touch at 20. Of the 30
    // units beyond the start the content follows by 0.33, which gives 9.9.
    EXPECT_NEAR(scroller->verticalScrollPosition(), -9.9, 1e-9);
    touch("ended", 50, 80);
    step(240);
    step(16);
    EXPECT_EQ(scroller->verticalScrollPosition(), 0);
    // The blocker lies over the content while a drag is on and must go afterwards, or it would
    // keep further touches from the content.
    EXPECT_FALSE(scroller->touchBlockerForTesting()->visible());
    EXPECT_EQ(log, (std::vector<std::string>{"beginInteraction", "scrollStart", "endInteraction",
                                             "scrollComplete"}));
}

// Both axes run one piece of code: a drag and a glide along either one move that axis alone, by
// the same amounts.
TEST_F(ScrollerMotionTest, EachAxisDragsAndGlidesAloneAndAlike) {
    // The content has to exceed the view in both directions, or the horizontal half would have
    // nothing to scroll.
    viewPort->setContentSize(1000, 1000);
    frame();
    for (const bool horizontal : {true, false}) {
        SCOPED_TRACE(horizontal ? "horizontal" : "vertical");
        auto along = [&] {
            return horizontal ? scroller->horizontalScrollPosition()
                              : scroller->verticalScrollPosition();
        };
        auto across = [&] {
            return horizontal ? scroller->verticalScrollPosition()
                              : scroller->horizontalScrollPosition();
        };
        // Puts the moving coordinate on the axis under test and holds the other at 50, so both
        // rounds send the same numbers.
        auto at = [&](const char* phase, double a) {
            horizontal ? touch(phase, a, 50) : touch(phase, 50, a);
        };
        log.clear();
        at("began", 20);
        step(16);
        at("moved", 50);
        step(16);
        at("moved", 80);
        step(16);
        EXPECT_NEAR(along(), -9.9, 1e-9);
        EXPECT_EQ(across(), 0);
        at("ended", 80);
        step(240);
        step(16);
        EXPECT_EQ(along(), 0);
        EXPECT_EQ(log, (std::vector<std::string>{"beginInteraction", "scrollStart",
                                                 "endInteraction", "scrollComplete"}));

        horizontal ? scroller->setHorizontalScrollPosition(600)
                   : scroller->setVerticalScrollPosition(600);
        frame();
        horizontal ? throwing().throwHorizontally(1) : throwing().throwVertically(1);
        step(2000);
        EXPECT_NEAR(along(), 600 - 489.51, 0.01);
        EXPECT_EQ(across(), 0);
        // Goes back to the start so that the next round finds this axis at 0, where its check of
        // the other axis expects it.
        horizontal ? scroller->setHorizontalScrollPosition(0)
                   : scroller->setVerticalScrollPosition(0);
        frame();
    }
}

TEST_F(ScrollerMotionTest, ATapWithoutDraggingOnlyEndsTheInteraction) {
    touch("began", 50, 20);
    step(16);
    touch("ended", 50, 21);
    step(16);
    // A movement of 0.01 inch starts no drag, so neither beginInteraction nor scrollStart comes
    // before the end.
    EXPECT_EQ(log, std::vector<std::string>{"endInteraction"});
}

TEST_F(ScrollerMotionTest, PagedReleasesGoToWholePages) {
    scroller->setSnapToPages(true);
    viewPort->setContentSize(100, 500);  // pages of 100, maximum 400
    struct Case {
        double position, velocity, expected;
    };
    // Without velocity the nearest page wins: 150 is halfway and goes up to 200, 140 goes back to
    // 100. A throw picks by direction instead, 1 to the page before and -1 to the page after.
    for (const Case& c :
         {Case{150, 0, 200}, Case{150, 1, 100}, Case{150, -1, 200}, Case{140, 0, 100}}) {
        scroller->setVerticalScrollPosition(c.position);
        frame();
        throwing().throwVertically(c.velocity);
        step(600);
        EXPECT_EQ(scroller->verticalScrollPosition(), c.expected)
            << c.position << " " << c.velocity;
        EXPECT_EQ(scroller->verticalPageIndex(), int(c.expected / 100));
    }
}

TEST_F(ScrollerMotionTest, ScrollToPositionAnimatesAndCompletesOnce) {
    // NaN leaves the horizontal axis as it is. The request is kept until the next validation,
    // which starts the tween; this is why the position is still 0 after the frame.
    scroller->scrollToPosition(std::numeric_limits<double>::quiet_NaN(), 300, 0.5);
    frame();
    EXPECT_EQ(scroller->verticalScrollPosition(), 0);
    EXPECT_TRUE(scroller->isScrolling());
    step(250);
    EXPECT_GT(scroller->verticalScrollPosition(), 0);
    step(300);
    EXPECT_EQ(scroller->verticalScrollPosition(), 300);
    // The scroller moves the view port itself, by the negative of the scroll position.
    EXPECT_EQ(viewPort->y(), -300);
    EXPECT_EQ(log, std::vector<std::string>{"scrollComplete"});
    // Page requests with no duration land within the validation.
    scroller->scrollToPageIndex(-1, 5, 0);
    frame();
    EXPECT_EQ(scroller->verticalScrollPosition(), 500);
    // Page 5 begins at 5 * 100 = 500. The log was not cleared, so its single entry shows that a
    // request without duration adds no scrollComplete.
    EXPECT_EQ(log, std::vector<std::string>{"scrollComplete"});
}

TEST_F(ScrollerMotionTest, LeavingTheStageWhileDraggingDropsTheBlockerAndTheDrag) {
    touch("began", 50, 20);
    step(16);
    touch("moved", 50, 80);
    step(16);
    ASSERT_TRUE(scroller->touchBlockerForTesting()->visible());
    // The finger is still down here and its end is never sent, so the removal itself has to finish
    // the drag.
    root()->removeChild(scroller.get());
    EXPECT_FALSE(scroller->touchBlockerForTesting()->visible());
    EXPECT_FALSE(scroller->isScrolling());
    EXPECT_EQ(scroller->verticalScrollPosition(), 0);  // clamped back from the elastic edge

    root()->addChild(scroller.get());
    step(16);
    log.clear();
    // A new touch starts afresh: a tap is only a tap.
    touch("began", 50, 20);
    step(16);
    touch("ended", 50, 20);
    // Had the old drag survived the removal, this tap would continue it and log more than an end.
    EXPECT_EQ(log, std::vector<std::string>{"endInteraction"});
    EXPECT_FALSE(scroller->touchBlockerForTesting()->visible());
}

TEST_F(ScrollerMotionTest, UnderAMouseFloatingBarsShowOnHoverAndFadeWhenLeft) {
    scroller->setInteractionMode(Scroller::INTERACTION_MODE_MOUSE);
    frame();
    // Under a mouse there is no dragging by the content, so no blocker is made, and the bars take
    // touches themselves.
    EXPECT_EQ(scroller->touchBlockerForTesting(), nullptr);
    auto* bar = scroller->verticalScrollBarForTesting()->asDisplayObject();
    EXPECT_TRUE(bar->touchable());
    touch("hover", 95, 50, bar);
    EXPECT_EQ(bar->alpha(), 1);
    // The event still goes to the bar, but its touch now lies on the view port. From this the
    // bar's listener learns that the pointer has left.
    touch("hover", 50, 50, viewPort.get(), bar);  // the pointer left the bar
    step(250);
    EXPECT_EQ(bar->alpha(), 0);
}

TEST_F(ScrollerMotionTest, MotionSettingsComeFromStyleBagsAndEasesMayBeFunctions) {
    int throwEases = 0;
    int hideEases = 0;
    auto function = [](int& calls) {
        // The ease counts its calls and returns the progress unchanged, so it acts as a linear one
        // that shows whether it was used.
        return platform::Value(platform::make<engine::animation::TransitionFunction>(
            [&calls](double t) { return ++calls, t; }));
    };
    toolkit::core::PropertyProxy* bag = scroller->scrollerProperties();
    bag->setProperty("elasticity", 0.5);
    bag->setProperty("elasticSnapDuration", 0.1);
    bag->setProperty("throwEase", function(throwEases));
    bag->setProperty("hideScrollBarAnimationDuration", 0.05);
    bag->setProperty("hideScrollBarAnimationEase", function(hideEases));
    touch("began", 50, 20);
    step(16);
    touch("moved", 50, 50);
    step(16);
    touch("moved", 50, 80);  // 30 past the start
    step(16);
    // Half of the 30 units, by the elasticity from the bag, where the default gives 9.9.
    EXPECT_EQ(scroller->verticalScrollPosition(), -15);
    touch("ended", 50, 80);
    ASSERT_NE(scroller->verticalAutoScrollTweenForTesting(), nullptr);
    EXPECT_NEAR(scroller->verticalAutoScrollTweenForTesting()->totalTime(), 0.1, 1e-9);
    EXPECT_EQ(scroller->verticalAutoScrollTweenForTesting()->transition(), "custom");
    // The snap of 0.1 seconds has to finish first, as the bars fade after the motion has ended;
    // the further 50 ms cover the fade.
    step(100);
    step(16);
    EXPECT_EQ(scroller->verticalScrollPosition(), 0);
    EXPECT_GT(throwEases, 0);
    step(50);
    EXPECT_GT(hideEases, 0) << "the bar faded with its own ease";
    EXPECT_EQ(scroller->verticalScrollBarForTesting()->asDisplayObject()->alpha(), 0);

    scroller->setThrowEase(engine::animation::Transitions::LINEAR);
    scroller->throwTo(std::numeric_limits<double>::quiet_NaN(), 100, 0.2);
    EXPECT_EQ(scroller->verticalAutoScrollTweenForTesting()->transition(), "linear");
    // An ease is either the name of a transition or a function. A number is refused by the setter,
    // and null is refused as soon as it is put into the bag.
    EXPECT_THROW(scroller->setThrowEase(platform::Value(3)), platform::TypeError);
    EXPECT_THROW(bag->setProperty("hideScrollBarAnimationEase", nullptr), platform::TypeError);
    EXPECT_EQ(platform::getProperty(*scroller, "elasticity"), platform::Value(0.5));
}

TEST_F(ScrollerMotionTest, TheWheelScrollsStepsTowardsTheStart) {
    scroller->setVerticalScrollPosition(200);
    scroller->setVerticalScrollStep(20);
    frame();
    auto wheel = platform::make<platform::events::MouseEvent>(
        platform::events::MouseEvent::MOUSE_WHEEL, true, false, 30, 30, false, false, false, false,
        3);
    // The event enters at the native stage with the point 30, 30 over the scroller. A delta of 3
    // at a step of 20 makes 60 towards the start: 200 - 60 = 140.
    engineObject->nativeStage()->dispatchEvent(wheel.get());
    step(400);
    EXPECT_EQ(scroller->verticalScrollPosition(), 140);
}

}  // namespace
