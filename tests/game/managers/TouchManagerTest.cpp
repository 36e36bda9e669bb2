/*
 * Drives TouchManager with simulated touches on one quad and checks which callbacks of a
 * TouchObject run, in what order, and what becomes of the quad. The callbacks write into a shared
 * log; a test adds the object to the manager, sends touch phases at given points and compares the
 * log. Callbacks count only if they are set before add(), so tests that change the object do so
 * first. The later tests cover how a registration ends: by removal, by disposal or with its
 * target.
 */
#include "game/managers/TouchManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/Quad.h"
#include "engine/events/TouchEvent.h"
#include "engine/events/TouchPhase.h"
#include "game/WidgetFixture.h"

namespace {

using engine::events::TouchEvent;
using engine::events::TouchPhase;
using game::managers::TouchManager;
using game::managers::TouchObject;
using platform::make;
using platform::Ref;

// A 100 x 100 quad at (100, 100) registered with every callback writing its name.
class TouchManagerTest : public game_test::WidgetFixture {
protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        target = engine_test::quadAt(100, 100, 100, 100, 0xFF808080);
        root()->addChild(target.get());
        object = make<TouchObject>(target.get());
        const auto note = [this](const char* name) {
            return [this, name](TouchEvent* e) {
                log.push_back(name);
                // Holding a reference keeps the event alive after the dispatch, so a test can look
                // at it later.
                events.push_back(Ref<TouchEvent>(e));
            };
        };
        object->down = note("down");
        object->up = note("up");
        object->click = note("click");
        object->move = note("move");
        object->moveOver = note("moveOver");
        object->hold = note("hold");
        object->over = note("over");
        object->scale = [this] { log.push_back("scale"); };
        object->rotate = [this] { log.push_back("rotate"); };
        manager = make<TouchManager>();
    }
    // The references held here are dropped before the base fixture shuts down, so none of them
    // outlives what WidgetFixture set up.
    void TearDown() override {
        events.clear();
        manager = nullptr;
        object = nullptr;
        target = nullptr;
        WidgetFixture::TearDown();
    }
    using Log = std::vector<std::string>;

    Ref<engine::display::Quad> target;
    Ref<TouchObject> object;
    Ref<TouchManager> manager;
    Log log;
    std::vector<Ref<TouchEvent>> events;
};

TEST_F(TouchManagerTest, TapsAndReleasesThatAreNoTaps) {
    manager->add(object.get());
    struct Case {
        const char* name;
        std::vector<std::pair<double, double>> moves;
        Log expected;
    };
    // The limit is measured on each axis from the press at (150, 150): a move to (160, 140) is
    // exactly 10 off on both axes and still clicks, while 161 or 139 is 11 off and does not. Going
    // beyond it once is remembered, so coming back to the start does not bring the click back.
    const std::vector<Case> cases{
        {"still", {}, {"down", "click", "up"}},
        {"within 10 points", {{160, 140}, {158, 160}}, {"down", "move", "move", "click", "up"}},
        {"beyond on x and back",
         {{161, 150}, {150, 150}},
         {"down", "move", "move", "moveOver", "up"}},
        {"beyond on y", {{150, 139}}, {"down", "move", "moveOver", "up"}},
    };
    for (const auto& c : cases) {
        log.clear();
        touch(0, TouchPhase::BEGAN, 150, 150);
        for (const auto& [x, y] : c.moves) touch(0, TouchPhase::MOVED, x, y);
        // The release repeats the last point moved to, so it adds no distance of its own to the
        // case.
        touch(0, TouchPhase::ENDED, c.moves.empty() ? 150 : c.moves.back().first,
              c.moves.empty() ? 150 : c.moves.back().second);
        EXPECT_EQ(log, c.expected) << c.name;
    }
}

TEST_F(TouchManagerTest, WithoutMoveOverAReleaseThatIsNoTapOnlyCallsUp) {
    object->moveOver = nullptr;
    manager->add(object.get());
    touch(0, TouchPhase::BEGAN, 150, 150);
    touch(0, TouchPhase::MOVED, 175, 150);
    touch(0, TouchPhase::ENDED, 175, 150);
    EXPECT_EQ(log, (Log{"down", "move", "up"}));
}

