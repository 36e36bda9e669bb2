#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "ReplayFixture.h"
#include "game/gameScene/battle/BattleLast.h"

namespace game_test {
namespace {

using game::gameScene::battle::BattleLast;
using Fighters = std::vector<platform::Ref<game::gameScene::battle::item::BattleCardItem>>;

class BattleLastTest : public ReplayFixture {
protected:
    void SetUp() override {
        ReplayFixture::SetUp();
        last = platform::make<BattleLast>();
        last->addEventListener(BattleLast::BATTLE_END, [this] { endAt.push_back(clock); });
    }
    void TearDown() override {
        last->dispose();
        last = nullptr;
        ReplayFixture::TearDown();
    }
    // Fighters of a side with these hit points (will 0), line-up indices from `first`.
    Fighters make(bool self, std::vector<int32_t> hps, int32_t first = 3) {
        Fighters list;
        for (size_t i = 0; i < hps.size(); ++i)
            list.push_back(fighter(self, first + static_cast<int32_t>(i), hps[i]));
        return list;
    }
    // Runs until ms on the finale's clock, noting when each fighter falls.
    void runTo(double ms, const Fighters& watched, std::vector<double>* fallen) {
        for (; clock < ms; clock += 2) {
            loop().advance(2);
            for (size_t i = 0; i < watched.size(); ++i)
                if ((*fallen)[i] < 0 && watched[i]->blood() == 0) (*fallen)[i] = clock + 2;
        }
    }

