/*
 * Checks how a tier's widget switches between its free and its paid state, and what it reports
 * when tapped. A test makes a widget with tier(), feeds it through setTimeData or setCostTime, and
 * then moves time in one of two ways: ticks() runs the shared timer and the server clock together,
 * while adding to Global::serverTime shifts the clock alone. The countdown has to follow the
 * server clock, not the number of ticks it has seen. The clock starts at 1000, so a cool-down of
 * 90 ends at 1090.
 */
#include <gtest/gtest.h>

#include <vector>

#include "RecruitFixture.h"
#include "game/gameScene/store/recruit/RecruitItem.h"

namespace game_test {
namespace {

using game::gameScene::store::recruit::RecruitItem;

class RecruitItemTest : public RecruitFixture {
protected:
    // Takes types 1 to 3 only, since type - 1 indexes the three tables. The widget is also kept in
    // items, so the raw pointer stays valid for the rest of the test.
    RecruitItem* tier(int32_t type) {
        static const char* const banners[] = {"rec_scbanner03", "rec_scbanner04", "rec_scbanner05"};
        static const char* const heads[] = {"rec_head11", "rec_head12", "rec_head13"};
        static const int32_t prices[] = {10, 100, 300};
        auto made = platform::make<RecruitItem>(nullptr, type, banners[type - 1], heads[type - 1],
                                                prices[type - 1],
                                                platform::Function([this](int32_t kind, int32_t t) {
                                                    clicks.push_back({kind, t});
                                                }));
        items.push_back(made);
        return show(made, 12 + 208 * (type - 1), 220);
    }
    // Wants all three conditions at once, so a half-switched widget fails. A false result does not
    // prove the paid state, as one wrong part is enough for it.
    static bool freeState(RecruitItem* item) {
        return item->freeBtn()->visible() && !item->buyBtn()->visible() &&
               !item->moneyTf()->visible();
    }
    static std::string shown(RecruitItem* item) { return item->timeTf()->text(); }