TEST_F(TouchManagerTest, AStillPressHoldsOnceAndIsNoTap) {
    manager->add(object.get());
    touch(0, TouchPhase::BEGAN, 150, 150);
    // The events list owns this event, so its address cannot be reused by the hold's event and the
    // comparison below means something.
    const TouchEvent* pressEvent = events.back().get();
    // The two steps bracket the hold's delay of 350: at 349 nothing has run, and one more brings
    // it.
    loop().advance(349);
    EXPECT_EQ(log, (Log{"down"}));
    loop().advance(1);
    ASSERT_EQ(log, (Log{"down", "hold"}));
    // The hold has an event of its own over a copy of the press's touch, not the pooled one.
    const TouchEvent* holdEvent = events.back().get();
    EXPECT_NE(holdEvent, pressEvent);
    ASSERT_EQ(holdEvent->touches().size(), 1u);
    EXPECT_EQ(holdEvent->touches()[0]->phase(), TouchPhase::BEGAN);
    EXPECT_EQ(holdEvent->touches()[0]->globalX(), 150);
    // Waiting much longer adds no second hold, and the release then reports moveOver in place of
    // click.
    loop().advance(2000);
    touch(0, TouchPhase::ENDED, 150, 150);
    EXPECT_EQ(log, (Log{"down", "hold", "moveOver", "up"}));
}

TEST_F(TouchManagerTest, AnyMovementStopsTheHoldSoASlowTapStillCounts) {
    manager->add(object.get());
    touch(0, TouchPhase::BEGAN, 150, 150);
    // A move of 2 and 1 stays within the tap limit of 10, yet it is enough to cancel the hold;
    // that is why the long wait logs nothing and the release still clicks.
    touch(0, TouchPhase::MOVED, 152, 151);
    loop().advance(2000);
    touch(0, TouchPhase::ENDED, 152, 151);
    EXPECT_EQ(log, (Log{"down", "move", "click", "up"}));
}

TEST_F(TouchManagerTest, ASecondFingerAnywhereSilencesTheCallbacks) {
    manager->add(object.get());
    touch(0, TouchPhase::BEGAN, 150, 150);
    // The second finger lands far outside the quad, which spans 100 to 200, and still counts. From
    // then on even the first finger's release calls nothing, and without canMultiTouch the quad is
    // not scaled.
    touch(1, TouchPhase::BEGAN, 600, 900);
    touch(0, TouchPhase::ENDED, 150, 150);
    EXPECT_EQ(log, (Log{"down"}));
    EXPECT_EQ(target->scaleX(), 1);
}

TEST_F(TouchManagerTest, TwoFingersScaleRotateAndMoveThePivot) {
    object->canMultiTouch = true;
    manager->add(object.get());
    // Both fingers are queued before a single frame runs, so they are handled as a pair and not as
    // one finger followed by another.
    engineObject->touchProcessor()->enqueue(0, TouchPhase::BEGAN, 100, 150);
    engineObject->touchProcessor()->enqueue(1, TouchPhase::BEGAN, 200, 150);
    loop().runFrames(1);
    // The midpoint of the fingers, (150, 150), becomes the pivot. On a quad whose corner is at
    // (100, 100) that is (50, 50) in its own coordinates, and x and y move to 150 as well so that
    // the quad stays in place on screen.
    EXPECT_DOUBLE_EQ(target->pivotX(), 50);
    EXPECT_DOUBLE_EQ(target->pivotY(), 50);
    EXPECT_DOUBLE_EQ(target->x(), 150);
    EXPECT_DOUBLE_EQ(target->y(), 150);
    EXPECT_DOUBLE_EQ(target->scaleX(), 1);

    log.clear();
    engineObject->touchProcessor()->enqueue(0, TouchPhase::MOVED, 125, 150);
    engineObject->touchProcessor()->enqueue(1, TouchPhase::MOVED, 175, 150);
    loop().runFrames(1);
    // The fingers close from 100 apart to 50, and 50 / 100 gives the scale.
    EXPECT_DOUBLE_EQ(target->scaleX(), 0.5);
    EXPECT_DOUBLE_EQ(target->scaleY(), 0.5);
    EXPECT_NEAR(target->rotation(), 0, 1e-9);
    // Rotate is called along with scale even though the angle has not changed.
    EXPECT_EQ(log, (Log{"scale", "rotate"}));

    engineObject->touchProcessor()->enqueue(0, TouchPhase::MOVED, 150, 125);
    engineObject->touchProcessor()->enqueue(1, TouchPhase::MOVED, 150, 175);
    loop().runFrames(1);
    // The line between the fingers turns from (50, 0) to (0, 50), a quarter turn, while its length
    // stays 50, so the scale keeps its 0.5.
    EXPECT_NEAR(target->rotation(), M_PI / 2, 1e-9);
    EXPECT_NEAR(target->scaleX(), 0.5, 1e-9);
    EXPECT_NEAR(target->x(), 150, 1e-9);
    EXPECT_NEAR(target->y(), 150, 1e-9);
}

