/*
 * Checks where skill formations move fighters, when their callbacks fire and what a stop leaves
 * behind. Each test builds fighters at known home spots, starts a static BattleLayout move,
 * advances the clock past its end and compares coordinates. The layout's running moves are shared
 * static state, which destroy() acts on without being given any fighters.
 */
#include <gtest/gtest.h>

#include "FighterFixture.h"
#include "game/gameScene/battle/manager/BattleLayout.h"

namespace game_test {
namespace {

using game::gameScene::battle::manager::BattleLayout;
using Spots = std::vector<std::pair<double, double>>;

// Home spots are derived from the index, so each fighter of a group has its own and a wrong return
// shows up: index 3 stands at (30, 60).
class BattleLayoutTest : public FighterFixture {
protected:
    void TearDown() override { FighterFixture::TearDown(); }
    // Fighters with bound records of the given indices, standing at (10 i, 20 i).
    BattleLayout::Fighters fighters(const std::vector<int32_t>& indices, bool self) {
        BattleLayout::Fighters list;
        for (int32_t index : indices) {
            auto f = platform::make<Fighter>(self);
            // setCardInfo is handed a bare pointer, so the reference is kept in the fixture and
            // the record outlives this loop.
            records.push_back(record(3001, 100, 1, index));
            f->setCardInfo(records.back().get());
            // posX and posY are the home that revertBattleLayout returns to; x and y are where the
            // fighter stands now. Both must agree at the start.
            f->posX = 10 * index;
            f->posY = 20 * index;
            f->setX(f->posX);
            f->setY(f->posY);
            list.push_back(f);
        }
        return list;
    }
    static Spots spots(const BattleLayout::Fighters& list) {
        Spots out;
        for (auto& f : list) out.emplace_back(f->x(), f->y());
        return out;
    }
    std::vector<platform::Ref<Record>> records;
};

TEST_F(BattleLayoutTest, GroupFormationsTakeTheirSlotsFromTheActingIndexOn) {
    struct Case {
        int32_t acting;
        std::vector<int32_t> targets;
        Spots where;  // in the targets' own order
    };
    // Slots are numbered as in the eight-target row, clockwise from the top. Five targets use 0,
    // 2, 3, 5 and 6. Six have spots of their own, starting at (282, 220) instead of (282, 192).
    const std::vector<Case> cases{
        // 1, 2, 3, 0 on slots 0, 2, 4, 6.
        {1, {0, 1, 2, 3}, {{62, 432}, {282, 192}, {502, 432}, {282, 672}}},
        // 2, 3, 0 on slots 0, 3, 5.
        {2, {0, 2, 3}, {{116, 586}, {282, 192}, {444, 586}}},
        {0, {0, 1, 2, 3, 4}, {{282, 192}, {502, 432}, {444, 586}, {116, 586}, {62, 432}}},
        {0, {0}, {{282, 192}}},
        {0,
         {0, 1, 2, 3, 4, 5},
         {{282, 220}, {473, 337}, {472, 535}, {282, 640}, {90, 535}, {90, 337}}},
        {0,
         {0, 1, 2, 3, 4, 5, 6, 7},
         {{282, 192},
          {444, 278},
          {502, 432},
          {444, 586},
          {282, 672},
          {116, 586},
          {62, 432},
          {116, 278}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.targets.size() << " targets, acting " << c.acting);
        auto user = fighters({c.acting}, true)[0];
        auto targets = fighters(c.targets, false);
        // The order is turned to begin at the acting index, but the caller's list must stay as it
        // was, since the expected spots are matched to it by position.
        auto before = targets;
        int done = 0;
        BattleLayout::groupSkillLayout(user.get(), targets, c.acting, [&] { ++done; });
        EXPECT_EQ(targets, before);
        run(600);
        EXPECT_EQ(done, 1);
        EXPECT_DOUBLE_EQ(user->x(), 282);
        EXPECT_DOUBLE_EQ(user->y(), 416);
        EXPECT_EQ(spots(targets), c.where);
        BattleLayout::revertBattleLayout(user.get(), targets, [&] { ++done; });
        run(600);
        // The counter is shared by both moves: 1 after the formation and 2 after the return, so a
        // callback that fires twice would show.
        EXPECT_EQ(done, 2);
        EXPECT_DOUBLE_EQ(user->x(), user->posX);
        for (auto& t : targets) EXPECT_DOUBLE_EQ(t->y(), t->posY);
    }
}

TEST_F(BattleLayoutTest, AnEmptyGroupMovesOnlyTheUser) {
    auto user = fighters({2}, true)[0];
    int done = 0;
    BattleLayout::groupSkillLayout(user.get(), {}, 2, [&] { ++done; });
    run(600);
    // The callback still has to fire once with no targets, or a replay waiting on it would not go
    // on.
    EXPECT_EQ(done, 1);
    EXPECT_DOUBLE_EQ(user->y(), 416);
}

TEST_F(BattleLayoutTest, ASingleSkillPutsThePlayersFighterAtTheBottomWhicheverActs) {
    auto own = fighters({0}, true)[0];
    auto rival = fighters({1}, false)[0];
    int done = 0;
    BattleLayout::singleSkillLayout(own.get(), rival.get(), [&] { ++done; });
    run(600);
    EXPECT_EQ(done, 1);
    // Both stand in the same column, on the spots that slots 4 and 0 have in the group formation.
    EXPECT_EQ(spots({own, rival}), (Spots{{282, 672}, {282, 192}}));
}

TEST_F(BattleLayoutTest, StoppingAFormationHaltsTheUserAndTheLastTarget) {
    auto user = fighters({0}, true)[0];
    auto targets = fighters({0, 1, 2}, false);
    int done = 0;
    BattleLayout::groupSkillLayout(user.get(), targets, 0, [&] { ++done; });
    // 200 ms is partway through the move, so there is still something to halt.
    run(200);
    BattleLayout::destroy();
    const auto userAt = std::make_pair(user->x(), user->y());
    const auto lastAt = std::make_pair(targets[2]->x(), targets[2]->y());
    run(600);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(std::make_pair(user->x(), user->y()), userAt);
    EXPECT_EQ(std::make_pair(targets[2]->x(), targets[2]->y()), lastAt);
    // Shows the last target was caught short of slot 5; had it already arrived, standing still
    // would prove nothing.
    EXPECT_NE(lastAt, std::make_pair(116.0, 586.0));
    // Targets before the last are not halted: this one travels on to slot 3 after destroy(),
    // although the callback stays silent.
    EXPECT_EQ(std::make_pair(targets[1]->x(), targets[1]->y()), std::make_pair(444.0, 586.0));
}

}  // namespace
}  // namespace game_test
