/*
 * Steps tweens by hand, with no juggler, and checks the values they write, the order of their
 * callbacks and their settings. Many tests use tweenX, which sends callbacks and the leaving event
 * into one log while the target collects the writes to x, so both can be compared as whole lists.
 * Steps of 0.25 and 0.5 are exact in binary, so plain equality works. A tween waits out its delay
 * in negative time, reads its start values when it begins to move, and announces its leaving
 * before onComplete.
 */
#include "engine/animation/Tween.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/TestTarget.h"
#include "engine/events/Event.h"
#include "platform/Error.h"

namespace engine::animation {
namespace {

using platform::make;
using platform::Ref;
using testing::TestTarget;

class TweenRun : public ::testing::Test {
protected:
    // A one-second linear tween of x from 0 to `end` that logs its callbacks and its leaving.
    Ref<Tween> tweenX(double end, double time = 1.0) {
        auto tween = make<Tween>(target, time);
        tween->animate("x", end);
        // Stands in for a juggler: this event is how a finished tween asks to be taken out.
        tween->addEventListener(events::Event::REMOVE_FROM_JUGGLER,
                                platform::Function([this] { log.push_back("removeFromJuggler"); }));
        tween->setOnStart([this] { log.push_back("start"); });
        tween->setOnRepeat([this] { log.push_back("repeat"); });
        tween->setOnComplete([this] { log.push_back("complete"); });
        return tween;
    }
    void steps(Tween* tween, double time, int count) {
        for (int i = 0; i < count; ++i) tween->advanceTime(time);
    }
    using Values = std::vector<double>;
    using Log = std::vector<std::string>;

