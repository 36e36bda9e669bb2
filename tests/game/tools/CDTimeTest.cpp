#include "game/tools/CDTime.h"

#include <gtest/gtest.h>

#include <cmath>

#include "game/Global.h"
#include "game/tools/AppTimer.h"
#include "game/tools/TimerFixture.h"
#include "game/tools/TimerUtil.h"

namespace {

using game::Global;
using game::tools::AppTimer;
using game::tools::CDTime;
using game::tools::TimerUtil;

// A server clock at 1000 that the shared timer moves on by one a tick, as at start-up.
class CDTimeTest : public game_test::TimerFixture {
protected:
    void SetUp() override {
        TimerFixture::SetUp();
        Global::serverTime = 1000;
        TimerUtil::addCallback(clock);
        field = platform::make<engine::text::TextField>(100, 20, "");
        countdown = platform::make<CDTime>(field.get(), platform::Function([this] { ++ends; }));
    }
    void TearDown() override {
        countdown = nullptr;
        TimerFixture::TearDown();
    }
    bool registered() const {
        const auto& list = AppTimer::getInstance().funcList();
        return list.size() > 1;
    }

    platform::Function clock{[] { Global::serverTime += 1; }};
    platform::Ref<engine::text::TextField> field;
    platform::Ref<CDTime> countdown;
    int ends = 0;
};

TEST_F(CDTimeTest, EndsOnceAtTheEndMoment) {
    countdown->setCostTime(5);
    EXPECT_EQ(countdown->saveTime(), 1005);
    EXPECT_EQ(field->text(), "00:00:05");
    for (int left = 4; left >= 1; --left) {
        ticks(1);
        EXPECT_EQ(field->text(), "00:00:0" + std::to_string(left));
    }
    EXPECT_EQ(ends, 0);
    ticks(1);
    EXPECT_EQ(field->text(), "00:00:00");
    EXPECT_EQ(ends, 1);
    ticks(3);  // still registered, shows the zero time, no second end
    EXPECT_EQ(field->text(), "00:00:00");
    EXPECT_EQ(ends, 1);
    countdown->setCostTime(2);  // a new end moment ends again
    ticks(2);
    EXPECT_EQ(ends, 2);
}

TEST_F(CDTimeTest, EndsOnceWhenAReplyMovesTheClockPastTheEnd) {
    countdown->setCostTime(5);
    ticks(3);
    EXPECT_EQ(Global::serverTime, 1003);
    Global::serverTime = 1006;  // a reply; the next tick makes it 1007
    ticks(1);
    EXPECT_EQ(field->text(), "00:00:00");
    EXPECT_EQ(ends, 1);
    ticks(2);
    EXPECT_EQ(ends, 1);
    countdown->goonCDTime();  // the owner resumes a countdown that has ended
    EXPECT_EQ(ends, 1);
}

// A reply moves the clock past the end while the countdown is registered, and the owner
// resumes it before the next tick: one end, and the ticks stop.
TEST_F(CDTimeTest, ResumedPastTheEndBeforeTheNextTickEndsOnce) {
    countdown->setCostTime(5);
    ticks(1);
    Global::serverTime = 1010;
    countdown->goonCDTime();
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(registered());
    ticks(3);
    EXPECT_EQ(ends, 1);
}

TEST_F(CDTimeTest, IgnoredDurationsAndDeferredStart) {
    for (double bad : {0.0, -3.0, std::nan("")}) countdown->setCostTime(bad);
    EXPECT_EQ(countdown->saveTime(), 0);
    EXPECT_FALSE(registered());

    countdown->setCostTime(5, false);
    EXPECT_EQ(field->text(), "");
    EXPECT_FALSE(registered());
    ticks(2);
    countdown->goonCDTime();
    EXPECT_EQ(field->text(), "00:00:03");
    EXPECT_TRUE(registered());
    countdown->goonCDTime();  // never registered twice
    EXPECT_EQ(AppTimer::getInstance().funcList().size(), 2u);
}

TEST_F(CDTimeTest, GoonAfterTheEndMomentEndsAtOnce) {
    countdown->goonCDTime();  // never given a duration: its end moment is 0
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(registered());

    countdown->setCostTime(3, false);
    ticks(4);
    countdown->goonCDTime();
    EXPECT_EQ(ends, 2);
    EXPECT_FALSE(registered());
}

// The owner shows a countdown whose end has passed (a point fell due while it was away), learns
// the next end from the reply its end asked for and sets it without a start: the countdown runs
// toward it. Once stopped, a new end waits for the next start.
TEST_F(CDTimeTest, ANewEndRestartsACountdownThatRuns) {
    countdown->setCostTime(3, false);
    ticks(5);
    countdown->goonCDTime();
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(field->text(), "00:00:00");
    countdown->setCostTime(360, false);
    EXPECT_EQ(field->text(), "00:06:00");
    EXPECT_TRUE(registered());
    ticks(2);
    EXPECT_EQ(field->text(), "00:05:58");

    countdown->stopCDTime();
    countdown->setCostTime(100, false);
    EXPECT_FALSE(registered());
    EXPECT_EQ(field->text(), "00:05:58");
}

TEST_F(CDTimeTest, StopEndsTheTicksButNotTheCount) {
    countdown->setCostTime(10);
    ticks(4);
    countdown->stopCDTime();
    EXPECT_FALSE(registered());
    ticks(3);  // the server clock goes on while stopped
    EXPECT_EQ(countdown->saveTime(), 1010);
    countdown->goonCDTime();
    EXPECT_EQ(field->text(), "00:00:03");
}

TEST_F(CDTimeTest, UnitFormWhenAsked) {
    auto units = platform::make<CDTime>(field.get(), platform::Function(), true);
    units->setCostTime(93784);
    EXPECT_EQ(field->text(), "1天2小时3分4秒");
    units->stopCDTime();
}

}  // namespace
