#include "game/tools/ServerDay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "game/Global.h"
#include "game/tools/ServerDayWatch.h"
#include "game/tools/TimerFixture.h"
#include "game/tools/TimerUtil.h"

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

// Periods are spans of every UTC day of the server's clock; the next change is the first edge
// of one of them after now, else the next midnight.
TEST(ServerDay, PeriodsAndTheirNextChangeFollowTheServersDay) {
    const double saved = Global::serverTime;
    const double day = 86400.0 * 20000;
    const struct {
        double second;
        bool lunch;
        bool battle;
        double next;  // of lunch and dinner
    } cases[] = {
        {0, false, false, 12 * 3600},        {11 * 3600 + 3599, false, false, 12 * 3600},
        {12 * 3600, true, true, 14 * 3600},  {13 * 3600 + 0.5, true, true, 14 * 3600},
        {14 * 3600, false, true, 18 * 3600}, {19 * 3600, false, true, 20 * 3600},
        {20 * 3600, false, true, 86400},     {86399, false, true, 86400},
    };
    for (const auto& c : cases) {
        Global::serverTime = day + c.second;
        EXPECT_EQ(ServerDay::within(ServerDay::LUNCH), c.lunch) << c.second;
        EXPECT_EQ(ServerDay::within(ServerDay::TOURNEY_BATTLE), c.battle) << c.second;
        EXPECT_EQ(ServerDay::within(ServerDay::TOURNEY_SIGN_UP), !c.battle) << c.second;
        EXPECT_EQ(ServerDay::nextChange({ServerDay::LUNCH, ServerDay::DINNER}), day + c.next)
            << c.second;
    }
    Global::serverTime = day + 100;
    EXPECT_EQ(ServerDay::nextChange({}), day + 86400) << "no period: the next midnight";
    Global::serverTime = Global::NaN;
    EXPECT_FALSE(ServerDay::within(ServerDay::LUNCH));
    EXPECT_TRUE(std::isnan(ServerDay::nextChange({ServerDay::LUNCH})));
    EXPECT_TRUE(std::isnan(ServerDay::now()));
    Global::serverTime = saved;
}

// Data noted until a moment holds until then or the day's turn; an end already over holds it
// no longer than now; a forgotten note has turned.
TEST(ServerDay, AnEndTurnsTheNoteAsTheDayDoes) {
    const double saved = Global::serverTime;
    const double day = 86400.0 * 20000;
    ServerDay noted;
    Global::serverTime = day + 100;
    noted.noteUntil(day + 160);
    EXPECT_FALSE(noted.turned());
    Global::serverTime = day + 159;
    EXPECT_FALSE(noted.turned());
    Global::serverTime = day + 160;
    EXPECT_TRUE(noted.turned());

    Global::serverTime = day + 86000;
    noted.noteUntil(day + 90000);  // past the day's end: the day turns first
    Global::serverTime = day + 86400;
    EXPECT_TRUE(noted.turned());

    Global::serverTime = day + 500;
    for (double over : {day + 400, day + 500, Global::NaN}) {
        noted.noteUntil(over);
        EXPECT_TRUE(noted.turned()) << over;
        EXPECT_TRUE(noted.noted());
    }
    noted.note();
    EXPECT_FALSE(noted.turned());
    noted.forget();
    EXPECT_TRUE(noted.turned());
    EXPECT_FALSE(noted.noted());
    Global::serverTime = saved;
}

// A watch asks at a start when the note has turned, then on the ticks while it stays turned,
// waiting longer after each ask up to 8 ticks; fresh data starts the wait over, a stop ends the
// asks, and nothing is asked before a first note or while the time is not known.
class ServerDayWatchTest : public game_test::TimerFixture {
protected:
    void SetUp() override {
        TimerFixture::SetUp();
        saved = Global::serverTime;
        Global::serverTime = 86400.0 * 20000 + 100;
        game::tools::TimerUtil::addCallback(clock);
        watch = platform::make<game::tools::ServerDayWatch>(day,
                                                            platform::Function([this] { ++asks; }));
    }
    void TearDown() override {
        watch = nullptr;
        Global::serverTime = saved;
        TimerFixture::TearDown();
    }
    // The ticks (of n) on which the watch asked.
    std::vector<int> asksOver(int n) {
        std::vector<int> on;
        for (int t = 1; t <= n; ++t) {
            const int before = asks;
            ticks(1);
            if (asks != before) on.push_back(t);
        }
        return on;
    }

    platform::Function clock{[] { Global::serverTime += 1; }};
    ServerDay day;
    platform::Ref<game::tools::ServerDayWatch> watch;
    int asks = 0;
    double saved = 0;
};

TEST_F(ServerDayWatchTest, AsksWhileTheNoteHasTurnedWithAGrowingWaitAndStopsWhenFresh) {
    watch->start();
    EXPECT_EQ(asks, 1) << "a start before any note asks (the page's first load failed)";
    EXPECT_TRUE(asksOver(5).empty()) << "the ticks ask nothing before a first note";

    day.noteUntil(Global::serverTime + 3);
    watch->start();
    EXPECT_EQ(asks, 1) << "fresh data: nothing at the start";
    // Turned on the third tick; the server keeps answering the old period.
    EXPECT_EQ(asksOver(40), (std::vector<int>{3, 5, 8, 13, 22, 31, 40}));

    day.noteUntil(Global::serverTime + 2);  // the new period came
    asks = 0;
    EXPECT_EQ(asksOver(3), std::vector<int>{2}) << "the wait starts over";
    watch->stop();
    EXPECT_TRUE(asksOver(20).empty());
    watch->start();
    EXPECT_EQ(asks, 2) << "a showing of turned data asks at once";

    Global::serverTime = Global::NaN;
    asks = 0;
    EXPECT_TRUE(asksOver(20).empty()) << "no time known, nothing to follow";
}

}  // namespace
