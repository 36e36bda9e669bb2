#include "platform/MainLoop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Trace.h"
#include "support/LoopFixture.h"

using namespace platform;

namespace {

class MainLoopTest : public testing_support::LoopFixture {
protected:
    // Records "<name>@<time>" for each call.
    std::function<void()> note(std::string name) {
        return [this, name] { log.push_back(name + "@" + std::to_string(int(loop().now()))); };
    }
    std::vector<std::string> log;
};

}  // namespace

TEST_F(MainLoopTest, TimersFireInTimeOrderAtTheirOwnTime) {
    loop().schedule(30, 0, note("c"));
    loop().schedule(10, 0, note("a"));
    loop().schedule(20, 0, note("b"));
    loop().schedule(10, 0, note("a2"));  // same time: in the order scheduled
    loop().schedule(50, 0, note("late"));
    loop().advance(40);
    EXPECT_EQ(log, (std::vector<std::string>{"a@10", "a2@10", "b@20", "c@30"}));
    EXPECT_EQ(loop().now(), 40);
    loop().advance(10);
    EXPECT_EQ(log.back(), "late@50");
}

TEST_F(MainLoopTest, TimerScheduledByATimerFiresLaterInTheSameAdvance) {
    loop().schedule(10, 0, [this] {
        note("first")();
        loop().schedule(5, 0, note("second"));
        loop().schedule(0, 0, note("now"));
    });
    loop().advance(100);
    EXPECT_EQ(log, (std::vector<std::string>{"first@10", "now@10", "second@15"}));
}

TEST_F(MainLoopTest, IntervalRepeatsUntilCancelled) {
    uint32_t id = loop().schedule(100, 100, note("tick"));
    loop().advance(350);
    EXPECT_EQ(log, (std::vector<std::string>{"tick@100", "tick@200", "tick@300"}));
    EXPECT_TRUE(loop().isScheduled(id));
    loop().cancel(id);
    EXPECT_FALSE(loop().isScheduled(id));
    loop().advance(1000);
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(MainLoopTest, CancelFromInsideCallbacks) {
    uint32_t interval = 0, other = 0;
    int ticks = 0;
    interval = loop().schedule(10, 10, [&] {
        if (++ticks == 2) loop().cancel(interval);
    });
    // A timer that cancels another one due at the same time.
    loop().schedule(100, 0, [&] { loop().cancel(other); });
    other = loop().schedule(100, 0, note("cancelled"));
    loop().advance(200);
    EXPECT_EQ(ticks, 2);
    EXPECT_TRUE(log.empty());
}

TEST_F(MainLoopTest, PostedWorkRunsOnTheNextTurnNeverInsideThePost) {
    bool ran = false;
    loop().post([&] {
        ran = true;
        loop().post(note("nested"));
        EXPECT_TRUE(log.empty());  // not run inside the post that scheduled it
    });
    EXPECT_FALSE(ran);
    loop().runPosted();
    EXPECT_TRUE(ran);
    EXPECT_TRUE(log.empty());
    loop().runPosted();
    EXPECT_EQ(log, (std::vector<std::string>{"nested@0"}));
}

TEST_F(MainLoopTest, TurnRunsPostedWorkThenDueTimers) {
    loop().schedule(0, 0, note("timer"));
    loop().post(note("posted"));
    loop().turn();
    EXPECT_EQ(log, (std::vector<std::string>{"posted@0", "timer@0"}));
}

TEST_F(MainLoopTest, FramesAtTheFrameRateInRegistrationOrder) {
    loop().setFrameRate(10);
    loop().addFrameListener(Function(note("a")));
    Function b(note("b"));
    loop().addFrameListener(b);
    loop().addFrameListener(b);  // not added twice
    loop().advance(250);
    EXPECT_EQ(log, (std::vector<std::string>{"a@100", "b@100", "a@200", "b@200"}));

    log.clear();
    loop().removeFrameListener(b);
    loop().setFrameRate(20);  // the next frame comes one new interval from now
    loop().runFrames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a@300", "a@350"}));
    EXPECT_EQ(loop().frameRate(), 20);
}

// A frame that changes the rate keeps its start: the next frame comes one new interval after
// it, not after the call (which came late by the time the frame had run), and at once when that
// is past already.
TEST_F(MainLoopTest, ARateSetInsideAFrameCountsFromThatFrameStart) {
    // A clock the frames can move, as a frame's own work moves the real one.
    auto clock = std::make_shared<platform::ManualClock>();
    loop().reset(clock);
    loop().setErrorHandler([](const std::exception& e) { ADD_FAILURE() << e.what(); });
    loop().setFrameRate(20);
    int frame = 0;
    loop().addFrameListener(Function([&] {
        log.push_back("frame@" + std::to_string(std::lround(loop().now())));
        ++frame;
        if (frame == 1) {
            clock->advance(30);  // the frame runs 30 ms, then lowers the rate
            loop().setFrameRate(10);
        } else if (frame == 2) {
            clock->advance(10);
            loop().setFrameRate(50);
        } else if (frame == 3) {
            clock->advance(40);  // longer than the new interval: the next frame is due at once
            loop().setFrameRate(40);
        }
    }));
    loop().runFrames(5);
    EXPECT_EQ(log, (std::vector<std::string>{"frame@50", "frame@150", "frame@170", "frame@210",
                                             "frame@235"}));
}

TEST_F(MainLoopTest, ALimitLowersTheRateAndHoldsLaterRatesUnderIt) {
    loop().addFrameListener(Function(note("frame")));
    loop().limitFrameRate(20);  // from 60: the next frame comes one limited interval from now
    EXPECT_EQ(loop().frameRate(), 20);
    loop().setFrameRate(60);
    EXPECT_EQ(loop().frameRate(), 20);
    loop().setFrameRate(10);  // under the limit: as asked
    EXPECT_EQ(loop().frameRate(), 10);
    loop().advance(100);
    EXPECT_EQ(log, (std::vector<std::string>{"frame@100"}));
    loop().limitFrameRate(0);  // no limit: later rates as asked
    loop().setFrameRate(60);
    EXPECT_EQ(loop().frameRate(), 60);
}

TEST_F(MainLoopTest, FrameListenerRemovedDuringAFrameStillRunsThatFrame) {
    loop().setFrameRate(10);
    Function b(note("b"));
    loop().addFrameListener(Function([&] { loop().removeFrameListener(b); }));
    loop().addFrameListener(b);
    loop().runFrames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"b@100"}));
}

