/*
 * Plays the turntable page against the local server by tapping its buttons, and checks after each
 * reply what the page shows, what the client has booked and how often each endpoint was asked. A
 * draw has two phases: replies() handles the answer, which books the rewards and sets the stop
 * cell, and stepsToTheEnd() then runs the highlight until the reward window opens. The tests close
 * that window before they tap on. State is carried from step to step, so later numbers (silver,
 * free counts, won rows) depend on the draws made before them.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/text/TextField.h"
#include "game/ServerStateCheck.h"
#include "game/gameScene/activity/lottery/LotteryFixture.h"
#include "game/managers/ItemManager.h"
#include "game/model/EquipmentVo.h"
#include "game/model/ItemVo.h"
#include "game/model/SkillVo.h"
#include "game/tools/BaseButton.h"
#include "game/tools/Lang.h"
#include "game/ui/button/CloseButton.h"
#include "game/ui/button/GreenButton.h"
#include "game/ui/windows/equipmentInfo/EquipmentInfoWindow.h"
#include "game/ui/windows/skillInfo/SkillInfoWindow.h"

namespace game_test {
namespace {

using game::tools::Lang;
using platform::Json;

class LotteryFlowTest : public LotteryFixture {
protected:
    // Read from the booked user data, not from the page, so comparing it with moneyTf shows
    // whether the text followed the booking.
    static std::string silverText() { return std::to_string(game::managers::UserInfo::gi().money); }
    // The first cell of the ring shown with the given kind, or -1.
    static int cellOfKind(LotteryActivityPan* pan, int32_t kind) {
        for (int i = 0; i < 12; ++i)
            if (pan->cell(size_t(i))->itemType() == kind) return i;
        // Callers assert 0 or more before casting to size_t, where -1 would become a huge index.
        return -1;
    }
    // The picture keys of the twelve cells.
    static std::vector<std::string> keys(LotteryActivityPan* pan) {
        // Two rings are compared as a whole through these keys, in cell order; counts are not part
        // of the comparison.
        std::vector<std::string> out;
        for (int i = 0; i < 12; ++i) out.push_back(pan->cell(size_t(i))->imgKey());
        return out;
    }
};

TEST_F(LotteryFlowTest, DrawsBookTheirRewardsRunTheHighlightToTheWonCellAndOpenTheRewardWindow) {
    playOnTheMainPage("turntable");
    auto* pan = openLottery();
    ASSERT_NE(pan, nullptr) << "the wiring builds the turntable for type 6";
    EXPECT_EQ(asked("/ActivityTurntable/getUserTurntableInfo"), 1u);
    ASSERT_TRUE(pan->listsIn());
    EXPECT_EQ(pan->priceTf()->text(), "1/         100");
    EXPECT_EQ(pan->freeTf()->text(), "1");
    EXPECT_EQ(pan->freeRTf()->text(), "1");
    EXPECT_EQ(pan->moneyTf()->text(), silverText());
    EXPECT_TRUE(pan->commBtn()->selected());
    for (int i = 0; i < 12; ++i) {
        EXPECT_FALSE(pan->cell(size_t(i))->empty()) << i;
        EXPECT_EQ(pan->cell(size_t(i))->index, i);
    }
    // No draw has been made yet, so there is no stop cell to frame.
    EXPECT_TRUE(framedCells(pan).empty());
    expectLayoutOk(game::Global::gameLayer.get(), "the turntable lottery", kStrictLayout);

    // The free draw: booked at once, then three laps and on to the won cell.
    const std::string silver = silverText();
    // Uses up the one free draw shown above, so the ten-draw further down has to be paid for.
    tapOn(pan->oneTimeBtn());
    replies();
    EXPECT_EQ(asked("/ActivityTurntable/lottery"), 1u);
    ASSERT_EQ(pan->reward().size(), 1u);
    const Json won = pan->reward()[0];
    // The stop cell is known as soon as the reply is handled, before the highlight has taken a
    // step.
    EXPECT_EQ(pan->selectIdx(), pan->getRewardIndex(won));
    ASSERT_GE(pan->selectIdx(), 0) << won.dump();
    // Item rewards are looked up in the item manager; a skill or equipment reward skips this
    // check. The count is a lower bound because the account may have held some already.
    if (won["type"] == "item") {
        auto held = game::managers::ItemManager::gi().getAItemVo(won["id"].get<int32_t>());
        ASSERT_TRUE(held) << "booked before the highlight";
        EXPECT_GE(held->num, won["num"].get<int32_t>());
    }
    EXPECT_EQ(pan->freeTf()->text(), "0");
    EXPECT_EQ(pan->moneyTf()->text(), silver) << "a free draw costs nothing";
    // isLottery() is true when the panel is idle and false from the draw until the highlight has
    // ended.
    EXPECT_FALSE(pan->isLottery());
    EXPECT_TRUE(pan->highlightRunning());
    EXPECT_FALSE(rewardWindowShown());

    // Nothing but the cells answers while the highlight runs (it steps on while the taps take
    // their frames).
    const auto place = [pan] { return pan->highlighted() ? pan->highlighted()->index : -1; };
    // The highlight has not stepped yet, so this is -1, one place before cell 0.
    const int before = place();
    // The cast gives the braced list a single element type, which the range loop needs.
    for (auto* button :
         {pan->highBtn(), pan->oneTimeBtn(), pan->tenTimeBtn(),
          static_cast<game::tools::BaseButton*>(pan->refreshBtn()), pan->selfGiftBtn()})
        tapOn(button);
    // Lets a request that a tap might have sent reach the server before the counts are read.
    replies();
    // Recovers the steps taken during the taps from the cells alone: from -1 to cell 3 gives (3 +
    // 1 + 12) % 12 = 4. This holds while the taps take fewer than twelve steps, since a full lap
    // would vanish in the modulo.
    const int stepped = (place() - before + 12) % 12;
    EXPECT_EQ(pan->kind(), 0);
    EXPECT_EQ(asked("/ActivityTurntable/lottery"), 1u);
    EXPECT_EQ(asked("/ActivityTurntable/updateReward"), 0u);
    EXPECT_EQ(LotterySelfGiftsPan::current(), nullptr);

    // Three laps are 36 steps and step 37 lights cell 0, so a stop on cell 5 takes 42 steps in
    // all, counting those already taken during the taps.
    EXPECT_EQ(stepped + stepsToTheEnd(pan), 37 + pan->selectIdx());
    EXPECT_EQ(framedCells(pan), std::vector<int>{pan->selectIdx()}) << "the stop cell stays framed";
    EXPECT_TRUE(pan->isLottery());
    ASSERT_TRUE(rewardWindowShown());
    EXPECT_EQ(ReceiveAwardPopUp::current()->shownRows(), 1);
    expectLayoutOk(game::Global::windowLayer.get(), "the turntable's reward window", kStrictLayout);
    closeRewardWindow();

    // A paid ten-draw: the silver follows the reply, the highlight stops on the last reward.
    const int firstStop = pan->selectIdx();
    // The free draw is spent, so this costs ten times the price of 100 shown at the start.
    tapOn(pan->tenTimeBtn());
    replies();
    EXPECT_EQ(pan->moneyTf()->text(), silverText());
    // The silver text saved before the free draw still serves as the base, because that draw cost
    // nothing.
    EXPECT_EQ(game::managers::UserInfo::gi().money, std::stoi(silver) - 1000);
    ASSERT_EQ(pan->reward().size(), 10u);
    EXPECT_EQ(pan->selectIdx(), pan->getRewardIndex(pan->reward()[9]));
    EXPECT_EQ(framedCells(pan), std::vector<int>{firstStop}) << "framed until the first step";
    // Ten rewards still make one run of the highlight, with the same length rule as a single draw.
    EXPECT_EQ(stepsToTheEnd(pan), 37 + pan->selectIdx());
    ASSERT_TRUE(rewardWindowShown());
    EXPECT_EQ(ReceiveAwardPopUp::current()->shownRows(), 10);
    expectLayoutOk(game::Global::windowLayer.get(), "the turntable's ten rewards", kStrictLayout);
    closeRewardWindow();

    // The luxury ring, then a free refresh that keeps it shown.
    const auto lucky = keys(pan);
    tapOn(pan->highBtn());
    EXPECT_EQ(pan->kind(), 1);
    EXPECT_TRUE(pan->highBtn()->selected());
    EXPECT_FALSE(pan->commBtn()->selected());
    EXPECT_EQ(pan->priceTf()->text(), "1/         300");
    // The tab swaps the ring at once; no reply is waited for here.
    EXPECT_NE(keys(pan), lucky);
    const auto luxury = keys(pan);
    expectLayoutOk(game::Global::gameLayer.get(), "the turntable's luxury ring", kStrictLayout);
    tapOn(pan->highBtn());
    EXPECT_EQ(pan->kind(), 1) << "the tab of the ring shown does nothing";
    // The free refresh count goes from 1 to 0, and the new ring must appear without falling back
    // to the first tab.
    tapOn(pan->refreshBtn());
    replies();
    EXPECT_EQ(asked("/ActivityTurntable/updateReward"), 1u);
    EXPECT_EQ(pan->kind(), 1);
    EXPECT_EQ(pan->priceTf()->text(), "1/         300");
    EXPECT_EQ(pan->freeRTf()->text(), "0");
    EXPECT_NE(keys(pan), luxury);
    loop().advance(2000);
    expectLayoutOk(game::Global::gameLayer.get(), "the refreshed luxury ring", kStrictLayout);

    // A skill and an equipment cell open their detail windows at level 1; an item cell nothing.
    const int skill = cellOfKind(pan, LotteryActivityPan::SKILL_CELL);
    // The checks below need the refreshed luxury ring to hold at least one cell of each kind.
    ASSERT_GE(skill, 0);
    tapOn(pan->cell(size_t(skill)));
    auto* skillWindow = game::ui::windows::skillInfo::SkillInfoWindow::current();
    ASSERT_NE(skillWindow, nullptr);
    auto* vo = skillWindow->vo().as<game::model::SkillVo>();
    ASSERT_NE(vo, nullptr);
    EXPECT_EQ(vo->level, 1);
    expectLayoutOk(game::Global::windowLayer.get(), "a turntable skill's window", kStrictLayout);
    // Its two buttons are worded from their keys, and the second closes it.
    EXPECT_EQ(skillWindow->leftBtn()->text(), "继续");
    EXPECT_EQ(skillWindow->rightBtn()->text(), "取消");
    tapOn(skillWindow->rightBtn());
    EXPECT_EQ(game::ui::windows::skillInfo::SkillInfoWindow::current(), nullptr);
    const int equipment = cellOfKind(pan, LotteryActivityPan::EQUIPMENT_CELL);
    ASSERT_GE(equipment, 0);
    tapOn(pan->cell(size_t(equipment)));
    auto* equipWindow = game::ui::windows::equipmentInfo::EquipmentInfoWindow::current();
    ASSERT_NE(equipWindow, nullptr);
    auto* equipVo = equipWindow->vo().as<game::model::EquipmentVo>();
    ASSERT_NE(equipVo, nullptr);
    EXPECT_EQ(equipVo->level, 1);
    expectLayoutOk(game::Global::windowLayer.get(), "a turntable equipment's window",
                   kStrictLayout);
    EXPECT_EQ(equipWindow->leftBtn()->text(), "继续");
    EXPECT_EQ(equipWindow->rightBtn()->text(), "关闭");
    // This window is closed by its left button, the skill window above by its right one.
    tapOn(equipWindow->leftBtn());
    EXPECT_EQ(game::ui::windows::equipmentInfo::EquipmentInfoWindow::current(), nullptr);
    const int item = cellOfKind(pan, LotteryActivityPan::ITEM_CELL);
    ASSERT_GE(item, 0);
    tapOn(pan->cell(size_t(item)));
    EXPECT_EQ(game::ui::windows::skillInfo::SkillInfoWindow::current(), nullptr);
    EXPECT_EQ(game::ui::windows::equipmentInfo::EquipmentInfoWindow::current(), nullptr);

    // The won list: eleven rows in the order won.
    platform::system::LocalDate::setForTesting(platform::system::LocalDate{2014, 2, 5});
    // The month counts from 0, so the date {2014, 2, 5} set above reads 2014-3-5. TearDown()
    // removes the fixed date.
    tapOn(pan->selfGiftBtn());
    auto* list = LotterySelfGiftsPan::current();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->timeTf()->text(), "2014-3-5");
    // One free draw and ten paid ones; the refresh adds no row.
    ASSERT_EQ(list->rowCount(), 11u);
    const Json& first = pan->selfGifts()[0];
    EXPECT_EQ(first["type"], won["type"]);
    EXPECT_EQ(first["id"], won["id"]);
    const std::string row = list->rowAt(0)->text();
    // rfind() from position 0 matches at the start or not at all, so this tests that the row
    // begins with the worded prefix.
    EXPECT_EQ(row.rfind(Lang::gi().getActivity("receive"), 0), 0u) << row;
    EXPECT_NE(row.find("×" + std::to_string(first["num"].get<int>())), std::string::npos) << row;
    list->cardList()->validate();
    expectLayoutOk(game::Global::windowLayer.get(), "the turntable's won list", kStrictLayout);
    tapOn(list->closeBtn());
    EXPECT_EQ(LotterySelfGiftsPan::current(), nullptr);
    expectClientMatchesServer("the end");
}

// The rings belong to the server's day: shown again the same day nothing is asked; shown after
// the day turned, the page asks again, and a draw's prize is on a cell of the rings shown.
TEST_F(LotteryFlowTest, ShownAfterTheServersDayTurnedTheRingsAreAskedAgain) {
    // A separate account, so the free counts and the request counts start fresh.
    playOnTheMainPage("turntable-day");
    auto* pan = openLottery();
    ASSERT_NE(pan, nullptr);
    ASSERT_TRUE(pan->listsIn());
    const auto firstDay = keys(pan);
    tapOn(pan->oneTimeBtn());
    replies();
    stepsToTheEnd(pan);
    closeRewardWindow();
    EXPECT_EQ(pan->freeTf()->text(), "0");

    // Leaves the page so that opening it again counts as a new showing.
    tapHome();
    loop().advance(2000);
    openLottery();
    EXPECT_EQ(asked("/ActivityTurntable/getUserTurntableInfo"), 1u) << "the same day";

    // The server's day moves on while the page is open; the new request is expected at the next
    // showing.
    nextServerDay();
    tapHome();
    loop().advance(2000);
    openLottery();
    // The pointer from the first opening is still used below, so the panel has to survive being
    // left and shown again.
    EXPECT_EQ(asked("/ActivityTurntable/getUserTurntableInfo"), 2u);
    EXPECT_EQ(pan->freeTf()->text(), "1") << "a new day's free draw";
    EXPECT_EQ(pan->freeRTf()->text(), "1");
    EXPECT_NE(keys(pan), firstDay) << "the new day's rings";
    expectLayoutOk(game::Global::gameLayer.get(), "the next day's turntable", kStrictLayout);

    tapOn(pan->tenTimeBtn());
    replies();
    ASSERT_EQ(pan->reward().size(), 10u);
    // A panel still holding the old day's rings could get a prize that lies on none of its cells,
    // which would give -1 here.
    for (const Json& won : pan->reward()) EXPECT_GE(pan->getRewardIndex(won), 0) << won.dump();
    stepsToTheEnd(pan);
    closeRewardWindow();
    expectClientMatchesServer("the end");
}

}  // namespace
}  // namespace game_test
