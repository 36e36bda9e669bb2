/*
 * Checks how BaseManager turns the player's level into a number of card places, using the
 * addCardLv rows of the base configuration. The level comes from UserInfo and the cards already
 * placed from FightingTeamManager, so both are set before the manager is asked.
 */
#include "game/managers/BaseManager.h"

#include <gtest/gtest.h>

#include "game/GameStateFixture.h"
#include "game/managers/UserInfo.h"
#include "platform/Trace.h"

namespace {

using game::managers::BaseManager;
using game::managers::FightingTeamManager;
using game::managers::UserInfo;
using Json = platform::Json;

// The level is the player state's.
class BaseManagerTest : public game::testing::GameStateFixture {
protected:
    void SetUp() override { GameStateFixture::SetUp(); }
    void TearDown() override { GameStateFixture::TearDown(); }
};

TEST_F(BaseManagerTest, LevelTable) {
    config().baseConfig = Json::parse(R"({"name": "baseConfig",
        "addCardLv": [{"lv": 1, "num": 2}, {"lv": 10, "num": 3}, {"lv": 20, "num": 4}],
        "recruit": [5, 1, 1]})");
    // Two cards in the line-up: the free places expected below are the total less 2.
    FightingTeamManager::gi().setData(Json{{"cardId1", 11}, {"cardId2", 22}});
    struct Case {
        int32_t level;
        int32_t total, free, next, current;
    };
    // At level 15 the row for 10 applies: 3 places, 1 free, next row at 20. Past the last row next
    // is 0, and below the first row the free count goes negative, 0 - 2 = -2.
    for (const Case& c : {Case{15, 3, 1, 20, 3}, Case{25, 4, 2, 0, 4}, Case{0, 0, -2, 1, 0},
                          Case{10, 3, 1, 20, 3}}) {
        UserInfo::gi().level = c.level;
        auto& base = BaseManager::gi();
        EXPECT_EQ(base.getShowAddCard(true), c.total) << c.level;
        EXPECT_EQ(base.getShowAddCard(), c.free) << c.level;
        EXPECT_EQ(base.getNextCardLevel(), c.next) << c.level;
        EXPECT_EQ(base.getCurrLvCardNum(), c.current) << c.level;
    }
    EXPECT_EQ(BaseManager::gi().getRecruitConfig(), Json::parse("[5, 1, 1]"));

    UserInfo::gi().level = 15;
    platform::TraceCapture trace;
    BaseManager::gi().getCurrLvCardNum();
    // The row for 20 is traced too, though level 15 does not reach it.
    EXPECT_EQ(trace.text(), "15 =========> 1\n15 =========> 10\n15 =========> 20\n");
}

TEST_F(BaseManagerTest, EmptyTableOpensNothing) {
    UserInfo::gi().level = 30;
    EXPECT_EQ(BaseManager::gi().getCurrLvCardNum(), 0);
    EXPECT_EQ(BaseManager::gi().getShowAddCard(true), 0);
    EXPECT_EQ(BaseManager::gi().getNextCardLevel(), 0);
    EXPECT_TRUE(BaseManager::gi().getRecruitConfig().is_null());
}

}  // namespace