TEST_F(MainLoopTest, TimersAndFramesInterleaveInTimeOrder) {
    loop().setFrameRate(10);
    loop().addFrameListener(Function(note("frame")));
    loop().schedule(150, 0, note("timer"));
    loop().advance(200);
    EXPECT_EQ(log, (std::vector<std::string>{"frame@100", "timer@150", "frame@200"}));
}

TEST_F(MainLoopTest, ACallbackThatThrowsIsTracedAndTheLoopGoesOn) {
    loop().setErrorHandler(nullptr);  // the default handler: trace
    TraceCapture capture;
    loop().schedule(10, 0, [] { throw RangeError("out of range", 2006); });
    loop().schedule(20, 0, [] { throw std::runtime_error("plain"); });
    loop().schedule(30, 0, note("after"));
    loop().post([] { throw TypeError("posted"); });
    loop().addFrameListener(Function([] { throw ArgumentError("in frame"); }));
    loop().advance(40);
    EXPECT_TRUE(capture.contains("RangeError: out of range\n")) << capture.text();
    EXPECT_TRUE(capture.contains("Error: plain\n")) << capture.text();
    EXPECT_TRUE(capture.contains("TypeError: posted\n")) << capture.text();
    EXPECT_TRUE(capture.contains("ArgumentError: in frame\n")) << capture.text();
    EXPECT_EQ(log, (std::vector<std::string>{"after@30"}));
}

TEST_F(MainLoopTest, TheErrorHandlerSeesWhatEscapes) {
    std::vector<std::string> seen;
    loop().setErrorHandler([&](const std::exception& e) { seen.push_back(e.what()); });
    loop().schedule(1, 0, [] { throw Error("boom"); });
    loop().advance(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"boom"}));
}

TEST_F(MainLoopTest, AdvanceNeedsAManualClock) {
    loop().reset(std::make_shared<SystemClock>());
    EXPECT_THROW(loop().advance(1), IllegalOperationError);
    EXPECT_LT(loop().now(), 1000.0);
}

TEST_F(MainLoopTest, ResetDropsEverythingScheduled) {
    loop().schedule(10, 0, note("timer"));
    loop().post(note("posted"));
    loop().addFrameListener(Function(note("frame")));
    loop().reset(std::make_shared<ManualClock>());
    loop().advance(1000);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(loop().now(), 1000);
}

TEST_F(MainLoopTest, ReleasingACallbackMayCancelOtherTimers) {
    // An object whose destruction cancels its own timer, owned only by another timer's task.
    struct Owner : Object {
        uint32_t own = 0;
        ~Owner() override { MainLoop::current().cancel(own); }
    };
    std::vector<uint32_t> ids;
    for (int i = 0; i < 3; ++i) {
        auto owner = make<Owner>();
        owner->own = loop().schedule(50, 0, note("own"));
        ids.push_back(loop().schedule(10, 0, [owner] {}));
    }
    loop().cancel(ids[1]);
    loop().removeFrameListener(Function());
    loop().advance(100);
    EXPECT_TRUE(log.empty());
}
