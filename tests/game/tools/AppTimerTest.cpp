/*
 * Checks the order and timing of callbacks on the shared one-second timer, and the delayed run
 * built on it. Callbacks are registered through TimerUtil, held in AppTimer's list and called from
 * front to back on each tick. Several tests change that list from inside a callback, where no
 * remaining entry may be skipped or called twice.
 */
#include "game/tools/AppTimer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/tools/DelayRun.h"
#include "game/tools/TimerFixture.h"
#include "game/tools/TimerUtil.h"
#include "platform/Trace.h"

namespace {

using game::tools::AppTimer;
using game::tools::DelayRun;
using game::tools::TimerUtil;
using platform::Function;

class AppTimerTest : public game_test::TimerFixture {
protected:
    std::vector<std::string> calls;
    Function named(const std::string& name) {
        return Function([this, name] { calls.push_back(name); });
    }
};

TEST_F(AppTimerTest, StartsOnFirstUseAndTicksEverySecond) {
    const Function f = named("f");
    ticks(3);  // no timer yet
    TimerUtil::addCallback(f);
    // 999 and then 1 pin the first tick to a full second after registration. With the two ticks
    // that follow this makes 3 calls; the earlier ticks count for nothing.
    loop().advance(999);
    EXPECT_TRUE(calls.empty());
    loop().advance(1);
    ticks(2);
    EXPECT_EQ(calls.size(), 3u);
}

TEST_F(AppTimerTest, RegisteringAgainMovesToTheEndAndRemovingUnknownDoesNothing) {
    const Function a = named("a"), b = named("b");
    TimerUtil::addCallback(a);
    TimerUtil::addCallback(b);
    TimerUtil::addCallback(a);
    ASSERT_EQ(AppTimer::getInstance().funcList().size(), 2u);
    EXPECT_EQ(AppTimer::getInstance().funcList().back(), a);
    TimerUtil::removeCallback(named("x"));
    // Adding b directly to AppTimer while it is listed changes nothing, so the order stays b, a.
    // Moving to the end happens when registering through TimerUtil.
    AppTimer::getInstance().addCallBack(b);
    ticks(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"b", "a"}));
}

// The list goes from a b c to b c when a removes itself, to b c d when b adds d, and to d c when c
// removes b and moves itself. The walk must still reach d and must not call c again.
TEST_F(AppTimerTest, ChangesDuringAPass) {
    Function a, b, c, d;
    d = named("d");
    a = Function([&] {
        calls.push_back("a");
        TimerUtil::removeCallback(a);
    });
    b = Function([&] {
        calls.push_back("b");
        TimerUtil::addCallback(d);  // appended: called in this pass
    });
    c = Function([&] {
        calls.push_back("c");
        TimerUtil::removeCallback(b);  // an entry before it
        TimerUtil::addCallback(c);     // moves itself to the end: still once a pass
    });
    for (const Function* f : {&a, &b, &c}) TimerUtil::addCallback(*f);
    ticks(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "c", "d"}));
    calls.clear();
    ticks(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"d", "c"}));
}

// Two entries vanish while the first is running, and c must still be called in the same pass.
TEST_F(AppTimerTest, RemovedBeforeTheWalkReachesItIsNotCalled) {
    Function a, b = named("b");
    a = Function([&] {
        calls.push_back("a");
        TimerUtil::removeCallback(b);
        TimerUtil::removeCallback(a);
    });
    TimerUtil::addCallback(a);
    TimerUtil::addCallback(b);
    TimerUtil::addCallback(named("c"));
    ticks(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "c"}));
}

TEST_F(AppTimerTest, DelayedRuns) {
    platform::TraceCapture trace;
    struct Case {
        int time, firesOnTick;
    };
    // The run fires on the tick after its count is used up: 0 fires on tick 1 and 20 on tick 21.
    // Going on to 30 shows that it fires once.
    for (const Case& c : {Case{0, 1}, Case{20, 21}}) {
        int fired = 0, tick = 0, firedOn = 0;
        DelayRun::run(Function([&] { firedOn = tick, ++fired; }), c.time, 1000);
        for (tick = 1; tick <= 30; ++tick) ticks(1);
        EXPECT_EQ(fired, 1) << c.time;
        EXPECT_EQ(firedOn, c.firesOnTick) << c.time;
    }
}

TEST_F(AppTimerTest, DelayedRunRemovedOrReplaced) {
    platform::TraceCapture trace;
    int f = 0, g = 0;
    DelayRun::run(Function([&] { ++f; }), 20, 1000);
    // One tick short of firing, so the removal below is what keeps f at 0.
    ticks(20);
    EXPECT_TRUE(trace.contains("20"));
    DelayRun::removeRun();
    ticks(10);
    EXPECT_EQ(f, 0);

    DelayRun::run(Function([&] { ++f; }), 20, 1000);
    ticks(5);
    // Replaces the pending f and starts a new count: g is still waiting after 20 ticks and fires
    // on the 21st.
    DelayRun::run(Function([&] { ++g; }), 20, 1000);
    ticks(20);
    EXPECT_EQ(g, 0);
    ticks(1);
    EXPECT_EQ(g, 1);
    ticks(5);
    EXPECT_EQ(f, 0);
    EXPECT_EQ(g, 1);
    // A finished run takes its callback off the timer.
    EXPECT_TRUE(AppTimer::getInstance().funcList().empty());
}

}  // namespace
