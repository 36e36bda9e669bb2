/*
 * Checks the texts TimeCountDown makes from a number of seconds, and a running countdown that
 * writes them into a text field. The format cases call static functions with no loop; the
 * countdown case moves the fixture's clock by hand, so each tick comes at a known time.
 */
#include "game/tools/TimeCountDown.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "support/LoopFixture.h"

namespace {

using game::tools::TimeCountDown;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Seconds are rounded to the nearest whole before they are split, so 59.5 becomes 60 and shows as
// one minute. Negative and non-finite values count as zero. Hours do not wrap at a day: 90061 is
// 25 hours, 1 minute and 1 second. The form with units drops leading zero units, but zero keeps
// the plain form.
TEST(TimeCountDownTest, ClockFormat) {
    struct Case {
        double t;
        const char* plain;
        const char* units;
    };
    for (const Case& c :
         {Case{0.4, "00:00:00", "00:00:00"}, Case{0.5, "00:00:01", "1秒"},
          Case{-5, "00:00:00", "00:00:00"}, Case{kNaN, "00:00:00", "00:00:00"},
          Case{INFINITY, "00:00:00", "00:00:00"}, Case{45, "00:00:45", "45秒"},
          Case{59.5, "00:01:00", "1分0秒"}, Case{65, "00:01:05", "1分5秒"},
          Case{3599, "00:59:59", "59分59秒"}, Case{3600, "01:00:00", "1小时0分0秒"},
          Case{86401, "24:00:01", "24小时0分1秒"}, Case{90061, "25:01:01", "25小时1分1秒"},
          Case{360000, "100:00:00", "100小时0分0秒"}}) {
        EXPECT_EQ(TimeCountDown::foramtNumberToTimeString(c.t), c.plain) << c.t;
        EXPECT_EQ(TimeCountDown::foramtNumberToTimeString(c.t, true, true), c.units) << c.t;
    }
}

// Below an hour the day and hour units are left out; from 3600 on the day form has all four. 93784
// is 86400 + 7200 + 180 + 4, while the hour form folds the day in as 26 hours.
TEST(TimeCountDownTest, DayAndHourFormats) {
    struct Case {
        double t;
        const char* day;
        const char* hour;
    };
    for (const Case& c :
         {Case{-5, "0天0小时0分0秒", "0小时0分"}, Case{kNaN, "0天0小时0分0秒", "0小时0分"},
          Case{45, "0分45秒", "0分"}, Case{59, "0分59秒", "0分"}, Case{119, "1分59秒", "1分"},
          Case{3600, "0天1小时0分0秒", "1小时0分"}, Case{3661, "0天1小时1分1秒", "1小时1分"},
          Case{93784, "1天2小时3分4秒", "26小时3分"}}) {
        EXPECT_EQ(TimeCountDown::foramtNumberToDayTimeString(c.t), c.day) << c.t;
        EXPECT_EQ(TimeCountDown::foramtNumberToHourTimeString(c.t), c.hour) << c.t;
    }
}

class TimeCountDownInstanceTest : public testing_support::LoopFixture {};

TEST_F(TimeCountDownInstanceTest, CountsDownOnItsIntervalAndStops) {
    auto field = platform::make<engine::text::TextField>(100, 20, "");
    auto countDown = platform::make<TimeCountDown>(field.get());
    int over = 0;
    countDown->addEventListener(TimeCountDown::TIME_OVER, platform::Function([&] { ++over; }));
    // Each tick writes the remaining time and then lowers it: the first shows 3 and leaves 2, the
    // third shows 1, and by then TIME_OVER has been sent.
    countDown->start(3);
    loop().advance(1000);
    EXPECT_EQ(field->text(), "00:00:03");
    EXPECT_EQ(countDown->getLeftTimeInSec(), 2);
    loop().advance(2000);
    EXPECT_EQ(field->text(), "00:00:01");
    EXPECT_EQ(over, 1);
    loop().advance(5000);
    EXPECT_EQ(over, 1);
    EXPECT_EQ(countDown->getLeftTimeInSec(), 0);

    auto days = platform::make<TimeCountDown>(field.get(), TimeCountDown::type_2);
    days->start(93784);
    loop().advance(1000);
    EXPECT_EQ(field->text(), "1天2小时3分4秒");
    days->stop();
}

}  // namespace