    Ref<TestTarget> target = make<TestTarget>();
    std::vector<std::string> log;
};

TEST_F(TweenRun, LinearInFourQuarterSteps) {
    auto tween = tweenX(100);
    steps(tween, 0.25, 4);
    EXPECT_EQ(target->xWrites, (Values{25, 50, 75, 100}));
    EXPECT_TRUE(tween->isComplete());
    // No "repeat" is logged: with the default count the first end is also the last.
    EXPECT_EQ(log, (Log{"start", "removeFromJuggler", "complete"}));
}

TEST_F(TweenRun, OneLongStepEndsItAndTheRestIsDropped) {
    auto tween = tweenX(100);
    tween->advanceTime(1.5);
    EXPECT_EQ(target->xWrites, (Values{100}));
    EXPECT_TRUE(tween->isComplete());
    // The tween is complete, so more time brings neither a write nor a callback.
    tween->advanceTime(0.5);
    EXPECT_EQ(target->xWrites, (Values{100}));
    EXPECT_EQ(log, (Log{"start", "removeFromJuggler", "complete"}));
}

TEST_F(TweenRun, RepeatWithReverseRunsTheSecondCycleBackwards) {
    auto tween = tweenX(100);
    tween->setRepeatCount(2);
    tween->setReverse(true);
    // Two cycles of two steps need only four; the fifth finds the tween complete and writes
    // nothing.
    steps(tween, 0.5, 5);
    EXPECT_EQ(target->xWrites, (Values{50, 100, 50, 0}));
    EXPECT_EQ(log, (Log{"start", "repeat", "removeFromJuggler", "complete"}));
}

TEST_F(TweenRun, EndlessNeverLeaves) {
    auto tween = tweenX(100);
    tween->setRepeatCount(0);
    // Twenty half-second steps make ten cycles, and each end is reported as a repeat because none
    // is the last.
    steps(tween, 0.5, 20);
    EXPECT_FALSE(tween->isComplete());
    EXPECT_EQ(std::count(log.begin(), log.end(), "removeFromJuggler"), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "repeat"), 10);
}

TEST_F(TweenRun, RepeatDelayHoldsTheEndValue) {
    auto tween = tweenX(100);
    tween->setRepeatCount(2);
    tween->setRepeatDelay(0.5);
    // Four steps fill the first cycle, the next two use up the pause of 0.5 without a write, and
    // the seventh writes 25 for the second cycle.
    steps(tween, 0.25, 7);
    EXPECT_EQ(target->xWrites, (Values{25, 50, 75, 100, 25}));
}

TEST_F(TweenRun, AStepSpanningCyclesCarriesIntoTheNext) {
    auto tween = tweenX(100);
    tween->setRepeatCount(3);
    // The step is cut at the cycle ends: one second writes 100, the next writes 100 again, and the
    // remaining 0.5 writes 50. The third cycle is still open, so nothing reports completion.
    tween->advanceTime(2.5);
    EXPECT_EQ(target->xWrites, (Values{100, 100, 50}));
    EXPECT_EQ(log, (Log{"start", "repeat", "repeat"}));
}

TEST_F(TweenRun, DelayReadsStartValuesWhenItEnds) {
    auto tween = tweenX(100);
    tween->setDelay(1.0);
    EXPECT_DOUBLE_EQ(tween->currentTime(), -1.0);
    tween->advanceTime(0.5);
    // Moved during the delay. The tween then runs from 60 to 100 and stands at 80 half way; a
    // start value read at creation would give 50.
    target->setX(60);
    tween->advanceTime(0.5);
    // The delay ends exactly here with no time left over, so onStart has not run yet.
    EXPECT_EQ(log, Log{});
    tween->advanceTime(0.5);
    EXPECT_DOUBLE_EQ(target->x(), 80);
    EXPECT_EQ(log, (Log{"start"}));
}

TEST_F(TweenRun, RoundToIntRoundsHalvesUp) {
    auto tween = make<Tween>(target, 1.0);
    tween->animate("x", 5);
    tween->animate("y", -5);
    tween->setRoundToInt(true);
    // The raw values are 2.5 and -2.5. Halves go towards plus infinity, giving 3 and -2, where
    // rounding away from zero would give -3.
    tween->advanceTime(0.5);
    EXPECT_EQ(target->x(), 3);
    EXPECT_EQ(target->y(), -2);
}

TEST_F(TweenRun, AStepOfZeroDoesNothing) {
    auto tween = tweenX(100);
    int updates = 0;
    tween->setOnUpdate([&] { ++updates; });
    // Not even onStart runs, so a zero step does not count as the beginning.
    tween->advanceTime(0);
    EXPECT_EQ(updates, 0);
    EXPECT_TRUE(target->xWrites.empty());
    EXPECT_EQ(log, Log{});
}

TEST_F(TweenRun, ZeroTimeLastsATenThousandthOfASecond) {
    auto tween = tweenX(100, 0);
    EXPECT_DOUBLE_EQ(tween->totalTime(), 0.0001);
    tween->advanceTime(0.0001);
    EXPECT_TRUE(tween->isComplete());
    EXPECT_EQ(target->x(), 100);
}

TEST_F(TweenRun, CallbacksReceiveTheirArguments) {
    auto tween = make<Tween>(target, 1.0);
    std::vector<std::string> seen;
    // The 0.5 printed here comes from the argument list set below and not from the tween, whose
    // own progress happens to be the same.
    tween->setOnUpdate([&](double progress, std::string tag) {
        seen.push_back(tag + platform::numberToString(progress));
    });
    tween->setOnUpdateArgs({0.5, "at "});
    tween->advanceTime(0.5);
    EXPECT_EQ(seen, (std::vector<std::string>{"at 0.5"}));
}

TEST_F(TweenRun, TransitionShapesProgressAndBackwardsCyclesMirrorIt) {
    auto tween = tweenX(100);
    tween->setTransition(Transitions::EASE_IN);
    tween->setRepeatCount(2);
    tween->setReverse(true);
    tween->advanceTime(0.5);
    // The curve is a cube, so half the time gives 0.5 * 0.5 * 0.5 = 0.125.
    EXPECT_DOUBLE_EQ(tween->progress(), 0.125);
    tween->advanceTime(0.5);
    tween->advanceTime(0.25);
    // A quarter into the backward cycle the ratio is 1 - 0.25 = 0.75, which goes through the same
    // curve. The way back therefore retraces the way there.
    EXPECT_DOUBLE_EQ(tween->progress(), 0.75 * 0.75 * 0.75);
    EXPECT_DOUBLE_EQ(target->x(), 100 * 0.75 * 0.75 * 0.75);
}

TEST_F(TweenRun, CustomTransitionFunction) {
    auto tween = make<Tween>(target, 1.0, [](double r) { return r * r; });
    EXPECT_EQ(tween->transition(), "custom");
    tween->animate("x", 100);
    tween->advanceTime(0.5);
    EXPECT_DOUBLE_EQ(target->x(), 25);
    // Choosing by name replaces both the custom function and the name "custom".
    tween->setTransition(Transitions::EASE_OUT);
    EXPECT_EQ(tween->transition(), "easeOut");
}

TEST_F(TweenRun, ResetStartsOverButKeepsTheNextTween) {
    auto tween = tweenX(100);
    auto next = make<Tween>(target, 1.0);
    tween->setNextTween(next);
    tween->setDelay(0.5);
    // These 1.5 seconds cover the delay of 0.5 and the whole run, so reset acts on a finished
    // tween.
    steps(tween, 0.5, 3);
    tween->reset(target, 2.0, Transitions::EASE_IN);
    EXPECT_EQ(tween->currentTime(), 0);
    EXPECT_EQ(tween->totalTime(), 2.0);
    EXPECT_EQ(tween->delay(), 0);
    EXPECT_FALSE(tween->onComplete());
    // The next tween is the one setting that has to be cleared separately, as reset leaves it
    // alone.
    EXPECT_EQ(tween->nextTween(), next.get());
    // The animated properties are gone too, so asking for the old end value throws.
    EXPECT_THROW(tween->getEndValue("x"), platform::ArgumentError);
}

TEST_F(TweenRun, ShortcutsAnimateTheirProperties) {
    auto tween = make<Tween>(target, 1.0);
    tween->scaleTo(2);
    tween->moveTo(10, 20);
    tween->fadeTo(0);
    // The shortcuts add up on one tween, scaleTo setting both axes, and a single full step brings
    // all five properties to their ends.
    tween->advanceTime(1.0);
    EXPECT_EQ(target->scaleX(), 2);
    EXPECT_EQ(target->scaleY(), 2);
    EXPECT_EQ(target->x(), 10);
    EXPECT_EQ(target->y(), 20);
    EXPECT_EQ(target->alpha(), 0);
    EXPECT_EQ(tween->getEndValue("y"), 20);
}

TEST_F(TweenRun, RefusesWhatItCannotDo) {
    auto tween = make<Tween>(target, 1.0);
    struct Case {
        std::function<void()> action;
        std::string message;
    };
    const Case cases[] = {
        {[&] { tween->setTransition("wobble"); }, "Invalid transiton: wobble"},
        {[&] { tween->getEndValue("x"); }, "The property 'x' is not animated"},
        {[&] { tween->animate("z", 1); }, "Invalid property: z"},
        {[&] { tween->animate("area", 1); }, "Invalid property: area"},
        {[&] { make<Tween>(target, 1.0, "wobble"); }, "Invalid transiton: wobble"},
    };
    for (const Case& c : cases) {
        try {
            c.action();
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << "no error for " << c.message;
        } catch (const platform::ArgumentError& e) {
            EXPECT_EQ(e.message(), c.message);
        }
    }
    // The refused "wobble" has left the earlier transition in place.
    EXPECT_EQ(tween->transition(), "linear");
}

TEST_F(TweenRun, WithoutATargetAnimatesNothing) {
    auto tween = make<Tween>(nullptr, 1.0);
    // With no target there is no property to look up, so the name is accepted without an error and
    // the tween merely runs out its time.
    tween->animate("x", 1);
    tween->advanceTime(1.0);
    EXPECT_TRUE(tween->isComplete());
}

TEST(TweenPool, HandsBackPooledTweensCleared) {
    auto target = make<TestTarget>();
    auto tween = Tween::fromPool(target, 1.0);
    tween->animate("x", 100);
    tween->setNextTween(make<Tween>(target, 1.0));
    tween->setOnComplete([] {});
    Tween::toPool(tween);
    // Returned twice on purpose: the pool must keep one entry, or two later requests would share
    // the same tween.
    Tween::toPool(tween);
    EXPECT_EQ(tween->target(), nullptr);
    EXPECT_FALSE(tween->onComplete());
    // Pooling clears the target and callbacks but keeps the next tween; it is gone only after
    // fromPool hands the object out again.
    EXPECT_NE(tween->nextTween(), nullptr);

    auto again = Tween::fromPool(target, 2.0, Transitions::EASE_OUT);
    EXPECT_EQ(again.get(), tween.get());
    EXPECT_EQ(again->nextTween(), nullptr);
    EXPECT_EQ(again->transition(), "easeOut");
    EXPECT_NE(Tween::fromPool(target, 1.0).get(), tween.get()) << "pooled twice";
}

}  // namespace
}  // namespace engine::animation