    std::vector<platform::Ref<RecruitItem>> items;
    std::vector<std::pair<int32_t, int32_t>> clicks;
};

TEST_F(RecruitItemTest, ATierIsBuiltWithItsRanksPortraitAndNoButtonUntilItsData) {
    struct Case {
        int32_t type;
        std::vector<double> rankX;
        double headX, headY;
    };
    // Three ranks stand 50 apart from x 33, two stand 65 apart from x 48. For tier 3 the index 2
    // must give null.
    const Case cases[] = {
        {1, {33, 83, 133}, 35, 130}, {2, {33, 83, 133}, 23, 106}, {3, {48, 113}, 23, 102}};
    for (const auto& c : cases) {
        RecruitItem* item = tier(c.type);
        for (size_t i = 0; i < 3; ++i) {
            auto* rank = item->rankImg(static_cast<int32_t>(i));
            if (i >= c.rankX.size()) {
                EXPECT_EQ(rank, nullptr) << c.type;
                continue;
            }
            ASSERT_NE(rank, nullptr);
            EXPECT_EQ(rank->x(), c.rankX[i]) << c.type;
            EXPECT_EQ(rank->y(), 400);
        }
        EXPECT_EQ(item->portrait()->x(), c.headX) << c.type;
        EXPECT_EQ(item->portrait()->y(), c.headY) << c.type;
        EXPECT_FALSE(item->freeBtn()->visible());
        EXPECT_FALSE(item->buyBtn()->visible());
        EXPECT_EQ(shown(item), "");
    }
    // The loop filled items in tier order, so items[2] is tier 3, whose second and last rank is B,
    // and items[0] is tier 1, whose third is D.
    EXPECT_EQ(items[2]->getRankImg(1), "u_scbannerB");
    EXPECT_EQ(items[0]->getRankImg(2), "u_scbannerD");
    EXPECT_TRUE(game::tools::ImageCache::hasImage("530*200")) << "the plate is stretched once";
}

TEST_F(RecruitItemTest, ACooldownCountsDownOnTheServerClockToTheFreeButton) {
    RecruitItem* first = tier(1);
    // A cool-down of 0 gives the free state at once, without waiting for a tick.
    first->setTimeData(3, 5, 0, platform::Value(nullptr), -1);
    EXPECT_EQ(shown(first), "今日免费次数：3/5");
    EXPECT_TRUE(freeState(first));

    RecruitItem* second = tier(2);
    // The end moment is 1000 + 90 = 1090. On a tick the clock has to move before the widget reads
    // it: the first tick makes it 1001, which leaves 89 seconds.
    second->setTimeData(1, 1, 90, platform::Value(1003), 0);
    EXPECT_TRUE(second->buyBtn()->visible());
    EXPECT_TRUE(second->moneyTf()->visible());
    EXPECT_FALSE(second->freeBtn()->visible());
    EXPECT_EQ(shown(second), "00:01:30");
    EXPECT_EQ(second->shaGift(), 1003);
    ticks(1);
    EXPECT_EQ(shown(second), "00:01:29");
    ticks(3);
    EXPECT_EQ(shown(second), "00:01:26");
    // The clock stands at 1004 here; the jump makes it 1088 and the next tick 1089, one second
    // before the end at 1090.
    game::Global::serverTime += 84;  // a reply's clock
    ticks(1);
    EXPECT_EQ(shown(second), "00:00:01");
    EXPECT_FALSE(freeState(second));
    ticks(1);
    EXPECT_TRUE(freeState(second));
    EXPECT_EQ(shown(second), "今日免费次数：1/1") << "as its recruit data shows it";

    // A reply that moves the clock past the end ends it on the next tick.
    second->setCostTime(65);
    // 65 seconds from 1090 end at 1155. The jump and the tick bring the clock to 1191, so a
    // remainder below zero must count as finished too.
    game::Global::serverTime += 100;
    ticks(1);
    EXPECT_TRUE(freeState(second));
    // Nothing for 0: a tier in the free state stays so.
    second->setCostTime(0);
    EXPECT_TRUE(freeState(second));
}

TEST_F(RecruitItemTest, LeavingKeepsTheEndMomentWhateverTheTicks) {
    RecruitItem* item = tier(3);
    item->setTimeData(1, 1, 120, platform::Value(nullptr), 1);
    // Stopped before any tick: the end moment stays.
    item->stopCDTime();
    EXPECT_EQ(item->saveTime(), 1120);
    game::Global::serverTime += 30;  // 30 seconds away
    // The remainder comes from the stored end moment: 1120 - 1030 = 90 seconds.
    item->goon();
    EXPECT_EQ(shown(item), "00:01:30");
    ticks(10);
    EXPECT_EQ(shown(item), "00:01:20");
    item->stopCDTime();
    // The clock goes from 1040 to 1045 while the label stands still, so goon() has to show 1120 -
    // 1045 = 75 seconds.
    ticks(5);  // the server clock runs on while the store is away
    EXPECT_EQ(shown(item), "00:01:20") << "no tick while stopped";
    item->goon();
    EXPECT_EQ(shown(item), "00:01:15");
    item->stopCDTime();
    game::Global::serverTime += 200;  // away past the end
    item->goon();
    EXPECT_TRUE(freeState(item));
    EXPECT_EQ(shown(item), "今日免费次数：1/1");
    // Free when the data came, the store left and shown again: the same count text.
    item->setTimeData(1, 1, 0, platform::Value(nullptr), 1);
    EXPECT_EQ(shown(item), "今日免费次数：1/1");
    item->stopCDTime();
    item->goon();
    EXPECT_EQ(shown(item), "今日免费次数：1/1") << "leaving and coming back changes nothing";
}

TEST_F(RecruitItemTest, FreeClicksReportTheTierAndTheCountDropsOnlyOnSuccess) {
    RecruitItem* item = tier(1);
    item->setTimeData(2, 5, 0, platform::Value(nullptr), -1);
    tapOn(item->freeBtn());
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0], std::make_pair(RecruitItem::FREE, 1));
    EXPECT_EQ(item->freeTime(), 2) << "a draw not yet answered keeps the count";
    // The tap alone changed nothing, so the test plays the part of a successful reply: the count
    // goes from 2 to 1, and the new cool-down brings up the buy button that is tapped next.
    item->lowerFreeTime();
    item->setCostTime(600);
    tapOn(item->buyBtn());
    EXPECT_EQ(clicks.back(), std::make_pair(RecruitItem::COST, 1));
    game::Global::serverTime += 599;
    ticks(1);
    EXPECT_EQ(shown(item), "今日免费次数：1/5");
}

TEST_F(RecruitItemTest, TheFirstPaidDrawBannerGoesForGood) {
    RecruitItem* item = tier(3);
    item->setTimeData(1, 1, 0, platform::Value(nullptr), 0);
    ASSERT_NE(item->firstSp(), nullptr);
    EXPECT_EQ(item->firstSp()->parent(), item);
    EXPECT_EQ(item->ricon()->parent(), item->firstSp());
    item->setTimeData(1, 1, 0, platform::Value(nullptr), 1);
    // The banner is only taken off its parent; the object itself stays, so firstSp() can still be
    // asked for it.
    EXPECT_EQ(item->firstSp()->parent(), nullptr);
    item->setTimeData(1, 1, 0, platform::Value(nullptr), 0);
    EXPECT_EQ(item->firstSp()->parent(), nullptr) << "not back after the first paid draw";
    RecruitItem* cheap = tier(1);
    cheap->setFirstRecruit(0);
    EXPECT_EQ(cheap->firstSp(), nullptr) << "tier 1 has no banner";
}

}  // namespace
}  // namespace game_test
