#include "game/tools/ServerDay.h"

#include <gtest/gtest.h>

#include <limits>

#include "game/Global.h"

namespace {

using game::Global;
using game::tools::ServerDay;

TEST(ServerDay, DaysAreWholeUtcDaysOfTheServersClockAndTurnWithIt) {
    const double saved = Global::serverTime;
    const struct {
        double time;
        int64_t day;
    } cases[] = {{0, 0},         {86399.5, 0},      {86400, 1},
                 {1.7e9, 19675}, {Global::NaN, -1}, {std::numeric_limits<double>::infinity(), -1},
                 {1e300, -1}};
    for (const auto& c : cases) {
        Global::serverTime = c.time;
        EXPECT_EQ(ServerDay::today(), c.day) << c.time;
    }
    ServerDay noted;
    Global::serverTime = 86400.0 * 5 + 100;
    EXPECT_TRUE(noted.turned()) << "nothing noted yet";
    noted.note();
    EXPECT_FALSE(noted.turned());
    Global::serverTime += 86000;
    EXPECT_FALSE(noted.turned());
    Global::serverTime += 400;
    EXPECT_TRUE(noted.turned());
    Global::serverTime = Global::NaN;
    EXPECT_TRUE(noted.turned()) << "an unknown time is another day";
    Global::serverTime = saved;
}

}  // namespace
