/*
 * Drives Timer on the loop's manual clock, so every tick falls at an exact time without real
 * waiting. A test creates a timer, starts it and advances the loop; the listeners run inside
 * advance. The tests cover counting, stopping, changes made while running, and how long a running
 * timer is kept alive.
 */
#include "platform/utils/Timer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/LoopFixture.h"

using namespace platform;
using platform::events::Event;
using platform::utils::Timer;
using platform::utils::TimerEvent;

namespace {

class TimerTest : public testing_support::LoopFixture {
protected:
    void listen(Timer& t) {
        // Each entry is the event type, the count and the loop time in whole milliseconds, such as
        // "timer2@200" for the second tick.
        auto record = [this](Event* e) {
            auto* timer = dynamic_cast<Timer*>(e->target());
            log.push_back(e->type() + std::to_string(timer->currentCount()) + "@" +
                          std::to_string(int(loop().now())));
        };
        t.addEventListener(TimerEvent::TIMER, record);
        t.addEventListener(TimerEvent::TIMER_COMPLETE, record);
    }
    std::vector<std::string> log;
};

}  // namespace

TEST_F(TimerTest, RepeatsItsCountThenCompletes) {
    auto t = make<Timer>(100, 3);
    listen(*t);
    t->start();
    EXPECT_TRUE(t->running());
    loop().advance(1000);
    // The completion event follows the last tick at the same time and does not wait for another
    // delay.
    EXPECT_EQ(log, (std::vector<std::string>{"timer1@100", "timer2@200", "timer3@300",
                                             "timerComplete3@300"}));
    EXPECT_FALSE(t->running());
    EXPECT_EQ(t->currentCount(), 3);
}

TEST_F(TimerTest, StopKeepsTheCountAndResetClearsIt) {
    auto t = make<Timer>(100, 3);
    listen(*t);
    t->start();
    loop().advance(250);
    t->stop();
    loop().advance(1000);
    EXPECT_EQ(t->currentCount(), 2);
    t->start();
    // Two ticks were counted before the stop, so this third one reaches the repeat count and the
    // timer stops by itself.
    loop().advance(100);
    EXPECT_EQ(t->currentCount(), 3);
    EXPECT_FALSE(t->running());
    t->reset();
    EXPECT_EQ(t->currentCount(), 0);
    t->start();
    loop().advance(300);
    EXPECT_EQ(t->currentCount(), 3);
}

TEST_F(TimerTest, RepeatCountZeroRunsForever) {
    auto t = make<Timer>(10);
    t->start();
    loop().advance(1000);
    EXPECT_EQ(t->currentCount(), 100);
    EXPECT_TRUE(t->running());
    t->stop();
}

TEST_F(TimerTest, StopFromItsOwnListener) {
    auto t = make<Timer>(10);
    t->addEventListener(TimerEvent::TIMER, [&](Event*) {
        if (t->currentCount() == 2) t->stop();
    });
    t->start();
    loop().advance(100);
    EXPECT_EQ(t->currentCount(), 2);
}

TEST_F(TimerTest, LoweringTheRepeatCountBelowTheCountStops) {
    auto t = make<Timer>(10, 0);
    t->start();
    loop().advance(50);
    // Five ticks have passed by 50 ms, already more than the new limit of 3.
    t->setRepeatCount(3);
    EXPECT_FALSE(t->running());
}

TEST_F(TimerTest, ChangingTheDelayRestartsTheWait) {
    auto t = make<Timer>(100);
    listen(*t);
    t->start();
    loop().advance(60);
    // 60 of the 100 ms have passed. The new wait of 50 starts from here, so the tick comes at 110
    // and not at 100.
    t->setDelay(50);
    loop().advance(60);
    EXPECT_EQ(log, (std::vector<std::string>{"timer1@110"}));
    EXPECT_THROW(t->setDelay(-1), RangeError);
    EXPECT_THROW(make<Timer>(std::nan("")), RangeError);
    t->stop();
}

TEST_F(TimerTest, ARunningTimerLivesUntilItStops) {
    WeakRef<Timer> weak;
    {
        auto t = make<Timer>(10, 2);
        weak = t;
        t->start();
    }
    // The block dropped the test's only reference, so the running timer is being kept alive
    // elsewhere. Its second tick at 20 ms ends it and lets it go.
    EXPECT_TRUE(weak.alive());
    loop().advance(20);
    EXPECT_FALSE(weak.alive());
}

TEST_F(TimerTest, ResettingTheLoopReleasesRunningTimers) {
    std::vector<WeakRef<Timer>> weak;
    for (int i = 0; i < 3; ++i) {
        auto t = make<Timer>(10 + i);
        weak.emplace_back(t);
        t->start();
        loop().schedule(5, 0, [] {});
    }
    // These timers repeat without end, so only the reset can make the loop let go of them.
    loop().reset(std::make_shared<ManualClock>());
    for (const auto& w : weak) EXPECT_FALSE(w.alive());
}
