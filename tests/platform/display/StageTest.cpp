/*
 * Checks that a Stage turns injected mouse, touch, key and resize input into events, and that it
 * keeps its settings and frame rate. Injection only queues the input; the events go out when the
 * loop runs its posted work, so tests inject, run the loop and then compare. The fixture's record
 * method writes each event as a short line of text, which lets whole sequences be compared at
 * once. Frame tests drive the loop by frame count or by elapsed time instead.
 */
#include "platform/display/Stage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/events/KeyboardEvent.h"
#include "platform/events/MouseEvent.h"
#include "platform/events/TouchEvent.h"
#include "platform/ui/Multitouch.h"
#include "support/LoopFixture.h"

using platform::Function;
using platform::make;
using platform::Ref;
using platform::display::Stage;
using platform::events::Event;
using platform::events::KeyboardEvent;
using platform::events::MouseEvent;
using platform::events::TouchEvent;
using platform::ui::Multitouch;

namespace {

// Gives each test a new 640 by 960 stage and a shared log of the events it delivered.
class StageTest : public testing_support::LoopFixture {
protected:
    void SetUp() override {
        LoopFixture::SetUp();
        stage = make<Stage>(640, 960);
        // Touch input is dropped in the other modes, so touch tests depend on this line.
        Multitouch::setInputMode(Multitouch::TOUCH_POINT);
    }
    void TearDown() override {
        // The input mode is static and would outlive the test, so it is set back here. The stage
        // is then released before the base class takes down the loop.
        Multitouch::setInputMode(Multitouch::GESTURE);
        stage.reset();
        LoopFixture::TearDown();
    }
    // Adds one listener per type, all writing to the same log, so seen holds the order across
    // types. A line is the type followed by details of the event's class, such as "mouseDown 10,20
    // down" or "touchBegin #3 primary". Must be called before the input is delivered.
    void record(const std::vector<std::string>& types) {
        for (const auto& type : types) {
            stage->addEventListener(
                type, Function([this](Event* e) {
                    std::string line = e->type();
                    // Coordinates are cut to whole numbers, and the button and wheel parts appear
                    // only when set, so a wheel step of -3 reads "d-3".
                    if (auto* m = dynamic_cast<MouseEvent*>(e))
                        line += " " + std::to_string(int(m->stageX())) + "," +
                                std::to_string(int(m->stageY())) +
                                (m->buttonDown() ? " down" : "") +
                                (m->delta() ? " d" + std::to_string(m->delta()) : "");
                    if (auto* t = dynamic_cast<TouchEvent*>(e))
                        line += " #" + std::to_string(t->touchPointID()) +
                                (t->isPrimaryTouchPoint() ? " primary" : "");
                    if (auto* k = dynamic_cast<KeyboardEvent*>(e))
                        line += " " + std::to_string(k->keyCode()) + (k->ctrlKey() ? " ctrl" : "") +
                                (k->shiftKey() ? " shift" : "");
                    seen.push_back(line);
                }));
        }
    }
    Ref<Stage> stage;
    std::vector<std::string> seen;
};

TEST_F(StageTest, DeliversInjectedInputLaterInTheOrderReported) {
    record({"mouseDown", "mouseMove", "mouseUp", "mouseWheel", "mouseLeave", "keyDown", "keyUp",
            "touchBegin", "touchMove", "touchEnd"});
    // Kinds of input are mixed on purpose: separate queues for mouse, touch and keys would each
    // keep their order but lose the order between them.
    stage->injectMouse(MouseEvent::MOUSE_DOWN, 10, 20, true);
    stage->injectTouch(TouchEvent::TOUCH_BEGIN, 3, 1, 2, 1, 1, 1, true);
    stage->injectKey(KeyboardEvent::KEY_DOWN, 65, 'a', true, true);
    stage->injectMouse(MouseEvent::MOUSE_MOVE, 11, 21, true);
    // The short calls leave out the trailing arguments, and the expected lines show what the
    // defaults mean: no primary touch, and no ctrl or shift for the key.
    stage->injectTouch(TouchEvent::TOUCH_MOVE, 4, 1, 2);
    stage->injectMouseWheel(5, 6, -3);
    stage->injectKey(KeyboardEvent::KEY_UP, 65, 'a');
    stage->injectMouse(MouseEvent::MOUSE_UP, 12, 22, false);
    stage->injectTouch(TouchEvent::TOUCH_END, 3, 1, 2);
    stage->injectMouseLeave();
    EXPECT_TRUE(seen.empty()) << "nothing is delivered inside the call that reports it";
    loop().runPosted();
    EXPECT_EQ(seen, (std::vector<std::string>{"mouseDown 10,20 down", "touchBegin #3 primary",
                                              "keyDown 65 ctrl shift", "mouseMove 11,21 down",
                                              "touchMove #4", "mouseWheel 5,6 d-3", "keyUp 65",
                                              "mouseUp 12,22", "touchEnd #3", "mouseLeave"}));
}

TEST_F(StageTest, EventsCarryTheirFieldsAndTarget) {
    // The Ref keeps the event after its dispatch has ended, so its fields can be examined outside
    // the listener.
    Ref<TouchEvent> touch;
    stage->addEventListener("touchMove", Function([&](TouchEvent* e) { touch = e; }));
    // Fractions and a different value for each field make rounding or swapped arguments visible.
    stage->injectTouch(TouchEvent::TOUCH_MOVE, 7, 100.5, 200.25, 0.5, 3, 4, false);
    loop().runPosted();
    // Stops the test here if no event came, as the lines below go through the reference.
    ASSERT_TRUE(touch);
    EXPECT_EQ(touch->target(), stage.get());
    EXPECT_EQ(touch->touchPointID(), 7);
    EXPECT_DOUBLE_EQ(touch->stageX(), 100.5);
    EXPECT_DOUBLE_EQ(touch->stageY(), 200.25);
    EXPECT_DOUBLE_EQ(touch->pressure(), 0.5);
    EXPECT_DOUBLE_EQ(touch->sizeX(), 3);
    EXPECT_DOUBLE_EQ(touch->sizeY(), 4);
    EXPECT_FALSE(touch->isPrimaryTouchPoint());
}

TEST_F(StageTest, TouchesAreDroppedOutsideTouchPointMode) {
    record({"touchBegin"});
    // Both modes other than the fixture's are tried, with one touch injected in each.
    for (const char* mode : {Multitouch::NONE, Multitouch::GESTURE}) {
        Multitouch::setInputMode(mode);
        stage->injectTouch(TouchEvent::TOUCH_BEGIN, 1, 0, 0);
    }
    loop().runPosted();
    EXPECT_TRUE(seen.empty());
}

TEST_F(StageTest, AListenerThatInjectsSeesItsEventOnALaterTurn) {
    record({"mouseUp"});
    stage->addEventListener("mouseDown", Function([&](Event*) {
                                // Injected while the loop is delivering. The new event must wait
                                // for another turn, otherwise a listener that keeps injecting
                                // could hold the loop in one turn without end.
                                stage->injectMouse(MouseEvent::MOUSE_UP, 0, 0, false);
                                seen.push_back("down handled");
                            }));
    stage->injectMouse(MouseEvent::MOUSE_DOWN, 0, 0, true);
    // Delivers the press only; the release queued by the listener needs the second run below.
    loop().runPosted();
    EXPECT_EQ(seen, (std::vector<std::string>{"down handled"}));
    loop().runPosted();
    EXPECT_EQ(seen, (std::vector<std::string>{"down handled", "mouseUp 0,0"}));
}

TEST_F(StageTest, ResizeChangesTheSizeWhenDelivered) {
    std::vector<std::pair<int, int>> sizes;
    // The listener reads the size from the stage, not from the event, so it shows what the stage
    // holds at the moment of each delivery.
    stage->addEventListener("resize", Function([&](Event* e) {
                                auto* s = static_cast<Stage*>(e->target());
                                sizes.emplace_back(s->stageWidth(), s->stageHeight());
                            }));
    stage->injectResize(800, 600);
    // Two sizes wait in the queue together. Had the size been changed at injection, the listener
    // would see 1024 by 768 twice.
    stage->injectResize(1024, 768);
    // Until the loop runs, the stage still reports the size it was made with.
    EXPECT_EQ(stage->stageWidth(), 640);
    loop().runPosted();
    EXPECT_EQ(sizes, (std::vector<std::pair<int, int>>{{800, 600}, {1024, 768}}));
    EXPECT_EQ(stage->stageHeight(), 768);
}

TEST_F(StageTest, EnterFrameFollowsTheFrameRateAsItChanges) {
    int frames = 0;
    stage->addEventListener("enterFrame", Function([&] { ++frames; }));
    // The stage's rate is the loop's rate, which is why both are read back below.
    stage->setFrameRate(10);
    EXPECT_DOUBLE_EQ(stage->frameRate(), 10);
    EXPECT_DOUBLE_EQ(loop().frameRate(), 10);
    // One second of loop time, in milliseconds: 10 frames at a rate of 10, and 50 after the change
    // below.
    loop().advance(1000);
    EXPECT_EQ(frames, 10);
    stage->setFrameRate(50);
    frames = 0;
    loop().advance(1000);
    EXPECT_EQ(frames, 50);
    stage->setFrameRate(0);  // not a rate: ignored
    EXPECT_DOUBLE_EQ(stage->frameRate(), 50);
    // A rate that is too high is not ignored like zero but cut to the upper limit of 1000.
    stage->setFrameRate(5000);
    EXPECT_DOUBLE_EQ(stage->frameRate(), 1000);
}

TEST_F(StageTest, AStoppedFrameEventDoesNotStopTheNextFrame) {
    std::vector<int> order;
    stage->addEventListener("enterFrame", Function([&](Event* e) {
                                order.push_back(1);
                                e->stopImmediatePropagation();
                            }));
    stage->addEventListener("enterFrame", Function([&] { order.push_back(2); }));
    loop().runFrames(2);
    // The stop holds for the rest of one dispatch: the first listener runs in both frames and the
    // second in neither.
    EXPECT_EQ(order, (std::vector<int>{1, 1}));
}

TEST_F(StageTest, SettingsAndRefusals) {
    EXPECT_EQ(stage->scaleMode(), "showAll");
    stage->setScaleMode(Stage::NO_SCALE);
    stage->setAlign("TL");
    stage->setColor(0x123456);
    EXPECT_EQ(stage->scaleMode(), "noScale");
    EXPECT_EQ(stage->align(), "TL");
    EXPECT_EQ(stage->color(), 0x123456u);
    // Scale modes are checked when set, so an unknown name throws here and not at some later
    // drawing step.
    EXPECT_THROW(stage->setScaleMode("zoom"), platform::ArgumentError);
    // A stage has the position and scale setters of a display object but refuses them.
    EXPECT_THROW(stage->setX(3), platform::IllegalOperationError);
    EXPECT_THROW(stage->setScaleY(2), platform::IllegalOperationError);
    // The width is that of the stage area, though nothing has been drawn or added to it.
    EXPECT_EQ(stage->width(), 640);
    EXPECT_DOUBLE_EQ(stage->contentsScaleFactor(), 1.0);
}

}  // namespace
