/*
 * Checks the recovery of energy and power on hand-built JSON states, with the current time passed
 * in as a number. recover credits whole points and moves the "since" stamp forward, recoverPair
 * reads the remaining waits from that stamp, and spend takes points and restarts the stamp when
 * the value was full.
 */
#include <gtest/gtest.h>

#include "tools/server/PlayerState.h"

namespace {

using tools::server::Json;
using tools::server::PlayerState;

Json stateWith(int energy, int power, int64_t since) {
    return Json{{"user_info", {{"energy", energy}, {"power", power}}},
                {"energy_since", since},
                {"power_since", since}};
}

TEST(PlayerState, EnergyAndPowerRecoverByWholePointsUpToTheirMaxima) {
    struct Case {
        int energy;
        int64_t elapsed;
        int energyAfter;
        int64_t next;
        int64_t all;
    };
    // Energy gains a point per 360 up to 30. In the row {10, 1000}, two points use 720 and leave
    // 280, so the next is due in 80; 18 points are then missing, which gives 80 + 360 * 17 for
    // all.
    const Case cases[] = {
        {10, 0, 10, 360, 360 * 20},
        {10, 359, 10, 1, 1 + 360 * 19},
        {10, 360, 11, 360, 360 * 19},
        {10, 1000, 12, 80, 80 + 360 * 17},
        {29, 360, 30, 0, 0},
        {29, 360 * 100, 30, 0, 0},
        {30, 5, 30, 0, 0},
    };
    for (const Case& c : cases) {
        Json state = stateWith(c.energy, 12, 1000);
        PlayerState::recover(state, 1000 + c.elapsed);
        EXPECT_EQ(state["user_info"]["energy"], c.energyAfter) << c.energy << " " << c.elapsed;
        Json pair = PlayerState::recoverPair(state, "energy", 1000 + c.elapsed);
        EXPECT_EQ(pair["next_recover_time"], c.next) << c.energy << " " << c.elapsed;
        EXPECT_EQ(pair["all_recover_time"], c.all) << c.energy << " " << c.elapsed;
    }
}

TEST(PlayerState, PowerRecoversOnItsOwnClock) {
    Json state = stateWith(30, 5, 0);
    state["power_since"] = 100;
    PlayerState::recover(state, 100 + 1800 * 2 + 10);
    EXPECT_EQ(state["user_info"]["power"], 7);
    // The stamp moves by the two whole points, 3600, and not to the current time. The 10 left over
    // still count, hence the 1790 below.
    EXPECT_EQ(state["power_since"], 100 + 1800 * 2);
    EXPECT_EQ(PlayerState::recoverPair(state, "power", 100 + 1800 * 2 + 10)["next_recover_time"],
              1790);
}

TEST(PlayerState, StatesWithoutTheExpectedMembersGiveZeros) {
    const Json empty = Json::object();
    Json block = PlayerState::userInfoBlock(empty);
    EXPECT_EQ(block["coin"], 0);
    EXPECT_EQ(block["level"], 0);
    Json login = PlayerState::loginReply(empty, 0);
    EXPECT_TRUE(login["user_cards"].is_null());
    EXPECT_EQ(PlayerState::deckCards(empty).size(), 8u);
    Json odd = Json{{"user_info", "text"}};
    PlayerState::recover(odd, 10);
    EXPECT_TRUE(odd["user_info"].is_object());
}

}  // namespace

namespace {

TEST(PlayerState, SpendingFromFullStartsTheRecoveryClock) {
    Json state = stateWith(30, 12, 5);
    EXPECT_FALSE(PlayerState::spend(state, "energy", 31, 1000));
    EXPECT_TRUE(PlayerState::spend(state, "energy", 6, 1000));
    EXPECT_EQ(state["user_info"]["energy"], 24);
    // With the old stamp of 5 kept, the recovery at 1360 would credit three points at once instead
    // of one.
    EXPECT_EQ(state["energy_since"], 1000);
    PlayerState::recover(state, 1000 + 360);
    EXPECT_EQ(state["user_info"]["energy"], 25);
    // A full value stays as it is: nothing to save.
    Json full = stateWith(30, 12, 5);
    const Json before = full;
    PlayerState::recover(full, 99999);
    EXPECT_EQ(full, before);
}

}  // namespace
