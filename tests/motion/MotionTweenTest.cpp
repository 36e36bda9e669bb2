/*
 * Checks how tweens move the properties of a target over time, and how they start, call back,
 * overwrite each other, get killed and run again. A test usually makes a Box, starts tweens on it
 * and moves the fixture's manual clock with at() or runFrames(); as a frame lasts 50 ms, values
 * can be compared at exact times. Tweens are registered by target in a list shared by the whole
 * class, which the tests read through tweensOf() and the fixture resets around each test. Where no
 * ease is given the default one applies, so halfway in time a tween has covered 75 percent of its
 * way, against 50 with Linear::easeNone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "motion/MotionFixture.h"
#include "motion/MotionTween.h"
#include "motion/easing/Back.h"
#include "motion/easing/Linear.h"
#include "platform/Array.h"
#include "platform/Convert.h"
#include "platform/Error.h"

using motion::MotionTween;
using motion::core::Vars;
using motion::easing::Back;
using motion::easing::Linear;
using motion_test::Box;
using platform::make;
using platform::Ref;
using platform::Value;

namespace {

class MotionTweenTest : public motion_test::MotionFixture {};

// A platform::Object, so that Function::bind can tie hit() to it. Two such bindings made apart
// count as the same callback, which killDelayedCallsTo relies on.
struct Counter : platform::Object {
    int calls = 0;
    void hit() { ++calls; }
};

}  // namespace

TEST_F(MotionTweenTest, ToMovesThroughTheDefaultEaseAndStopsAtTheEnd) {
    auto box = make<Box>();
    auto tween = MotionTween::to(box, 1, Vars::of({{"x", 100}}));
    // Creating the tween writes nothing yet; the first value comes with the next frame.
    EXPECT_EQ(box->x(), 0);
    at(500);
    EXPECT_DOUBLE_EQ(box->x(), 75);  // 1 - (1 - 0.5)^2
    at(1000);
    EXPECT_EQ(box->x(), 100);
    EXPECT_TRUE(tween->gc);
    EXPECT_TRUE(tween->cachedOrphan);
    // Box counts its setX calls. An unchanged count later shows that the finished tween is no
    // longer rendered at all, which the value alone could not tell.
    int writes = box->writes;
    at(1500);
    EXPECT_EQ(box->x(), 100);
    EXPECT_EQ(box->writes, writes);
}

TEST_F(MotionTweenTest, EndValuesAreAbsoluteForNumbersAndRelativeForStrings) {
    struct Case {
        Value end;
        double expected;
    } cases[] = {{Value(100), 100}, {Value("100"), 120}, {Value("-50"), -30}, {Value(true), 21}};
    // The start is 20 each time. The number 100 is the end itself, "100" gives 20 + 100 = 120,
    // "-50" gives 20 - 50 = -30, and true is added as 1, giving 21.
    for (const Case& c : cases) {
        auto box = make<Box>();
        box->setX(20);
        MotionTween::to(box, 1, Vars::of({{"x", c.end}}));
        // The clock is not set back between cases, so the end time is counted from now.
        at(loop().now() + 1000);
        EXPECT_EQ(box->x(), c.expected) << platform::toString(c.end);
    }
}

TEST_F(MotionTweenTest, PropertiesGoThroughTheTargetsTable) {
    auto box = make<Box>();
    auto tween = MotionTween::to(
        box, 1,
        Vars::of(
            {{"label", 15}, {"width", 50}, {"nothing", 3}, {"x", 10}, {"ease", Linear::easeNone}}));
    at(500);
    // The label starts as "5" and the number 15 is an absolute end, so halfway it is 5 + 0.5 * 10
    // = 10.
    EXPECT_EQ(box->label(), "10");  // a text property reads and writes as a number
    EXPECT_EQ(box->width(), 10);    // read-only: left alone
    EXPECT_EQ(box->x(), 5);
    // label, width, nothing and x each get an entry, even the two that cannot be written; ease is
    // a reserved name and gets none.
    EXPECT_EQ(tween->propTweenLookup.size(), 4u);
}

TEST_F(MotionTweenTest, ReservedNamesAreNeverTweened) {
    auto box = make<Box>();
    auto tween = MotionTween::to(box, 1,
                                 Vars::of({{"repeat", 2},
                                           {"yoyo", true},
                                           {"x", 100},
                                           {"onRepeatListener", 1},
                                           {"orientToBezier", true}}));
    // One frame has to pass so that the tween starts and fills its lookup.
    at(50);
    ASSERT_EQ(tween->propTweenLookup.size(), 1u);
    EXPECT_EQ(tween->propTweenLookup[0].first, "x");
    EXPECT_TRUE(MotionTween::isReserved("startAt"));
    EXPECT_FALSE(MotionTween::isReserved("isGSVars"));
}

TEST_F(MotionTweenTest, WritesGoFromTheLastPropertyToTheFirst) {
    struct Logged : Box {
        std::vector<double> xAtYWrite;
        const platform::PropertyTable* properties() const override {
            static const platform::PropertyTable table = [] {
                // Copies the table of Box and replaces only "y". That table is static, so it
                // outlives the temporary Box it is asked from.
                platform::PropertyTable t(Box().properties());
                t.add<Logged>("y", &Logged::y, &Logged::logY);
                return t;
            }();
            return &table;
        }
        // Notes x at the moment y is written, which tells whether x was written earlier in the
        // same render.
        void logY(double v) {
            xAtYWrite.push_back(x());
            setY(v);
        }
    };
    auto box = make<Logged>();
    // x is listed last and so is written first: when y gets its value in the first frame, x is
    // already above 0. In the other order the log would hold 0.
    MotionTween::to(box, 1, Vars::of({{"y", 1}, {"x", 1}}));
    loop().runFrames(1);
    ASSERT_EQ(box->xAtYWrite.size(), 1u);
    EXPECT_GT(box->xAtYWrite[0], 0);
}

TEST_F(MotionTweenTest, CallbacksComeInTheirOrderWithinARender) {
    auto box = make<Box>();
    std::vector<std::string> log;
    auto x = [&] { return platform::numberToString(box->x()); };
    // A tenth of a second is two frames, at 50 and 100 ms. onStart still sees x at 0 because it
    // runs before the first write, while onUpdate and onComplete run after theirs.
    MotionTween::to(box, 0.1,
                    Vars::of({{"x", 100},
                              {"ease", Linear::easeNone},
                              {"onInit", [&] { log.push_back("init"); }},
                              {"onStart", [&] { log.push_back("start " + x()); }},
                              {"onUpdate", [&] { log.push_back("update " + x()); }},
                              {"onComplete", [&] { log.push_back("complete " + x()); }}}));
    // Two frames more than the tween needs, so a callback that came again after the end would show
    // in the log.
    at(200);
    EXPECT_EQ(log, (std::vector<std::string>{"init", "start 0", "update 50", "update 100",
                                             "complete 100"}));
}

TEST_F(MotionTweenTest, CallbacksGetTheirParameters) {
    auto box = make<Box>();
    std::vector<std::string> got;
    auto record = [&](Value a, Value b) {
        got.push_back(platform::toString(a) + "," + platform::toString(b));
    };
    MotionTween::to(
        box, 0.1,
        Vars::of({{"x", 1},
                  {"onStart", record},
                  {"onStartParams", platform::arrayValue({Value(1)})},
                  {"onComplete", record},
                  {"onCompleteParams", platform::arrayValue({Value("a"), Value(2), Value(3)})}}));
    at(100);
    // The callback takes two values. onStart was given one, so the second arrives as null;
    // onComplete was given three, and the third is dropped.
    EXPECT_EQ(got, (std::vector<std::string>{"1,null", "a,2"}));
}

TEST_F(MotionTweenTest, FromJumpsToTheGivenValuesAndComesBack) {
    auto box = make<Box>();
    auto vars = Vars::of({{"alpha", 0}});
    MotionTween::from(box, 1, vars);
    EXPECT_EQ(box->alpha(), 0);
    // from() sets these two flags in the caller's own Vars object, so the object has changed after
    // the call.
    EXPECT_TRUE(vars->truthy("runBackwards"));
    EXPECT_TRUE(vars->truthy("immediateRender"));
    at(500);
    // The way back from 0 to 1 uses the default ease, so half the time gives 0.75.
    EXPECT_DOUBLE_EQ(box->alpha(), 0.75);
    at(1000);
    EXPECT_EQ(box->alpha(), 1);

    // An explicit immediateRender false waits for the first frame.
    auto late = make<Box>();
    MotionTween::from(late, 1, Vars::of({{"alpha", 0}, {"immediateRender", false}}));
    EXPECT_EQ(late->alpha(), 1);
    at(1050);
    // This tween began at 1000 ms, so one frame is a twentieth of its way: 1 - 0.95^2 = 0.0975,
    // just under the limit.
    EXPECT_LT(late->alpha(), 0.1);
}

TEST_F(MotionTweenTest, DelayedTweenReadsItsStartWhenTheDelayHasPassed) {
    auto box = make<Box>();
    int starts = 0;
    MotionTween::to(box, 1, Vars::of({{"x", 100}, {"delay", 0.5}, {"onStart", [&] { ++starts; }}}));
    at(250);
    // Moved during the delay, so the tween must start from 50 and not from the 0 it had when the
    // tween was made.
    box->setX(50);
    at(500);
    EXPECT_EQ(box->x(), 50);
    // Exactly at the end of the delay the tween has not started yet; its first render comes with a
    // later frame.
    EXPECT_EQ(starts, 0);
    at(1000);
    EXPECT_DOUBLE_EQ(box->x(), 87.5);  // 50 + 0.75 * 50
    EXPECT_EQ(starts, 1);
    at(1500);
    EXPECT_EQ(box->x(), 100);
    EXPECT_EQ(starts, 1);
}

TEST_F(MotionTweenTest, ASecondTweenOfTheTargetOverwritesTheFirst) {
    auto box = make<Box>();
    auto first = MotionTween::to(box, 1, Vars::of({{"x", 100}}));
    auto second = MotionTween::to(box, 1, Vars::of({{"y", 100}}));
    // By default a new tween of the same target kills the older one, even when the two move
    // different properties. That happens before the first frame here, so x stays at 0.
    EXPECT_TRUE(first->gc);
    ASSERT_TRUE(tweensOf(box));
    EXPECT_EQ(*tweensOf(box), (std::vector<Ref<MotionTween>>{second}));
    at(1000);
    EXPECT_EQ(box->x(), 0);
    EXPECT_EQ(box->y(), 100);

    // With overwrite 0 (and with null, which counts as 0) both run.
    auto other = make<Box>();
    MotionTween::to(other, 1, Vars::of({{"x", 100}}));
    MotionTween::to(other, 1, Vars::of({{"y", 100}, {"overwrite", 0}}));
    MotionTween::to(other, 1, Vars::of({{"alpha", 0}, {"overwrite", nullptr}}));
    EXPECT_EQ(tweensOf(other)->size(), 3u);
    at(2000);
    EXPECT_EQ(other->x(), 100);
    EXPECT_EQ(other->y(), 100);
    EXPECT_EQ(other->alpha(), 0);
}

TEST_F(MotionTweenTest, OverwriteValuesOutsideZeroAndOneMeanTheDefaultMode) {
    auto box = make<Box>();
    // A default-constructed Value selects the default mode, unlike the nullptr used above, which
    // counts as 0.
    for (Value mode : {Value(2), Value(-1), Value(), Value("x")}) {
        // Made without an overwrite value, this also kills the tween left on the box by the
        // previous round, so the rounds don't disturb each other.
        auto first = MotionTween::to(box, 1, Vars::of({{"x", 1}}));
        MotionTween::to(box, 1, Vars::of({{"y", 1}, {"overwrite", mode}}));
        EXPECT_TRUE(first->gc) << platform::toString(mode);
    }
}

TEST_F(MotionTweenTest, KillTweensOfStopsAtOnce) {
    auto box = make<Box>();
    int completed = 0;
    auto tween =
        MotionTween::to(box, 1, Vars::of({{"x", 100}, {"onComplete", [&] { ++completed; }}}));
    at(250);
    // Any later render would change this value, as the tween is only a quarter of the way through
    // its time.
    double x = box->x();
    EXPECT_GT(x, 0);
    MotionTween::killTweensOf(box);
    EXPECT_TRUE(tween->gc);
    EXPECT_EQ(tweensOf(box), nullptr);
    at(1500);
    EXPECT_EQ(box->x(), x);
    EXPECT_EQ(completed, 0);
}

TEST_F(MotionTweenTest, KillTweensOfWithCompleteJumpsToTheEndFirst) {
    auto box = make<Box>();
    std::vector<std::string> log;
    MotionTween::to(box, 1,
                    Vars::of({{"x", 100}, {"onComplete", [&] { log.push_back("x done"); }}}));
    // overwrite 0 keeps the first tween alive beside this one. With its delay of one second, this
    // tween is still waiting when the kill comes at 250 ms.
    MotionTween::to(
        box, 2, Vars::of({{"y", 50}, {"delay", 1}, {"overwrite", 0}, {"onComplete", [&] {
                                                                          log.push_back("y done");
                                                                      }}}));
    at(250);
    MotionTween::killTweensOf(box, true);
    EXPECT_EQ(box->x(), 100);
    EXPECT_EQ(box->y(), 50);  // not even started: its start is read now
    // The registry is walked from the last tween to the first.
    EXPECT_EQ(log, (std::vector<std::string>{"y done", "x done"}));
    EXPECT_EQ(tweensOf(box), nullptr);
    at(3000);
    // The tweens completed by the kill do not run again, so no callback comes twice.
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(MotionTweenTest, KillTweensOfNamedPropertiesStopsOnlyThose) {
    auto box = make<Box>();
    auto both = MotionTween::to(box, 1, Vars::of({{"x", 100}, {"y", 100}}));
    auto onlyX = MotionTween::to(box, 1, Vars::of({{"x", 10}, {"overwrite", 0}}));
    auto notYetStarted =
        MotionTween::to(box, 1, Vars::of({{"x", 10}, {"overwrite", 0}, {"delay", 1}}));
    at(250);
    double x = box->x();
    // Only the names in the Vars matter here. The first tween loses x but goes on with y, and the
    // second has nothing left and ends.
    MotionTween::killTweensOf(box, false, Vars::of({{"x", true}}));
    EXPECT_FALSE(both->gc);
    EXPECT_TRUE(onlyX->gc);
    // Not started: it keeps running and drops x when it starts, then has nothing left.
    EXPECT_FALSE(notYetStarted->gc);
    ASSERT_TRUE(tweensOf(box));
    // A tween that has ended stays in the list until the next clean-up, so the count is still
    // three.
    EXPECT_EQ(tweensOf(box)->size(), 3u);
    // The first frame after the delay of one second: the waiting tween starts here, finds x killed
    // and ends.
    at(1050);
    EXPECT_TRUE(notYetStarted->gc);
    at(2500);
    EXPECT_EQ(box->x(), x);
    EXPECT_EQ(box->y(), 100);
}

TEST_F(MotionTweenTest, FramesTweenAdvancesOneStepAFrame) {
    auto box = make<Box>();
    MotionTween::to(box, 4,
                    Vars::of({{"x", 100}, {"useFrames", true}, {"ease", Linear::easeNone}}));
    std::vector<double> xs;
    for (int i = 0; i < 5; ++i) {
        loop().runFrames(1);
        xs.push_back(box->x());
    }
    // Four frames for 100 make 25 a frame. The fifth frame finds the tween finished and leaves x
    // at 100.
    EXPECT_EQ(xs, (std::vector<double>{25, 50, 75, 100, 100}));
    EXPECT_EQ(MotionTween::rootFrame(), 5);
}

TEST_F(MotionTweenTest, SecondsTweensRenderBeforeFramesTweensInAFrame) {
    auto box = make<Box>();
    std::vector<std::string> log;
    MotionTween::to(
        box, 2,
        Vars::of({{"y", 1}, {"useFrames", true}, {"onUpdate", [&] { log.push_back("frames"); }}}));
    MotionTween::to(
        box, 2,
        Vars::of({{"x", 1}, {"overwrite", 0}, {"onUpdate", [&] { log.push_back("seconds"); }}}));
    loop().runFrames(1);
    // The frames tween was made first yet comes second: the kind of timeline decides, not the
    // order of creation.
    EXPECT_EQ(log, (std::vector<std::string>{"seconds", "frames"}));
}

TEST_F(MotionTweenTest, DelayedCallRunsOnceAfterItsDelay) {
    std::vector<std::string> got;
    MotionTween::delayedCall(1, [&](std::string s) { got.push_back(s); }, {Value("hi")});
    // The last frame before the delay is over; the call comes with the next one, at exactly 1000
    // ms.
    at(950);
    EXPECT_TRUE(got.empty());
    at(1000);
    EXPECT_EQ(got, (std::vector<std::string>{"hi"}));
    at(3000);
    EXPECT_EQ(got.size(), 1u);
}

TEST_F(MotionTweenTest, DelayedCallInFrames) {
    int calls = 0;
    // No parameters, and the last argument makes the delay count frames instead of seconds.
    MotionTween::delayedCall(
        3, [&] { ++calls; }, {}, true);
    loop().runFrames(2);
    EXPECT_EQ(calls, 0);
    loop().runFrames(1);
    EXPECT_EQ(calls, 1);
}

TEST_F(MotionTweenTest, KillDelayedCallsToFindsTheCallbackByIdentity) {
    auto counter = make<Counter>();
    MotionTween::delayedCall(1, platform::Function::bind(counter, &Counter::hit));
    MotionTween::delayedCall(2, platform::Function::bind(counter, &Counter::hit));
    // It uses the same counter but is another callback, so it must survive the kill. Adding 100
    // instead of 1 shows which calls ran: exactly 100 means this one alone.
    platform::Function other = [&] { counter->calls += 100; };
    MotionTween::delayedCall(1, other);
    MotionTween::killDelayedCallsTo(platform::Function::bind(counter, &Counter::hit));
    at(3000);
    EXPECT_EQ(counter->calls, 100);
}

TEST_F(MotionTweenTest, ZeroDurationTweenEndsAtOnceOrWhenItsDelayHasPassed) {
    auto box = make<Box>();
    std::vector<std::string> log;
    auto callbacks = [&](double x, double delay) {
        return Vars::of({{"x", x},
                         {"delay", delay},
                         {"overwrite", 0},
                         {"onStart", [&] { log.push_back("start"); }},
                         {"onComplete", [&] { log.push_back("complete"); }}});
    };
    // Without a duration and a delay everything happens inside to(): the value is set and both
    // callbacks have run before it returns.
    MotionTween::to(box, 0, callbacks(100, 0));
    EXPECT_EQ(box->x(), 100);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "complete"}));

    log.clear();
    MotionTween::to(box, 0, callbacks(200, 0.5));
    at(450);
    EXPECT_TRUE(log.empty());
    // The tween fires on the very frame in which its delay ends, where one with a duration would
    // not have started yet.
    at(500);
    EXPECT_EQ(box->x(), 200);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "complete"}));
}

TEST_F(MotionTweenTest, FinishedTweensLeaveTheRegistryEverySixtiethFrame) {
    auto box = make<Box>();
    auto tween = MotionTween::to(box, 0.1, Vars::of({{"x", 1}}));
    // The tween is over after two frames and marked as such, but its entry stays until the frame
    // count reaches 60. The fixture's reset makes that count begin at 0.
    loop().runFrames(59);
    EXPECT_TRUE(tween->gc);
    EXPECT_TRUE(tweensOf(box));
    loop().runFrames(1);
    EXPECT_EQ(tweensOf(box), nullptr);
}

TEST_F(MotionTweenTest, ANullTargetIsRefused) {
    try {
        MotionTween::to(nullptr, 1, Vars::of({{"x", 1}}));
        FAIL() << "no error";
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.message(), "Cannot tween a null object.");
    }
    // The target is refused before anything is registered, so a failed call leaves no entry
    // behind.
    EXPECT_TRUE(MotionTween::masterList().empty());
    EXPECT_THROW(MotionTween::delayedCall(1, nullptr), platform::Error);
}

TEST_F(MotionTweenTest, ATweenKilledByACallbackIsSkippedAndTheWalkGoesOn) {
    auto a = make<Box>(), b = make<Box>(), c = make<Box>();
    // The callback below holds this by reference and it is filled only afterwards. That works
    // because onUpdate does not run before the first frame.
    Ref<MotionTween> second;
    MotionTween::to(a, 1, Vars::of({{"x", 100}, {"onUpdate", [&] { second->kill(); }}}));
    second = MotionTween::to(b, 1, Vars::of({{"x", 100}}));
    MotionTween::to(c, 1, Vars::of({{"x", 100}}));
    at(500);
    EXPECT_GT(a->x(), 0);
    // The first tween is rendered before the second, so the kill comes in the first frame, before
    // b was ever written. The third tween still gets its turn. The later frames call kill() again
    // on a tween already killed.
    EXPECT_EQ(b->x(), 0);
    EXPECT_GT(c->x(), 0);
    second = nullptr;
}

TEST_F(MotionTweenTest, ACallbackThatThrowsDuringTheFirstRenderLeavesAWholeTween) {
    auto box = make<Box>();
    // With no duration the completion runs inside to(), so the error comes out of that call. By
    // then x has been written and the tween registered.
    EXPECT_THROW(
        MotionTween::to(
            box, 0, Vars::of({{"x", 5}, {"onComplete", [] { throw platform::Error("boom"); }}})),
        platform::Error);
    EXPECT_EQ(box->x(), 5);
    ASSERT_TRUE(tweensOf(box));
    // The target can still be tweened after the error: the new tween overwrites the old one and
    // runs its full second.
    MotionTween::to(box, 1, Vars::of({{"x", 10}}));
    at(1000);
    EXPECT_EQ(box->x(), 10);
}

TEST_F(MotionTweenTest, EaseChoices) {
    struct Case {
        Vars::Entry ease;
        Vars::Entry params;
        // The expected x halfway in time, on the way from 0 to 100. The squared ease, for example,
        // gives 0.5^2 * 100 = 25, and the cubic one 0.5^3 * 100 = 12.5.
        double x;
    } cases[] = {
        {{"ease", Linear::easeNone}, {"easeParams", nullptr}, 50},
        {{"ease", Back::easeInOut}, {"easeParams", nullptr}, 50},
        {{"ease", Back::easeIn}, {"easeParams", nullptr}, 100 * Back::easeIn(0.5, 0, 1, 1)},
        // Overshoot 0: a plain cubic.
        {{"ease", Back::easeIn}, {"easeParams", platform::arrayValue({Value(0)})}, 12.5},
        // Any callable that answers a number: a capturing lambda, a std::function.
        {{"ease", [power = 2.0](double t, double b, double c,
                                double d) { return b + c * std::pow(t / d, power); }},
         {"easeParams", nullptr},
         25},
        {{"ease", std::function<double(double, double, double, double)>(Linear::easeNone)},
         {"easeParams", nullptr},
         50},
    };
    for (const Case& c : cases) {
        auto box = make<Box>();
        auto vars = make<Vars>();
        vars->set("x", 100);
        vars->set(c.ease.pair.first, c.ease.pair.second);
        // A null easeParams is set all the same, so these cases also show that null works like
        // having no parameters.
        vars->set(c.params.pair.first, c.params.pair.second);
        MotionTween::to(box, 1, vars);
        at(loop().now() + 500);
        EXPECT_DOUBLE_EQ(box->x(), c.x);
        at(loop().now() + 500);
        // Whatever an ease does on the way, the tween must end exactly at 100.
        EXPECT_DOUBLE_EQ(box->x(), 100);
    }
}

TEST_F(MotionTweenTest, WhatCannotEaseIsRefused) {
    auto box = make<Box>();
    const Vars::Entry refused[] = {
        {"ease", 3},
        {"ease", "easeOut"},
        {"ease", platform::Function([] {})},  // a callback answers no number
    };
    for (const Vars::Entry& ease : refused) {
        auto vars = make<Vars>();
        vars->set("x", 100);
        vars->set(ease.pair.first, ease.pair.second);
        // The ease is checked when the tween is made, so the error comes from to() itself and not
        // from a later frame.
        EXPECT_THROW(MotionTween::to(box, 1, vars), platform::TypeError)
            << platform::toString(ease.pair.second);
    }
    EXPECT_EQ(box->x(), 0);
}

TEST_F(MotionTweenTest, InvalidateTakesFreshStartValues) {
    auto box = make<Box>();
    auto tween = MotionTween::to(box, 1, Vars::of({{"x", 100}, {"ease", Linear::easeNone}}));
    at(500);
    EXPECT_EQ(box->x(), 50);
    // Start values are read again only at the next render, so the setX that follows still counts.
    // The time already passed is kept: at 750 ms x is 60 + 0.75 * 40 = 90.
    tween->invalidate();
    box->setX(60);
    at(750);
    EXPECT_EQ(box->x(), 90);  // from 60, three quarters of the way
}

TEST_F(MotionTweenTest, PlayAfterCompletionLinksAndRegistersAgain) {
    auto box = make<Box>();
    auto tween = MotionTween::to(box, 1, Vars::of({{"x", 100}}));
    at(1000);
    // Takes the finished tween out of the registry too, so restart() has to put it back there as
    // well as into the timeline.
    MotionTween::killTweensOf(box);
    EXPECT_EQ(tweensOf(box), nullptr);
    tween->restart();
    EXPECT_FALSE(tween->gc);
    ASSERT_TRUE(tweensOf(box));
    EXPECT_EQ(tweensOf(box)->size(), 1u);
    EXPECT_EQ(MotionTween::rootTimeline()->lastChild(), tween.get());
    at(1500);
    // restart() keeps the start value of the first run: 0 + 0.75 * 100 = 75. A start read again
    // would be 100, and x would not move.
    EXPECT_DOUBLE_EQ(box->x(), 75);
}
