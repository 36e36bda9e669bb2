/*
 * Drives a touch processor by hand: a test queues raw input with enqueue() and calls
 * advanceTime(), which turns the queue into touch events on the objects hit. watch() hooks a
 * listener onto an object and notes in a Seen the phases, tap counts and cancel flags that reach
 * it. The tests cover batching per frame, tap counting, the mouse leaving an object or the stage,
 * the application going inactive, and the second touch simulated with a key.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/RunningEngineFixture.h"
#include "engine/display/Quad.h"
#include "engine/display/Stage.h"
#include "engine/events/KeyboardEvent.h"
#include "engine/events/Touch.h"
#include "engine/events/TouchEvent.h"
#include "engine/events/TouchMarker.h"
#include "engine/events/TouchPhase.h"
#include "engine/events/TouchProcessor.h"
#include "platform/desktop/NativeApplication.h"

using namespace engine_test;
using engine::display::Quad;
using engine::display::Stage;
using engine::events::Touch;
using engine::events::TouchEvent;
using engine::events::TouchPhase;
using engine::events::TouchProcessor;
using platform::make;
using platform::Ref;

namespace {

// What one object saw of the touch events that reached it.
struct Seen {
    std::vector<std::string> phases;  // "id:phase" of each touch on the object, per event
    std::vector<int> tapCounts;
    std::vector<bool> cancelled;
    // Counts events even when none of their touches is on the object.
    int events = 0;
};

// The listener keeps a reference to seen, which must therefore outlive it or be followed by a
// removal of the listener.
void watch(engine::display::DisplayObject* object, Seen& seen) {
    object->addEventListener(TouchEvent::TOUCH, [object, &seen](TouchEvent* e) {
        ++seen.events;
        std::string line;
        for (const auto& touch : e->getTouches(object)) {
            line += std::to_string(touch->id()) + ":" + touch->phase() + " ";
            seen.tapCounts.push_back(touch->tapCount());
            seen.cancelled.push_back(touch->cancelled());
        }
        // An event with no touch on the object adds an empty line. That is how the tests see that
        // a pointer has left.
        seen.phases.push_back(line);
    });
}

// A 480 x 320 stage with a 100 x 100 quad at (0, 0) and a processor, without an engine.
class TouchProcessorTest : public RunningEngineFixture {
protected:
    void SetUp() override {
        RunningEngineFixture::SetUp();
        stage = make<Stage>(480, 320);
        button = make<Quad>(100, 100);
        stage->addChild(button.get());
        processor = make<TouchProcessor>(stage.get());
    }
    void TearDown() override {
        // The processor goes first, while the stage and the base fixture's state still exist.
        processor->dispose();
        RunningEngineFixture::TearDown();
    }
    void key(const char* type, uint32_t keyCode) {
        auto event = make<engine::events::KeyboardEvent>(type, 0, keyCode);
        // Keys reach the processor through the stage, so broadcasting there stands in for a real
        // key press.
        stage->broadcastEvent(event.get());
    }

    Ref<Stage> stage;
    Ref<Quad> button;
    Ref<TouchProcessor> processor;
};

}  // namespace

TEST_F(TouchProcessorTest, ATapWithinOneFrameGivesTwoEvents) {
    Seen seen;
    watch(button.get(), seen);
    processor->enqueue(3, TouchPhase::BEGAN, 10, 10);
    // The same finger twice in one frame. One touch cannot show two phases in one event, so the
    // processor must send two or the beginning would be lost.
    processor->enqueue(3, TouchPhase::ENDED, 12, 10);
    processor->advanceTime(0.016);
    EXPECT_EQ(seen.phases, (std::vector<std::string>{"3:began ", "3:ended "}));
    EXPECT_EQ(processor->numCurrentTouches(), 0);

    processor->advanceTime(0.016);  // nothing queued: nothing sent
    EXPECT_EQ(seen.events, 2);
}

TEST_F(TouchProcessorTest, AListenerThatThrowsDoesNotGetTheBatchAgain) {
    Seen seen;
    watch(button.get(), seen);
    bool fail = true;
    button->addEventListener(TouchEvent::TOUCH, [&fail] {
        // Throws once only, and was added after watch(), so seen has noted the event before the
        // failure.
        if (fail) {
            fail = false;
            throw std::runtime_error("listener failed");
        }
    });
    processor->enqueue(1, TouchPhase::BEGAN, 10, 10);
    EXPECT_THROW(processor->advanceTime(0.016), std::runtime_error);
    // A new finger beside the button: the button hears nothing more, and the stage hears of
    // the new finger with the first one standing still.
    Seen onStage;
    watch(stage.get(), onStage);
    processor->enqueue(2, TouchPhase::BEGAN, 300, 200);
    processor->advanceTime(0.016);
    EXPECT_EQ(seen.phases, (std::vector<std::string>{"1:began "}));
    EXPECT_EQ(onStage.phases, (std::vector<std::string>{"1:stationary 2:began "}));
}

TEST_F(TouchProcessorTest, FingersOfOneFrameShareOneEvent) {
    Seen seen;
    watch(button.get(), seen);
    Seen onStage;
    watch(stage.get(), onStage);
    processor->enqueue(1, TouchPhase::BEGAN, 10, 10);
    processor->enqueue(2, TouchPhase::BEGAN, 50, 50);
    processor->advanceTime(0.016);
    // Both fingers arrive in a single event, and the stage above the button also gets one event,
    // not one per finger.
    EXPECT_EQ(seen.phases, (std::vector<std::string>{"1:began 2:began "}));
    EXPECT_EQ(onStage.events, 1);

    // Stationary once another input arrives.
    processor->enqueue(2, TouchPhase::MOVED, 55, 50);
    processor->advanceTime(0.016);
    EXPECT_EQ(seen.phases.back(), "1:stationary 2:moved ");
}

TEST_F(TouchProcessorTest, CountsTapsWithinTheTimeAndDistanceLimits) {
    struct Case {
        const char* what;
        double delay;
        double dx;
        int tapCount;
    };
    // Delay in seconds and shift in x between two taps. A shift of 25 still counts and 30 does
    // not; a delay of 0.2 counts and 0.35 does not.
    const Case cases[] = {
        {"close and quick", 0.2, 10, 2},
        {"exactly at the distance limit", 0.2, 25, 2},
        {"too far", 0.2, 30, 1},
        {"too late", 0.35, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        processor->advanceTime(1.0);  // ages out earlier taps
        Seen seen;
        watch(button.get(), seen);
        processor->enqueue(0, TouchPhase::BEGAN, 40, 40);
        processor->enqueue(0, TouchPhase::ENDED, 40, 40);
        processor->advanceTime(0.01);
        // Nothing is queued, so this only lets time pass between the taps.
        processor->advanceTime(c.delay);
        processor->enqueue(0, TouchPhase::BEGAN, 40 + c.dx, 40);
        processor->enqueue(0, TouchPhase::ENDED, 40 + c.dx, 40);
        processor->advanceTime(0.01);
        // Two taps with a beginning and an end each give four counts; index 2 is the beginning of
        // the second tap.
        ASSERT_EQ(seen.tapCounts.size(), 4u);
        EXPECT_EQ(seen.tapCounts[2], c.tapCount);
        // The listener refers to this round's seen, which ends here, so it must go before the next
        // round.
        button->removeEventListeners();
    }
    // A third tap continues the series.
    Seen seen;
    watch(button.get(), seen);
    // Lets the taps of the last case grow too old, so that the series below starts at 1.
    processor->advanceTime(1.0);
    // Three taps on one spot, 0.1 seconds apart, each close enough to the one before to raise the
    // count.
    for (int i = 0; i < 3; ++i) {
        processor->enqueue(0, TouchPhase::BEGAN, 40, 40);
        processor->enqueue(0, TouchPhase::ENDED, 40, 40);
        processor->advanceTime(0.1);
    }
    EXPECT_EQ(seen.tapCounts.back(), 3);
}

TEST_F(TouchProcessorTest, TellsAnObjectWhenTheMouseHasLeftIt) {
    Seen onButton;
    watch(button.get(), onButton);
    Seen onStage;
    watch(stage.get(), onStage);
    processor->enqueue(0, TouchPhase::HOVER, 50, 50);
    processor->advanceTime(0.016);
    ASSERT_EQ(onButton.phases, (std::vector<std::string>{"0:hover "}));

    // The quad ends at x = 100, so the pointer is now over the bare stage.
    processor->enqueue(0, TouchPhase::HOVER, 200, 50);
    processor->advanceTime(0.016);
    // The button hears of the pointer leaving it, without the touch on it.
    EXPECT_EQ(onButton.phases, (std::vector<std::string>{"0:hover ", ""}));
    EXPECT_EQ(onStage.events, 2);
}

TEST_F(TouchProcessorTest, MovesTheMouseOutOfTheStageWhenItLeaves) {
    Seen onStage;
    watch(stage.get(), onStage);
    processor->enqueue(0, TouchPhase::HOVER, 470, 100);
    processor->advanceTime(0.016);
    // The pointer was last seen at x = 470, near the right edge at 480. The call queues a position
    // outside, and the next advanceTime() reports it.
    processor->enqueueMouseLeftStage();
    processor->advanceTime(0.016);
    EXPECT_EQ(onStage.phases.back(), "");  // left everything
    // A hovering mouse that has left remains a current touch.
    EXPECT_EQ(processor->numCurrentTouches(), 1);

    // While the button is down nothing is queued.
    processor->enqueue(0, TouchPhase::BEGAN, 10, 10);
    // Ends at the same spot near the edge as before, so the pressed button is the only thing that
    // can keep the call below from queueing.
    processor->enqueue(0, TouchPhase::MOVED, 470, 100);
    processor->advanceTime(0.016);
    const int events = onStage.events;
    processor->enqueueMouseLeftStage();
    processor->advanceTime(0.016);
    EXPECT_EQ(onStage.events, events);
}

TEST_F(TouchProcessorTest, EndsEveryTouchAsCancelledWhenTheApplicationLeaves) {
    Seen seen;
    watch(stage.get(), seen);
    processor->enqueue(1, TouchPhase::BEGAN, 10, 10);
    processor->enqueue(2, TouchPhase::BEGAN, 150, 150);
    processor->enqueue(0, TouchPhase::HOVER, 300, 300);
    processor->advanceTime(0.016);
    processor->enqueue(1, TouchPhase::MOVED, 12, 10);  // queued, never processed
    // Clears what the first frame recorded. The listener refers to this same object, so it goes on
    // recording into it.
    seen = {};

    // Takes effect at once, without advanceTime(): the two pressed fingers end as cancelled, while
    // the hovering mouse keeps its phase and is not cancelled. Afterwards no touch is current.
    platform::desktop::NativeApplication::nativeApplication()->setActive(false);
    EXPECT_EQ(seen.phases, (std::vector<std::string>{"1:ended 2:ended 0:hover "}));
    EXPECT_EQ(seen.cancelled, (std::vector<bool>{true, true, false}));
    EXPECT_EQ(processor->numCurrentTouches(), 0);
    processor->advanceTime(0.016);
    EXPECT_EQ(seen.events, 1);  // the queue was emptied
}

TEST_F(TouchProcessorTest, MirrorsTheMouseIntoASecondTouchWithTheControlKey) {
    createEngine(64, 32);  // the markers are textures
    Seen seen;
    watch(stage.get(), seen);
    processor->setSimulateMultitouch(true);
    // Switching the simulation on puts the marker on top, as the last child. Holding a reference
    // here lets the test look at it after it has been taken off the stage.
    const Ref<engine::events::TouchMarker> marker(
        dynamic_cast<engine::events::TouchMarker*>(stage->getChildAt(stage->numChildren() - 1)));
    ASSERT_NE(marker, nullptr);
    EXPECT_FALSE(marker->visible());

    processor->enqueue(0, TouchPhase::HOVER, 100, 100);
    processor->advanceTime(0.016);
    // The key alone makes the marker visible; the second touch appears with the next
    // advanceTime().
    key("keyDown", 17);
    EXPECT_TRUE(marker->visible());
    processor->advanceTime(0.016);
    // The mirror image through the stage's centre (240, 160).
    EXPECT_EQ(marker->mockX(), 380);
    EXPECT_EQ(marker->mockY(), 220);
    EXPECT_EQ(seen.phases.back(), "0:hover 1:hover ");

    // Only touch 0 is queued; touch 1 takes over its phase.
    processor->enqueue(0, TouchPhase::BEGAN, 110, 100);
    processor->advanceTime(0.016);
    EXPECT_EQ(seen.phases.back(), "0:began 1:began ");

    // Releasing the key ends the mirrored touch, while the real one stays down and is reported as
    // stationary.
    key("keyUp", 17);
    processor->advanceTime(0.016);
    EXPECT_EQ(seen.phases.back(), "0:stationary 1:ended ");
    EXPECT_FALSE(marker->visible());

    // Switching the simulation off also takes the marker off the stage.
    processor->setSimulateMultitouch(false);
    EXPECT_EQ(marker->parent(), nullptr);
}
