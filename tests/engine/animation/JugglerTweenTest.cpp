/*
 * Covers tweens that a Juggler creates from a record of named values and then runs. Each name goes
 * to a setting of the tween or to a property of the target, and one that fits neither is refused.
 * The remaining tests follow a tween through the list and out of it: the return to the pool, the
 * completion callback, the hand-over to a next tween and the listener that a juggler keeps on what
 * it holds. Expected values count from a target whose x and y start at 0.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/animation/Juggler.h"
#include "engine/animation/TestTarget.h"
#include "engine/events/Event.h"
#include "platform/Error.h"

namespace engine::animation {
namespace {

using platform::make;
using platform::Ref;
using testing::TestTarget;

class JugglerTweens : public ::testing::Test {
protected:
    Ref<Juggler> juggler = make<Juggler>();
    Ref<TestTarget> target = make<TestTarget>();
};

TEST_F(JugglerTweens, RecordKeysGoToTheTweenOrTheTarget) {
    int completed = 0;
    auto tween = juggler->tween(target, 1.0,
                                {{"x", 100},
                                 {"delay", 0.5},
                                 {"transition", "easeIn"},
                                 {"repeatCount", 2},
                                 {"reverse", true},
                                 {"onComplete", [&] { ++completed; }},
                                 {"alpha", "0.5"}});
    EXPECT_TRUE(juggler->contains(tween));
    EXPECT_EQ(tween->target(), target.get());
    EXPECT_DOUBLE_EQ(tween->delay(), 0.5);
    EXPECT_EQ(tween->transition(), "easeIn");
    EXPECT_EQ(tween->repeatCount(), 2);
    EXPECT_TRUE(tween->reverse());
    EXPECT_EQ(tween->getEndValue("x"), 100);
    EXPECT_EQ(tween->getEndValue("alpha"), 0) << "a value that is not a number counts as 0";
    // Called by hand, since no time passes in this test.
    tween->onComplete()();
    EXPECT_EQ(completed, 1);
}

TEST_F(JugglerTweens, ATransitionFunctionShapesTheTween) {
    double power = 2;
    auto tween =
        juggler->tween(target, 1.0, {{"x", 100}, {"transitionFunc", [&power](double ratio) {
                                                      return std::pow(ratio, power);
                                                  }}});
    EXPECT_EQ(tween->transition(), "custom");
    juggler->advanceTime(0.5);
    // The ratio 0.5 squared is 0.25, and a quarter of the way to 100 is 25.
    EXPECT_DOUBLE_EQ(target->x(), 25);

    // This key takes a function only: "easeIn" is refused here although it is a valid value for
    // "transition".
    for (const char* name : {"easeIn", "custom"}) {
        EXPECT_THROW(juggler->tween(target, 1.0, {{"x", 1}, {"transitionFunc", name}}),
                     platform::TypeError);
    }
    // A function that takes no ratio and returns nothing is refused as well.
    EXPECT_THROW(juggler->tween(target, 1.0, {{"x", 1}, {"transitionFunc", [] {}}}),
                 platform::TypeError);
}

TEST_F(JugglerTweens, RefusesNamesThatAreNeitherTheTweensNorTheTargets) {
    // The target does have "area", but without a setter, so it is refused like an unknown name.
    for (const char* name : {"bogus", "area"}) {
        try {
            juggler->tween(target, 1.0, {{"x", 10}, {name, 1}});
            ADD_FAILURE() << name;
        } catch (const platform::ArgumentError& e) {
            EXPECT_EQ(e.message(), std::string("Invalid property: ") + name);
        }
    }
    // The tween has totalTime but does not let a record write it, which gives a different error
    // from an unknown name.
    EXPECT_THROW(juggler->tween(target, 1.0, {{"totalTime", 3}}), platform::ReferenceError);
    // The valid "x" ahead of each bad name has not left a half-made tween in the list.
    EXPECT_TRUE(juggler->objects().empty());
}

TEST_F(JugglerTweens, FinishedTweenLeavesForThePoolBeforeItsCallback) {
    std::vector<std::string> log;
    Ref<Tween> tween;
    tween = juggler->tween(
        target, 1.0,
        {{"x", 100}, {"onComplete", [&] {
                          log.push_back(juggler->contains(tween) ? "in juggler" : "left");
                          // A null target is the sign that the tween has already been cleared for
                          // the pool.
                          log.push_back(tween->target() ? "has target" : "pooled");
                      }}});
    for (int i = 0; i < 4; ++i) juggler->advanceTime(0.25);
    EXPECT_EQ(target->x(), 100);
    EXPECT_EQ(log, (std::vector<std::string>{"left", "pooled"}));
    // The pool hands out the same object, which proves that it was really returned.
    EXPECT_EQ(Tween::fromPool(target, 1.0).get(), tween.get());
}

TEST_F(JugglerTweens, NextTweenStartsInTheFollowingPass) {
    auto next = make<Tween>(target, 1.0);
    next->animate("y", 100);
    auto first = juggler->tween(target, 1.0, {{"x", 10}, {"nextTween", next}});
    juggler->advanceTime(1.0);
    EXPECT_EQ(target->x(), 10);
    EXPECT_TRUE(juggler->contains(next));
    // The next tween was added during the pass that ended the first, so it gets no part of that
    // step. The following 0.5 takes y half way to 100.
    EXPECT_EQ(target->y(), 0);
    juggler->advanceTime(0.5);
    EXPECT_EQ(target->y(), 50);
}

TEST_F(JugglerTweens, RemoveTweensTakesOnlyThatTargetsTweens) {
    auto other = make<TestTarget>();
    auto a = juggler->tween(target, 1.0, {{"x", 10}});
    auto b = juggler->tween(other, 1.0, {{"x", 10}});
    auto c = juggler->tween(target, 1.0, {{"y", 10}});
    EXPECT_TRUE(juggler->containsTweens(target));
    juggler->removeTweens(target);
    EXPECT_FALSE(juggler->containsTweens(target));
    EXPECT_TRUE(juggler->containsTweens(other));
    EXPECT_FALSE(juggler->containsTweens(nullptr));
    EXPECT_FALSE(juggler->contains(a));
    EXPECT_FALSE(juggler->contains(c));
    juggler->advanceTime(1.0);
    // Had the removed tweens still run, x and y would now be 10 like the other target's x.
    EXPECT_EQ(target->x(), 0);
    EXPECT_EQ(target->y(), 0);
    EXPECT_EQ(other->x(), 10);
}

TEST_F(JugglerTweens, LeavingTakesItOutOfEveryJuggler) {
    auto second = make<Juggler>();
    auto tween = make<Tween>(target, 1.0);
    tween->animate("x", 10);
    juggler->add(tween);
    second->add(tween);
    // Only the first juggler is advanced. The second must drop the tween as well, through its own
    // listener for the leaving event.
    juggler->advanceTime(1.0);
    EXPECT_FALSE(juggler->contains(tween));
    EXPECT_FALSE(second->contains(tween));
}

TEST_F(JugglerTweens, ADroppedJugglerLeavesNoListenerBehind) {
    auto tween = make<Tween>(target, 1.0);
    juggler->add(tween);
    EXPECT_TRUE(tween->hasEventListener(events::Event::REMOVE_FROM_JUGGLER));
    // The juggler has to take its listener off as it goes; otherwise the event sent when the tween
    // finishes would call into a destroyed object.
    juggler.reset();
    EXPECT_FALSE(tween->hasEventListener(events::Event::REMOVE_FROM_JUGGLER));
    tween->advanceTime(1.0);
    EXPECT_TRUE(tween->isComplete());
}

TEST_F(JugglerTweens, CompletionCallbackCanResetAndAddTheTweenAgain) {
    auto tween = make<Tween>(target, 1.0);
    int runs = 0;
    std::function<void()> again = [&] {
        // The second completion ends the chain, which would otherwise start a new run each time.
        if (++runs == 2) return;
        tween->reset(target, 1.0);
        tween->animate("x", 0);
        // Has to be set again, because reset clears the callbacks.
        tween->setOnComplete(again);
        juggler->add(tween);
    };
    tween->animate("x", 10);
    tween->setOnComplete(again);
    juggler->add(tween);
    juggler->advanceTime(1.0);
    EXPECT_EQ(target->x(), 10);
    EXPECT_TRUE(juggler->contains(tween));
    juggler->advanceTime(0.5);
    // The second run starts from the 10 that the first one left, so half way to 0 is 5.
    EXPECT_EQ(target->x(), 5);
    juggler->advanceTime(0.5);
    EXPECT_EQ(runs, 2);
    EXPECT_FALSE(juggler->contains(tween));
}

}  // namespace
}  // namespace engine::animation
