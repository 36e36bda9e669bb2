/*
 * Exercises the mission rows and popups of the stage screens: the mission row, the mission window
 * with its batch button and cool-down, the popup that clears the cool-down, the batch results and
 * the description row. Tests build a mission record, hand it to a row or popup, run the button
 * callbacks directly and compare what is shown with what the handlers recorded. The widgets also
 * read shared state: the player's VIP level and energy, the server time and the stored cool-down.
 * Time passes only through a helper that moves the server clock and the timer's manual clock
 * together.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "StagesFixture.h"
#include "game/Global.h"
#include "game/gameScene/duplication/ClearCDPopUp.h"
#include "game/gameScene/duplication/ContinueBattlePan.h"
#include "game/gameScene/duplication/DepictItem.h"
#include "game/gameScene/duplication/DuplicateItem.h"
#include "game/gameScene/duplication/MissionInfo.h"
#include "game/managers/CardManager.h"
#include "game/managers/DuplicateManager.h"
#include "game/managers/FightingTeamManager.h"
#include "game/managers/ItemManager.h"
#include "game/managers/UserInfo.h"
#include "game/tools/TimerUtil.h"

namespace game_test {
namespace {

using game::Global;
using game::gameScene::duplication::ClearCDPopUp;
using game::gameScene::duplication::ContinueBattlePan;
using game::gameScene::duplication::DepictItem;
using game::gameScene::duplication::DuplicateItem;
using game::gameScene::duplication::MissionInfo;
using game::managers::DuplicateManager;
using game::managers::UserInfo;
using game::model::DuplicateVO;
using platform::Json;

// The stages' rows and popups on the popup fixture's stage, with worded texts, a server clock
// that the test moves and the shared 1-second timer on the manual clock.
class StageItemsTest : public StageArtFixture {
protected:
    void SetUp() override {
        StageArtFixture::SetUp();
        game::tools::Config::gi().langConfig = Json::parse(R"({"name": "langConfig",
            "button": {"onclose": "Close", "continuebattle": "Batch {0}", "gobattle": "Back",
                       "restoration": "Clear", "eat": "Eat"},
            "UI": {"costclearcd": "Clear cool-down", "continuebattle": "Batch results"},
            "sentence": {"ontime": "Battle {0}", "costmoney": "Costs {0}"}})");
        game::tools::Lang::resetInstance();
        // A fixed start makes end moments easy to follow: a cool-down of 300 seconds ends at 1300.
        Global::serverTime = 1000;
        // At level 3 the batch button is shown; the batch test lowers the level to 2 to see it
        // hidden.
        UserInfo::gi().vipLevel = 3;
        UserInfo::gi().energy = 30;
    }
    void TearDown() override { StageArtFixture::TearDown(); }

    static platform::Ref<DuplicateVO> mission(int32_t status, int32_t star, int32_t times,
                                              int32_t limit, int32_t type = 1) {
        // The fixed data goes in as config JSON; the player's progress is set on the fields
        // afterwards.
        auto vo = platform::make<DuplicateVO>(Json{
            {"id", 7}, {"area", 1}, {"type", type}, {"name", "M7"}, {"exp", 12}, {"coin", 30}});
        vo->status = status;
        vo->star = star;
        vo->times = times;
        vo->limit_time = limit;
        return vo;
    }
    // The server clock moves on and the shared timer ticks.
    void seconds(int n) {
        // Goes second by second, so the timer ticks along the way. The server time moves before
        // the tick, so a countdown run by that tick already reads the new time.
        for (int i = 0; i < n; ++i) {
            Global::serverTime += 1;
            loop().advance(1000);
        }
    }
};

TEST_F(StageItemsTest, AReusedRowShowsItsStarsMarkAndButtonAfresh) {
    // Filled by the row's handler, which shows what a tap reports besides what the row displays.
    std::vector<std::pair<int, int>> taps;  // (index, state)
    auto row = platform::make<DuplicateItem>(
        platform::Function(
            [&](DuplicateVO*, int32_t index, int32_t state) { taps.emplace_back(index, state); }),
        nullptr, nullptr);
    row->setDupData(mission(DuplicateVO::BOVER, 3, 0, 10), 4);
    EXPECT_EQ(row->starsShown(), 3);
    // The same row object is filled again: 10 battles of 10 use the mission up, and the stars must
    // fall from 3 to 1.
    row->setDupData(mission(DuplicateVO::BOVER, 1, 10, 10), 4);
    EXPECT_EQ(row->starsShown(), 1);
    EXPECT_TRUE(row->usedUp()) << "a passed mission at its limit";
    // A used-up row still reports its tap, with state 2; after the reset the same tap gives state
    // 1. The index 4 comes from setDupData.
    row->onBattleClick();
    row->setDupData(mission(DuplicateVO::BOVER, 1, 2, 10), 4);
    EXPECT_FALSE(row->usedUp()) << "after a reset";
    row->onBattleClick();
    EXPECT_EQ(taps, (std::vector<std::pair<int, int>>{{4, 2}, {4, 1}}));

    EXPECT_FALSE(row->lockShown());
    // Also at 10 of 10, but with the current status, which alone keeps the mark away.
    row->setDupData(mission(DuplicateVO::CURR, 0, 10, 10), 0);
    EXPECT_FALSE(row->usedUp()) << "the current mission never shows the mark";
    EXPECT_EQ(row->starsShown(), 0);
    EXPECT_TRUE(row->batBtn()->visible());
    // Kind 4 has no background, so the one the row held before must leave it.
    row->setDupData(mission(DuplicateVO::SHOW, 0, 0, 10, 4), 0);
    EXPECT_FALSE(row->batBtn()->visible()) << "a shown mission cannot be fought";
    EXPECT_TRUE(row->lockShown()) << "and says so by its lock";
    EXPECT_EQ(row->commBg()->parent(), nullptr) << "a kind without background";
    // Going back from a shown mission to an open one must take the lock off again.
    row->setDupData(mission(DuplicateVO::CURR, 0, 0, 10), 0);
    EXPECT_FALSE(row->lockShown()) << "a reused row opened";
}

TEST_F(StageItemsTest, TheBatchOffersTheSmallestOfTenTheBattlesLeftAndTheEnergy) {
    struct Case {
        int32_t left, energy, offered;
    };
    auto* info = MissionInfo::gi();
    std::vector<std::pair<bool, int32_t>> calls;
    // Offered is the smallest of 10, the battles left and the energy: 7 left with 25 energy gives
    // 7, 30 with 4 gives 4, 20 with 50 gives 10. A zero in either count gives 0 and disables the
    // button.
    for (const Case c :
         {Case{7, 25, 7}, Case{30, 4, 4}, Case{20, 50, 10}, Case{0, 30, 0}, Case{5, 0, 0}}) {
        // Set before setData, which works out the batch from it.
        UserInfo::gi().energy = c.energy;
        // The limit is 30, so 30 - left battles are already fought.
        info->setData(mission(DuplicateVO::BOVER, 3, 30 - c.left, 30));
        info->clickContinueFun =
            platform::Function([&](bool ready, int32_t n) { calls.emplace_back(ready, n); });
        EXPECT_EQ(info->battleTime(), c.offered) << c.left << " " << c.energy;
        EXPECT_EQ(info->continueBtn()->btnEnabel(), c.offered > 0);
        // Clicked in all five cases, the disabled ones too; the list below has just three entries,
        // so the click itself must refuse a batch of 0.
        info->onBtnClick();
    }
    EXPECT_EQ(calls, (std::vector<std::pair<bool, int32_t>>{{true, 7}, {true, 4}, {true, 10}}))
        << "a batch of 0 sends nothing";
    // Left from the last case, which had no energy.
    EXPECT_EQ(info->continueBtn()->text(), "Batch 0");

    UserInfo::gi().vipLevel = 2;
    info->setData(mission(DuplicateVO::BOVER, 3, 3, 10));
    EXPECT_FALSE(info->continueBtn()->visible()) << "VIP 2";
    EXPECT_TRUE(info->timeTf()->visible());
    EXPECT_EQ(info->timeTf()->text(), "3/10");
    for (int32_t status : {DuplicateVO::CURR, DuplicateVO::SHOW}) {
        DuplicateManager::CDTime = 0;
        // A cool-down is running here, so its text is hidden because of the mission's status and
        // not for want of time.
        MissionInfo::setCoolDown(600);
        info->setData(mission(status, 0, 0, 10));
        EXPECT_FALSE(info->continueBtn()->visible());
        EXPECT_FALSE(info->timeTf()->visible());
        EXPECT_FALSE(info->cdTf()->visible());
    }
}

TEST_F(StageItemsTest, TheCoolDownCountsToItsEndMomentAndIsGoneOncePassedOrCleared) {
    auto* info = MissionInfo::gi();
    // Set before the window is filled, as filling it reads the cool-down.
    MissionInfo::setCoolDown(300);
    info->setData(mission(DuplicateVO::BOVER, 3, 0, 10));
    EXPECT_TRUE(info->cdTf()->visible());
    EXPECT_EQ(info->cdTf()->text(), "00:05:00");
    // Battles and energy would allow a batch of 10, so the cool-down alone disables the button.
    EXPECT_FALSE(info->continueBtn()->btnEnabel());
    seconds(100);
    // 300 - 100 = 200 seconds, which is 3 minutes and 20 seconds.
    EXPECT_EQ(info->cdTf()->text(), "00:03:20");
    // Filled again: the time really left, not the stored value again.
    info->setData(mission(DuplicateVO::BOVER, 3, 1, 10));
    EXPECT_EQ(info->cdTf()->text(), "00:03:20");
    // Reaches the end moment exactly: 100 + 200 = 300 seconds. The tick itself hides the text and
    // enables the button, with no new setData.
    seconds(200);
    EXPECT_FALSE(info->cdTf()->visible());
    EXPECT_TRUE(info->continueBtn()->btnEnabel());
    info->setData(mission(DuplicateVO::BOVER, 3, 1, 10));
    EXPECT_FALSE(info->cdTf()->visible()) << "none once passed";

    MissionInfo::setCoolDown(300);
    info->setData(mission(DuplicateVO::BOVER, 3, 1, 10));
    EXPECT_FALSE(info->continueBtn()->btnEnabel());
    MissionInfo::setCoolDown(0);
    // Storing 0 doesn't redraw an open window, so the test asks for the refresh itself.
    info->setContinueBattle();
    EXPECT_FALSE(info->cdTf()->visible()) << "cleared";
    EXPECT_TRUE(info->continueBtn()->btnEnabel());
    // Runs past the 300 seconds of the cleared cool-down: its old end must not touch the button
    // again.
    seconds(400);
    EXPECT_TRUE(info->continueBtn()->btnEnabel());
}

TEST_F(StageItemsTest, TheCoolDownPopupClosesBeforeItsHandlerAndEachOpeningIsNew) {
    int cleared = 0;
    // Starts as true, so the check at the end also fails if the handler never runs.
    bool openAtCall = true;
    // Held here, the first popup outlives its closing: a new one cannot take its address.
    const platform::Ref<ClearCDPopUp> first(ClearCDPopUp::gi());
    first->openWindow(platform::Function([&] { ++cleared; }));
    first->addPopUp();
    first->leftBtn()->callBackFunc()();
    EXPECT_EQ(cleared, 0) << "the way back clears nothing";
    EXPECT_EQ(ClearCDPopUp::current(), nullptr);

    EXPECT_EQ(first->stage(), nullptr) << "the first one is closed";
    auto* second = ClearCDPopUp::gi();
    EXPECT_NE(second, first.get());
    second->openWindow(platform::Function([&] {
        ++cleared;
        // Read inside the handler, the one moment that shows whether the popup had already gone.
        openAtCall = ClearCDPopUp::current() != nullptr;
    }));
    second->addPopUp();
    second->rightBtn()->callBackFunc()();
    EXPECT_EQ(cleared, 1);
    EXPECT_FALSE(openAtCall) << "closed before the clearing request";
}

TEST_F(StageItemsTest, BatchResultsShowARowABattleAndBookTheirDrops) {
    game::tools::Config::gi().cards =
        Json{{"2040", {{"id", 2040}, {"name", "Ann"}}}, {"2041", {{"id", 2041}, {"name", "Bo"}}}};
    // The drop's name is found under key "5", not under 99, the id in its info.
    game::tools::Config::gi().equipments = Json{{"5", {{"id", 5}, {"name", "Sword"}}}};
    auto& team = game::managers::FightingTeamManager::gi();
    // Two cards in the team are the least that shows the separator between names.
    team.setData(Json{{"cardId1", 2040}, {"cardId2", 2041}});
    int closes = 0;
    auto* pan = ContinueBattlePan::gi();
    // Three shapes of result: a full one with a drop, one with an empty award, and one with no
    // coin and an award that names just its type. Each must still give a row.
    pan->openWindow(
        Json::array(
            {Json{{"user_exp", 12},
                  {"coin", 30},
                  {"award",
                   {{"type", "equipment"}, {"num", 5}, {"info", {{"id", 99}, {"eqTypeId", 5}}}}}},
             Json{{"user_exp", 12}, {"coin", 30}, {"award", Json::object()}},
             Json{{"user_exp", 12}, {"award", {{"type", "item"}}}}}),
        12, platform::Function([&] {
            ++closes;
            // The reverse of the cool-down popup: here the handler runs while the popup is still
            // the current one, and the closing follows.
            EXPECT_NE(ContinueBattlePan::current(), nullptr) << "called back first";
        }));
    pan->addPopUp();
    ASSERT_EQ(pan->rowCount(), 3u);
    // Collects the visible text fields among the row's direct children in child order, so entry 0
    // is the battle's heading.
    auto texts = [pan](size_t i) {
        std::vector<std::string> list;
        auto* row = pan->row(i);
        for (int32_t c = 0; c < row->numChildren(); ++c)
            if (auto* tf = dynamic_cast<engine::text::TextField*>(row->getChildAt(c)))
                if (tf->visible()) list.push_back(tf->text());
        return list;
    };
    const auto first = texts(0);
    EXPECT_EQ(first[0], "Battle 1");
    EXPECT_NE(std::find(first.begin(), first.end(), "Ann+12，Bo+12"), first.end())
        << "parted, with nothing after the last card";
    EXPECT_NE(std::find(first.begin(), first.end(), "Sword×1"), first.end());
    // Headings count from 1, so row index 2 is battle 3.
    EXPECT_EQ(texts(2)[0], "Battle 3");
    pan->closeBtn()->callBackFunc()();
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(ContinueBattlePan::current(), nullptr);

    // Not a list: no rows, and a new popup.
    auto* next = ContinueBattlePan::gi();
    EXPECT_NE(next, pan);
    // An object in place of the list must be taken as no battles, and no close handler is given.
    next->openWindow(Json::object(), 12, nullptr);
    EXPECT_EQ(next->rowCount(), 0u);
}

TEST_F(StageItemsTest, TheDescriptionRowShowsItsTextAndTheMealRowIgnoresIt) {
    auto depict = platform::make<DepictItem>(DepictItem::DEPICT);
    depict->setDepictInfo("Chapter one");
    EXPECT_EQ(depict->infoTf()->text(), "Chapter one");
    // The meal kind has no text field, so setDepictInfo must leave without touching one.
    auto meal = platform::make<DepictItem>(DepictItem::ADDPH, nullptr);
    meal->setDepictInfo("ignored");
    EXPECT_EQ(meal->infoTf(), nullptr);
    EXPECT_EQ(meal->eatBtn()->text(), "Eat");
}

}  // namespace
}  // namespace game_test