TEST_F(TouchManagerTest, DraggingFollowsTheFingerOnTheChosenAxes) {
    object->canHDrag = true;
    manager->add(object.get());
    touch(0, TouchPhase::BEGAN, 150, 150);
    touch(0, TouchPhase::MOVED, 170, 165);
    // Only the horizontal part of the drag is applied: 100 + (170 - 150) gives 120, and the 15
    // points downwards are dropped because only canHDrag is set.
    EXPECT_EQ(target->x(), 120);
    EXPECT_EQ(target->y(), 100);
}

TEST_F(TouchManagerTest, HoverCallsOver) {
    manager->add(object.get());
    touch(0, TouchPhase::HOVER, 150, 150);
    EXPECT_EQ(log, (Log{"over"}));
}

TEST_F(TouchManagerTest, ACallbackSetAfterAddingIsNeverCalled) {
    // add() registers only the callbacks that are set at that moment, so the click stored
    // afterwards is never reached, while down and up still are.
    object->click = nullptr;
    manager->add(object.get());
    object->click = [this] { log.push_back("late click"); };
    tap(150, 150);
    EXPECT_EQ(log, (Log{"down", "up"}));
}

TEST_F(TouchManagerTest, RemoveTakesEveryTouchListenerOfTheObject) {
    int others = 0;
    // This listener was not added by the manager, but remove() clears the target's touch listeners
    // as a whole, so the count stays 0.
    target->addEventListener(TouchEvent::TOUCH, [&others] { ++others; });
    manager->add(object.get());
    manager->remove(root());  // not registered: nothing changes
    EXPECT_EQ(manager->tos().size(), 1u);
    manager->remove(target.get());
    tap(150, 150);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(others, 0);
    EXPECT_TRUE(manager->tos().empty());
    EXPECT_EQ(object->dispacher(), nullptr);
}

TEST_F(TouchManagerTest, RemoveAllAndDisposeUnregisterEveryObject) {
    auto second = engine_test::quadAt(300, 300, 50, 50, 0xFF00FF00);
    root()->addChild(second.get());
    // Each round needs fresh touch objects, because unregistering also empties their callbacks, as
    // the checks on click show.
    for (bool viaDispose : {false, true}) {
        auto other = make<TouchObject>(second.get());
        other->click = [this] { log.push_back("second click"); };
        auto first = make<TouchObject>(target.get());
        first->click = [this] { log.push_back("first click"); };
        auto each = make<TouchManager>();
        each->add(first.get());
        each->add(other.get());
        EXPECT_EQ(each->to(), other.get());
        viaDispose ? each->dispose() : each->removeAll();
        tap(150, 150);
        tap(310, 310);
        EXPECT_TRUE(log.empty());
        EXPECT_FALSE(first->click);
        EXPECT_FALSE(other->click);
        // to() gives the object added last. removeAll() leaves it in place, and only dispose()
        // clears it.
        EXPECT_EQ(each->to(), viaDispose ? nullptr : other.get());
    }
}

TEST_F(TouchManagerTest, ARegistrationLivesWithItsTargetNotWithTheManager) {
    // The use count shows whether the registered callback still exists: this variable and the
    // callback's copy make 2, and once the target is disposed only this variable is left.
    auto alive = std::make_shared<int>(0);
    object = make<TouchObject>(target.get());
    object->click = [alive, this] { log.push_back("click"); };
    manager->add(object.get());
    manager = nullptr;
    object = nullptr;
    tap(150, 150);
    EXPECT_EQ(log, (Log{"click"}));
    EXPECT_EQ(alive.use_count(), 2);
    target->dispose();
    EXPECT_EQ(alive.use_count(), 1);
}

TEST_F(TouchManagerTest, ATargetLetGoAfterAPressIsFreed) {
    // The registration lives with its target; what it keeps of a press (the touches a hold
    // reports) holds the target and its parents, so it must go when the press ends.
    object = make<TouchObject>(target.get());
    // These callbacks store nothing. Those set up by the fixture would keep each event in the
    // events list, and with it the touches that hold the target, so the quad could not be freed.
    object->click = [this] { log.push_back("click"); };
    object->hold = [this](TouchEvent*) { log.push_back("hold"); };
    manager->add(object.get());
    tap(150, 150);
    EXPECT_EQ(log, (Log{"click"}));
    platform::WeakRef<engine::display::Quad> weak(target);
    target->removeFromParent();
    manager = nullptr;
    object = nullptr;
    target = nullptr;
    EXPECT_FALSE(weak.alive());
}

}  // namespace
