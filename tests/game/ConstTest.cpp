/*
 * Checks the shared constant tables and a few start values of the globals. The start values are
 * read in a child process, whose exit code brings the verdict back. The id lists are compared by
 * size, ends and order, and the keyed tables are read through the same Record helpers with text
 * keys.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>

#include "game/Const.h"
#include "game/Global.h"
#include "game/tools/Record.h"

namespace {

using game::Const;

// The values the program starts with, read in a fresh process: cases that ran before in this
// one may have changed them.
TEST(GlobalTest, ServerTimeStartsNotANumber) {
    // The threadsafe style runs the test binary again for the child; a plain fork would copy
    // whatever earlier cases had already changed.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const bool initial = std::isnan(game::Global::serverTime) &&
                                 std::isnan(game::Global::serverTime + 1) &&
                                 game::Global::refreshCards && !game::Global::refreshCurrCard;
            std::_Exit(initial ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(ConstTest, HandbookListsAreExactAndInOrder) {
    struct Case {
        const std::vector<int32_t>& ids;
        size_t size;
        int32_t first, last;
    };
    for (const Case& c :
         {Case{Const::hyCards, 67, 1001, 5003}, Case{Const::hzCards, 92, 1033, 5006},
          Case{Const::allSkills, 117, 1001, 4009}, Case{Const::allEquips, 74, 1001, 4012}}) {
        // Size, both ends, ascending order and a set of the same size together rule out duplicates
        // and a shifted end.
        EXPECT_EQ(c.ids.size(), c.size);
        EXPECT_EQ(c.ids.front(), c.first);
        EXPECT_EQ(c.ids.back(), c.last);
        EXPECT_TRUE(std::is_sorted(c.ids.begin(), c.ids.end()));
        EXPECT_EQ(std::set<int32_t>(c.ids.begin(), c.ids.end()).size(), c.size);
    }
    // Gaps of the lists.
    const std::vector<int32_t> hyHead{1001, 1002, 1003, 1004, 1005, 1008};
    // Compares just the six ids of the head: the step from 1005 to 1008 shows that 1006 and 1007
    // are absent.
    EXPECT_TRUE(std::equal(hyHead.begin(), hyHead.end(), Const::hyCards.begin()));
    EXPECT_EQ(std::count(Const::hzCards.begin(), Const::hzCards.end(), 3028), 0);
    EXPECT_EQ(std::count(Const::hzCards.begin(), Const::hzCards.end(), 3049), 1);
}

TEST(ConstTest, TablesAreKeyedByText) {
    using game::tools::Record;
    EXPECT_EQ(Record::intField(Const::vip_battle_cost, "3"), 5);
    EXPECT_EQ(Record::intField(Const::vip_battle_cost, "12"), 14);
    EXPECT_EQ(Record::intField(Const::vip_battle_clear, std::to_string(2)), 5);
    EXPECT_EQ(Record::intField(Const::skillLink, "3021"), 2026);
    EXPECT_FALSE(Record::hasOwn(Const::vip_battle_cost, "2"));
}

}  // namespace
