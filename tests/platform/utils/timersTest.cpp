/*
 * Exercises the timeout and interval functions and getTimer on the loop's manual clock. Callbacks
 * run inside advance, in order of due time, so a test can schedule several, advance once and
 * compare the results. Clearing by id must also work from within a callback.
 */
#include "platform/utils/timers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/LoopFixture.h"

using namespace platform;
using namespace platform::utils;

namespace {
using TimersTest = testing_support::LoopFixture;
}  // namespace

TEST_F(TimersTest, TimeoutsFireOnceInTimeOrderWithTheirArguments) {
    std::vector<std::string> log;
    auto note = [&](std::string s, double n) { log.push_back(s + std::to_string(int(n))); };
    setTimeout(note, 300, {"c", 3});
    setTimeout(note, 100, {"a", 1});
    setTimeout(note, 200, {"b"});  // a missing argument is null, which is 0 as a number
    loop().advance(1000);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "b0", "c3"}));
}

TEST_F(TimersTest, IntervalFiresEveryDelay) {
    int ticks = 0;
    uint32_t id = setInterval([&] { ++ticks; }, 100);
    loop().advance(350);
    EXPECT_EQ(ticks, 3);
    clearInterval(id);
    loop().advance(1000);
    EXPECT_EQ(ticks, 3);
}

TEST_F(TimersTest, ClearingFromInsideACallback) {
    int ticks = 0;
    uint32_t id = 0;
    id = setInterval(
        [&] {
            // The lambda captures id by reference because its value is known only after
            // setInterval returns.
            if (++ticks == 2) clearInterval(id);
        },
        50);
    bool fired = false;
    uint32_t later = setTimeout([&] { fired = true; }, 120);
    // This runs at 110 ms and cancels the timeout due at 120, within the same advance.
    setTimeout([&] { clearTimeout(later); }, 110);
    loop().advance(500);
    EXPECT_EQ(ticks, 2);
    EXPECT_FALSE(fired);
}

TEST_F(TimersTest, AZeroIntervalRunsOnceAMillisecond) {
    int ticks = 0;
    setInterval([&] { ++ticks; }, 0);
    // A zero delay counts as one millisecond; if the interval stayed due at the same instant,
    // advance could never get past it.
    loop().advance(5);
    EXPECT_EQ(ticks, 5);
}

TEST_F(TimersTest, ACallbackToADeadObjectIsSkipped) {
    struct Target : Object {
        void hit() { ++hits; }
        int hits = 0;
    };
    auto target = make<Target>();
    auto alive = make<Target>();
    setTimeout(Function::weak(target.get(), &Target::hit), 10);
    setTimeout(Function::weak(alive.get(), &Target::hit), 10);
    // Drops the only strong reference, so the first callback has no object left to call when its
    // time comes.
    target = nullptr;
    loop().advance(10);
    EXPECT_EQ(alive->hits, 1);
}

TEST_F(TimersTest, GetTimerCountsWholeMilliseconds) {
    EXPECT_EQ(getTimer(), 0);
    loop().advance(12.7);
    EXPECT_EQ(getTimer(), 12);
    // The clock keeps the fraction: 12.7 plus 0.3 makes 13 whole milliseconds.
    loop().advance(0.3);
    EXPECT_EQ(getTimer(), 13);
}
