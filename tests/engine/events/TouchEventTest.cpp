/*
 * Checks touches and the touch event that carries them, on a small tree whose panel is moved and
 * scaled. touchAt() makes a touch and puts it into the list from which the events are built.
 * Setting a touch's target fixes its chain of objects, from the target up to the stage, and
 * dispatching an event through the touch delivers it along that chain. The queries on the event
 * then pick touches out of the list by object, phase and id.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/display/TreeDoubles.h"
#include "engine/events/Touch.h"
#include "engine/events/TouchEvent.h"
#include "engine/events/TouchList.h"
#include "engine/events/TouchPhase.h"
#include "platform/Error.h"

using namespace tree_doubles;
using engine::events::Event;
using engine::events::Touch;
using engine::events::TouchEvent;
using engine::events::TouchList;
using engine::events::TouchPhase;
using platform::Function;
using platform::make;
using platform::Ref;
using Log = std::vector<std::string>;

namespace {

// stage > panel > (button, sibling); the panel is moved and scaled.
class TouchTest : public ::testing::Test {
protected:
    // The panel maps a stage point (x, y) to ((x - 100) / 2, y), and the button takes another 10
    // off y. The expected locations below rest on these numbers.
    TouchTest() {
        stage->addChild(panel);
        panel->addChild(button);
        panel->addChild(sibling);
        panel->setX(100);
        panel->setScaleX(2);
        button->setY(10);
        sibling->setX(50);
    }
    Ref<Touch> touchAt(int32_t id, DisplayObject* target, const char* phase = TouchPhase::BEGAN,
                       double timestamp = 0) {
        auto t = make<Touch>(id);
        t->setTarget(target);
        t->setPhase(phase);
        t->setTimestamp(timestamp);
        // Events made from this list carry the touch as well; a touch made directly with
        // make<Touch>() stays out of it.
        touches->push_back(t);
        return t;
    }
    Ref<TestStage> stage = make<TestStage>();
    Ref<Group> panel = make<Group>("panel");
    Ref<Box> button = make<Box>(20, 20, "button");
    Ref<Box> sibling = make<Box>(20, 20, "sibling");
    Ref<TouchList> touches = make<TouchList>();
    EventLog log;
};

TEST_F(TouchTest, PositionsKeepOneStepOfHistory) {
    auto t = make<Touch>(1);
    t->setGlobalX(100);
    // The first position also becomes the previous one, so a new touch shows no jump from 0.
    EXPECT_EQ(t->previousGlobalX(), 100);
    t->setGlobalX(120);
    EXPECT_EQ(t->previousGlobalX(), 100);
    // Setting an unchanged value still moves the history on: the previous position becomes 120,
    // and the touch counts as standing still.
    t->setGlobalX(120);
    EXPECT_EQ(t->previousGlobalX(), 120);
    EXPECT_EQ(t->phase(), TouchPhase::HOVER);
    EXPECT_EQ(t->pressure(), 1.0);
    // NaN equals nothing, itself included, so a plain comparison could not test it.
    EXPECT_TRUE(std::isnan(t->timestamp()));
}

TEST_F(TouchTest, LocationAndMovementInAnObjectsSpace) {
    auto t = touchAt(0, button);
    t->setGlobalX(140);
    t->setGlobalY(30);
    const Point p = t->getLocation(button);
    // (140 - 100) / 2 = 20 and 30 - 10 = 20.
    EXPECT_EQ(p, Point(20, 20));
    EXPECT_EQ(t->getMovement(button), Point(0, 0));
    t->setGlobalX(150);
    t->setGlobalY(25);
    Point result;
    t->getMovement(button, &result);
    // The steps are +10 and -5 on the stage. The panel's scale halves the first, which gives (5,
    // -5); offsets cancel out in a movement.
    EXPECT_EQ(result, Point(5, -5));
    // The earlier stage point (140, 30) seen from the panel: x is (140 - 100) / 2 = 20, and y is
    // unchanged.
    EXPECT_EQ(t->getPreviousLocation(panel), Point(20, 30));
    EXPECT_THROW(t->getLocation(nullptr), platform::NullReferenceError);
}

TEST_F(TouchTest, ChainIsTheTargetsAncestryWhenItWasSet) {
    auto t = touchAt(0, button);
    EXPECT_TRUE(t->isTouching(button));
    EXPECT_TRUE(t->isTouching(panel));
    EXPECT_TRUE(t->isTouching(stage));
    EXPECT_FALSE(t->isTouching(sibling));
    ASSERT_EQ(t->bubbleChain().size(), 3u);

    // The same target again keeps the old chain; the clone builds its own from the tree now.
    auto other = make<Group>();
    // Takes the button out of the panel, so the tree no longer matches the chain the touch holds.
    other->addChild(button);
    t->setTarget(button);
    EXPECT_TRUE(t->isTouching(panel));
    EXPECT_FALSE(t->clone()->isTouching(panel));
    EXPECT_TRUE(t->clone()->isTouching(other));

    // A null target empties the chain, so the dispatch below reaches nobody, not even the watched
    // button.
    t->setTarget(nullptr);
    EXPECT_FALSE(t->isTouching(button));
    log.watch(button, TouchEvent::TOUCH);
    t->dispatchEvent(make<TouchEvent>(TouchEvent::TOUCH, touches));
    EXPECT_TRUE(log.take().empty());
}

TEST_F(TouchTest, EachObjectOfTheChainsIsReachedOnce) {
    for (DisplayObject* o : {(DisplayObject*)button.get(), (DisplayObject*)sibling.get(),
                             (DisplayObject*)panel.get(), (DisplayObject*)stage.get()}) {
        log.watch(o, TouchEvent::TOUCH);
    }
    auto first = touchAt(0, button);
    auto second = touchAt(1, button);
    auto third = touchAt(2, sibling);
    auto event = make<TouchEvent>(TouchEvent::TOUCH, touches);
    // One event goes through three touches. The first reaches button, panel and stage, the second
    // finds them all served, and the third adds only the sibling: four entries, not nine.
    for (auto& t : {first, second, third}) t->dispatchEvent(event);
    EXPECT_EQ(log.take(), (Log{"button:touch", "panel:touch", "stage:touch", "sibling:touch"}));
    EXPECT_EQ(event->target(), nullptr);
}

TEST_F(TouchTest, StoppedPropagationAndNonBubblingEvents) {
    log.watch(panel, TouchEvent::TOUCH);
    log.watch(stage, TouchEvent::TOUCH);
    auto t = touchAt(0, button);
    // Stops at the button, so the panel and the stage above it hear nothing.
    button->addEventListener(TouchEvent::TOUCH, Function([](Event* e) { e->stopPropagation(); }));
    t->dispatchEvent(make<TouchEvent>(TouchEvent::TOUCH, touches));
    EXPECT_TRUE(log.take().empty());

    auto onPanel = make<Touch>(5);
    onPanel->setTarget(panel);
    // The last argument turns bubbling off. The stage is watched and lies on the chain too, but
    // only the target is reached.
    onPanel->dispatchEvent(make<TouchEvent>(TouchEvent::TOUCH, touches, false, false, false));
    EXPECT_EQ(log.take(), (Log{"panel:touch"}));
}

TEST_F(TouchTest, QueriesForOneObject) {
    auto down = touchAt(0, button, TouchPhase::BEGAN, 2.5);
    auto up = touchAt(1, button, TouchPhase::ENDED, 1.0);
    auto elsewhere = touchAt(2, sibling, TouchPhase::MOVED);
    auto event = make<TouchEvent>(TouchEvent::TOUCH, touches, true);
    // The largest of the three time stamps 2.5, 1.0 and 0.
    EXPECT_EQ(event->timestamp(), 2.5);
    EXPECT_TRUE(event->shiftKey());
    EXPECT_EQ(event->getTouches(button).size(), 2u);
    // The panel lies on the chains of all three touches, the button on those of its own two.
    EXPECT_EQ(event->getTouches(panel).size(), 3u);
    // Filled beforehand to show that getTouches() appends to the caller's list and does not clear
    // it.
    TouchEvent::Touches result{elsewhere};
    event->getTouches(panel, TouchPhase::ENDED, result);
    EXPECT_EQ(result, (TouchEvent::Touches{elsewhere, up}));
    EXPECT_EQ(event->getTouch(button), down.get());
    EXPECT_EQ(event->getTouch(button, TouchPhase::ENDED), up.get());
    // With the phase left open, the id alone decides. An id that no touch on the object has gives
    // null.
    EXPECT_EQ(event->getTouch(button, {}, 1), up.get());
    EXPECT_EQ(event->getTouch(button, {}, 3), nullptr);
    EXPECT_TRUE(event->interactsWith(button));
    // Now both touches on the button have ended, and ended touches no longer count as interaction,
    // though the event still lists all three.
    down->setPhase(TouchPhase::ENDED);
    EXPECT_FALSE(event->interactsWith(button));
    EXPECT_EQ(event->touches().size(), 3u);

    // An event without touches has no time to report and gives -1.
    EXPECT_EQ(make<TouchEvent>(TouchEvent::TOUCH, make<TouchList>())->timestamp(), -1);
    // The touches are read from the event's data, so a query throws once that is null.
    event->setData(nullptr);
    EXPECT_THROW(event->getTouch(button), platform::NullReferenceError);
}

TEST(Touch, Text) {
    auto t = make<Touch>(0);
    t->setGlobalX(10);
    t->setGlobalY(20);
    t->setPhase(TouchPhase::BEGAN);
    EXPECT_EQ(t->toString(), "Touch 0: globalX=10, globalY=20, phase=began");
}

}  // namespace
