/*
 * Drives a scroll bar through its setters and through hand-made touches, then checks the thumb's
 * geometry, the value and the order of the events. Geometry is read after frame(), because
 * validation lays out the thumb and the track, whereas the value can be read straight after a
 * setter or a touch. The repeat while the track is held depends on the fixture's loop, so the
 * tests advance its time instead of waiting. Value changes and interactions are recorded in one
 * shared list, which shows their order as well as their number.
 */
#include "toolkit/controls/SimpleScrollBar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/display/Quad.h"
#include "engine/events/Touch.h"
#include "engine/events/TouchEvent.h"
#include "engine/events/TouchList.h"
#include "platform/Error.h"
#include "platform/Function.h"
#include "platform/utils/Timer.h"
#include "toolkit/controls/Button.h"
#include "toolkit/core/ControlFixture.h"
#include "toolkit/core/PropertyProxy.h"

using engine::display::DisplayObject;
using toolkit::controls::Button;
using toolkit::controls::SimpleScrollBar;

namespace {

// A vertical bar of 10 x 100 at the stage's origin, with a 10 x 10 thumb, range 0..100.
class SimpleScrollBarTest : public toolkit_test::ControlFixture {
protected:
    void SetUp() override {
        ControlFixture::SetUp();
        bar = platform::make<SimpleScrollBar>();
        bar->setDirection(SimpleScrollBar::DIRECTION_VERTICAL);
        bar->setThumbFactory([] {
            auto thumb = platform::make<Button>();
            thumb->setSize(10, 10);
            return thumb;
        });
        bar->setSize(10, 100);
        bar->setMaximum(100);
        bar->setPage(10);
        for (const char* type :
             {engine::events::Event::CHANGE, "beginInteraction", "endInteraction"}) {
            // The callback keeps a copy of the pointer, not of the text, so the names must outlive
            // the bar's listeners, as string literals do.
            bar->addEventListener(
                type, platform::Function([this, type] {
                    events.push_back(std::string(type) + ":" + std::to_string(int(bar->value())));
                }));
        }
        root()->addChild(bar);
        frame();
    }
    void TearDown() override {
        // Releases the test's reference while the fixture's environment still exists; the base
        // tears that down next.
        bar = nullptr;
        ControlFixture::TearDown();
    }

    // Sends one touch straight to the target, past hit testing, so a drag keeps reaching the thumb
    // even where the coordinates lie outside it. The id ties the phases of one finger together, so
    // a sequence must reuse it.
    void touch(DisplayObject* target, int32_t id, const char* phase, double x, double y) {
        auto list = platform::make<engine::events::TouchList>();
        auto t = platform::make<engine::events::Touch>(id);
        t->setTarget(target);
        t->setPhase(phase);
        t->setGlobalX(x);
        t->setGlobalY(y);
        list->push_back(t);
        auto event =
            platform::make<engine::events::TouchEvent>(engine::events::TouchEvent::TOUCH, list);
        target->dispatchEvent(event.get());
    }