    platform::Ref<BattleLast> last;
    std::vector<double> endAt;
    double clock = 0;
};

TEST_F(BattleLastTest, TheWorkedExampleFallsInTurnAndEndsNearTenSeconds) {
    Fighters self = make(true, {100, 200, 200});
    Fighters rival = make(false, {400, 400});
    last->addLastCard(self, rival, true);
    EXPECT_EQ(last->selfTime(), 5);
    EXPECT_EQ(last->rivalTime(), 10);
    EXPECT_DOUBLE_EQ(last->selfPeriod(), 1666);
    EXPECT_DOUBLE_EQ(last->rivalPeriod(), 5000);
    EXPECT_DOUBLE_EQ(frameRate(), 24);
    Fighters all = self;
    all.insert(all.end(), rival.begin(), rival.end());
    std::vector<double> fallen(all.size(), -1);
    runTo(20000, all, &fallen);
    EXPECT_NEAR(fallen[0], 1666, 20);
    EXPECT_NEAR(fallen[1], 3332, 20);
    EXPECT_NEAR(fallen[2], 4998, 20);
    EXPECT_NEAR(fallen[3], 5000, 20);
    // The player's side was done at 6.664 s and stopped the rival's falls.
    EXPECT_LT(fallen[4], 0);
    ASSERT_EQ(endAt.size(), 1u);
    EXPECT_NEAR(endAt[0], 10000, 100);
    EXPECT_DOUBLE_EQ(frameRate(), 60);
    EXPECT_FALSE(last->running());
}

// The last ticks and the end of the first will bar fall on the same moment; on the wall clock
// the bar's tween may come a little before the timers or after them. Whichever comes first,
// the same fighters fall: a fall due when the falls stop comes too late.
TEST_F(BattleLastTest, TheSameSurvivorsFallTheSameWhetherTheEndOrTheLastTicksComeFirst) {
    struct Case {
        const char* name;
        std::vector<int32_t> self, rival;
        std::vector<int32_t> fallen;  // per fighter, self's then the rival's
    };
    const Case cases[] = {
        // The player 10 s (5 s apart), the rival 5 s: its stop at 10 s meets the player's tick.
        {"the player ahead", {300, 300}, {100}, {0, 300, 0}},
        {"the rival ahead", {100}, {300, 300, 300, 300}, {0, 0, 0, 0, 300}},
    };
    for (const auto& c : cases) {
        for (const bool endFirst : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (endFirst ? ", the end first" : ", ticks first"));
            Fighters self = make(true, c.self), rival = make(false, c.rival);
            const size_t ends = endAt.size();
            last->addLastCard(self, rival, true);
            std::vector<double> none;
            runTo(clock + 9998, {}, &none);
            // The short side's will bar ends the finale: its tween came early, or after the
            // ticks of the 10-second mark.
            if (!endFirst) runTo(clock + 2, {}, &none);
            if (last->selfTime() == BattleLast::SHORT_SECONDS)
                last->onSelfFail();
            else
                last->onRivalFail();
            runTo(clock + 2000, {}, &none);
            EXPECT_EQ(endAt.size(), ends + 1);
            std::vector<int32_t> blood;
            for (const auto* side : {&self, &rival})
                for (const auto& f : *side) blood.push_back(f->blood());
            EXPECT_EQ(blood, c.fallen);
        }
    }
}

TEST_F(BattleLastTest, TimesAndPeriodsFollowTheSums) {
    struct Case {
        std::vector<int32_t> self, rival;
        int32_t selfTime, rivalTime;
        double selfPeriod, rivalPeriod;
    };
    const Case cases[] = {
        {{300}, {300}, 5, 10, 5000, 10000},       // equal sums: the player drains first
        {{500}, {100, 100}, 10, 5, 10000, 2500},  // one survivor with the larger sum
        {std::vector<int32_t>(8, 10), {900}, 5, 10, 625, 10000},  // eight: 625 ms
        // Sums past 32 bits: two survivors at the top value stay ahead of one.
        {{INT32_MAX, INT32_MAX}, {INT32_MAX}, 10, 5, 5000, 5000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.self.size());
        last->addLastCard(make(true, c.self), make(false, c.rival), false);
        EXPECT_EQ(last->selfTime(), c.selfTime);
        EXPECT_EQ(last->rivalTime(), c.rivalTime);
        EXPECT_DOUBLE_EQ(last->selfPeriod(), c.selfPeriod);
        EXPECT_DOUBLE_EQ(last->rivalPeriod(), c.rivalPeriod);
        int64_t sum = 0;
        for (int32_t hp : c.self) sum += hp;
        EXPECT_EQ(last->selfSum(), sum);
        last->stop();
    }
}

TEST_F(BattleLastTest, SurvivorsStandInRowsNumberedFromOne) {
    Fighters self = make(true, {10, 10, 10, 10, 10}, 2);
    Fighters rival = make(false, {10, 10}, 5);
    last->addLastCard(self, rival, true);
    for (size_t i = 0; i < self.size(); ++i) {
        EXPECT_EQ(self[i]->index(), static_cast<int32_t>(i));
        EXPECT_EQ(self[i]->numTf()->text(), std::to_string(i + 1));
        // Two rows between the bars and the player's name plate.
        EXPECT_NEAR(self[i]->scaleX(), 0.74, 0.005) << "five in rows of three";
    }
    EXPECT_DOUBLE_EQ(self[3]->x(), self[0]->x());
    EXPECT_GT(self[3]->y(), self[0]->y());
    EXPECT_DOUBLE_EQ(self[2]->y(), self[0]->y());
    EXPECT_GT(self[2]->x(), self[1]->x());
    // Two of the rival's at full size, side by side on the right half.
    EXPECT_EQ(rival[1]->scaleX(), 1);
    EXPECT_DOUBLE_EQ(rival[1]->y(), rival[0]->y());
    EXPECT_GT(rival[0]->x(), 320 - 62);
    EXPECT_GT(rival[1]->x(), rival[0]->x());
    EXPECT_EQ(rival[1]->index(), 1);
}

TEST_F(BattleLastTest, ASideWithoutSurvivorsIsDoneAtOnce) {
    Fighters rival = make(false, {50, 50});
    last->addLastCard({}, rival, false);
    EXPECT_DOUBLE_EQ(last->selfPeriod(), 0);
    std::vector<double> fallen(rival.size(), -1);
    runTo(20000, rival, &fallen);
    EXPECT_LT(fallen[0], 0);
    EXPECT_LT(fallen[1], 0);
    ASSERT_EQ(endAt.size(), 1u);
    EXPECT_NEAR(endAt[0], 10000, 100);
}

TEST_F(BattleLastTest, TheEndStopsEveryBarSoItComesOnceAndAStopLeavesNothing) {
    last->addLastCard(make(true, {100}), make(false, {100}), true);
    clock = 0;
    std::vector<double> none;
    runTo(30000, {}, &none);
    EXPECT_EQ(endAt.size(), 1u);
    const double drained = last->drained(BattleLast::SELF_WILL);
    runTo(40000, {}, &none);
    EXPECT_DOUBLE_EQ(last->drained(BattleLast::SELF_WILL), drained);
    // A new finale refills the bars; stopping it ends everything without "BATTLE_END".
    Fighters self = make(true, {100, 100});
    last->addLastCard(self, make(false, {100}), true);
    EXPECT_DOUBLE_EQ(last->drained(BattleLast::SELF_HP), 0);
    runTo(41000, {}, &none);
    last->stop();
    EXPECT_DOUBLE_EQ(frameRate(), 60);
    runTo(60000, {}, &none);
    EXPECT_EQ(endAt.size(), 1u);
    EXPECT_EQ(self[1]->blood(), 100);
}

}  // namespace
}  // namespace game_test