    platform::Ref<SimpleScrollBar> bar;
    std::vector<std::string> events;
};

TEST_F(SimpleScrollBarTest, ThumbLengthFollowsThePageAndShrinksPastTheEdges) {
    Button* thumb = bar->thumbForTesting();
    ASSERT_NE(thumb, nullptr);
    EXPECT_EQ(thumb->height(), 10);  // 100 * 10 / 100, at its minimum length
    bar->setPage(50);
    frame();
    EXPECT_EQ(thumb->height(), 50);
    EXPECT_EQ(thumb->y(), 0);
    bar->setValue(100);
    frame();
    // The free travel is 100 - 50 = 50, so the largest value puts the thumb's far end on the
    // track's end.
    EXPECT_EQ(thumb->y(), 50);
    // 20 past the end: shrink base 50, 50 - 50 * 20 / (100 * 50 / 100) = 30.
    bar->setValue(120);
    frame();
    EXPECT_EQ(thumb->height(), 30);
    // The shrunken thumb stays against the edge that was passed: 100 - 30 = 70 at the end, and 0
    // at the start.
    EXPECT_EQ(thumb->y(), 70);
    bar->setValue(-20);
    frame();
    EXPECT_EQ(thumb->height(), 30);
    EXPECT_EQ(thumb->y(), 0);
    // page 0 fills the padded length.
    bar->setPadding(5);
    bar->setPage(0);
    bar->setValue(0);
    frame();
    // The padding comes off both ends: 100 - 5 - 5 = 90.
    EXPECT_EQ(thumb->height(), 90);
    EXPECT_EQ(thumb->y(), 5);
}

TEST_F(SimpleScrollBarTest, EmptyRangeHidesAndDisablesTheThumb) {
    bar->setMaximum(0);
    frame();
    EXPECT_FALSE(bar->thumbForTesting()->visible());
    EXPECT_FALSE(bar->thumbForTesting()->isEnabled());
    EXPECT_EQ(bar->trackForTesting()->height(), 100);
}

TEST_F(SimpleScrollBarTest, ValueClampsOnlyWhenAsked) {
    bar->setValue(150);
    EXPECT_EQ(bar->value(), 150);
    bar->clampToRange = true;
    // Switching the flag on leaves the stored 150 alone. Writing 150 again must still clamp, so
    // the range has to be applied before the new value is compared with the old one.
    bar->setValue(150);
    EXPECT_EQ(bar->value(), 100);
    // The maximum is now below the minimum of 0, so no value can fit. The write throws and the old
    // value stays.
    bar->setMaximum(-5);
    EXPECT_THROW(bar->setValue(3), platform::ArgumentError);
    EXPECT_EQ(bar->value(), 100);
}

TEST_F(SimpleScrollBarTest, HeldTrackPagesTowardsTheFingerWithRepeat) {
    // The finger at 47 + half a thumb maps to 47 of 0..100 (free travel 90).
    touch(bar->trackForTesting(), 1, "began", 5, 42.3);
    // The first page is taken on the touch itself, before the timer has run.
    EXPECT_EQ(bar->value(), 10);
    loop().advance(200);  // four ticks: waiting
    EXPECT_EQ(bar->value(), 10);
    loop().advance(50);
    EXPECT_EQ(bar->value(), 20);
    // Four more ticks of 50 ms go to 30, to 40, then to 47 instead of 50, and stay there: paging
    // stops at the finger. 42.3 / 90 * 100 is not exact in floating point, hence the tolerance.
    loop().advance(200);
    EXPECT_NEAR(bar->value(), 47, 1e-9);
    touch(bar->trackForTesting(), 1, "ended", 5, 42.3);
    EXPECT_FALSE(bar->repeatTimerForTesting()->running());
}

TEST_F(SimpleScrollBarTest, DisposingWhileTheTrackIsHeldStopsTheRepeat) {
    touch(bar->trackForTesting(), 1, "began", 5, 42.3);
    loop().advance(250);
    EXPECT_EQ(bar->value(), 20);
    // No "ended" touch arrives here, so disposing has to stop the timer itself. The test's own
    // reference keeps the bar readable afterwards.
    bar->dispose();
    EXPECT_FALSE(bar->repeatTimerForTesting()->running());
    loop().advance(500);
    EXPECT_EQ(bar->value(), 20);
}

TEST_F(SimpleScrollBarTest, TrackPagesOnceWithoutRepeatDelayAndRoundsToTheStep) {
    bar->setRepeatDelay(0);
    bar->setStep(3);
    touch(bar->trackForTesting(), 1, "began", 5, 42.3);
    // One page leads from 0 to 10, and the nearest multiple of the step 3 is 9.
    EXPECT_EQ(bar->value(), 9);
    EXPECT_EQ(bar->repeatTimerForTesting(), nullptr);
    touch(bar->trackForTesting(), 1, "ended", 5, 42.3);
}

TEST_F(SimpleScrollBarTest, ThumbDragReportsChangesAndInteraction) {
    // With live dragging off, the value still follows the finger, but the change event waits for
    // the release. That is why two moves yield a single "change:100", sent before
    // "endInteraction".
    bar->liveDragging = false;
    Button* thumb = bar->thumbForTesting();
    touch(thumb, 1, "began", 5, 5);
    touch(thumb, 2, "began", 5, 50);  // a second finger changes nothing
    touch(thumb, 1, "moved", 5, 50);  // 45 of 90
    touch(thumb, 1, "moved", 5, 95);
    EXPECT_EQ(bar->value(), 100);
    touch(thumb, 1, "ended", 5, 95);
    EXPECT_FALSE(bar->isDragging);
    EXPECT_EQ(events,
              (std::vector<std::string>{"beginInteraction:0", "change:100", "endInteraction:100"}));
}

TEST_F(SimpleScrollBarTest, ThumbPropertiesReachTheThumbAndUnknownNamesAreSkipped) {
    bar->setThumbProperties(platform::Value(toolkit::core::PropertyProxy::fromObject(
        {{"label", platform::Value(std::string("grip"))}, {"noSuchName", platform::Value(1.0)}})));
    frame();
    EXPECT_EQ(bar->thumbForTesting()->label(), "grip");
    // Writes into the bag the bar already holds; the next frame carries the new label to the
    // existing thumb.
    bar->thumbProperties()->setProperty("label", platform::Value(std::string("other")));
    frame();
    EXPECT_EQ(bar->thumbForTesting()->label(), "other");
}

}  // namespace
