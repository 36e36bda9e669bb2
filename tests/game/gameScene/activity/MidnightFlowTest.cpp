#include <gtest/gtest.h>

#include <string>

#include "engine/text/TextField.h"
#include "game/ScreenShot.h"
#include "game/ServerClockFixture.h"
#include "game/ServerStateCheck.h"
#include "game/gameScene/activity/c_login/CLoginActivityPan.h"
#include "game/gameScene/activity/dash/DashActivityPan.h"
#include "game/gameScene/activity/dash/DashBattlePan.h"
#include "game/gameScene/activity/dash/DashFirstPan.h"
#include "game/gameScene/activity/eat/EatActivityPan.h"
#include "game/gameScene/activity/gow/GodOfWealthActivityPan.h"
#include "game/gameScene/activity/gow/RollItem.h"
#include "game/gameScene/activity/lottery/LotteryActivityPan.h"
#include "game/gameScene/activity/lottery/LotteryGiftItem.h"
#include "game/gameScene/activity/stealSky/StealSkyActivityPan.h"
#include "game/managers/UserInfo.h"
#include "game/tools/BaseButton.h"
#include "game/tools/Lang.h"
#include "game/tools/ServerDay.h"
#include "game/ui/button/BlueButton.h"
#include "game/ui/button/GreenBigButton.h"
#include "game/ui/button/GreenButton.h"
#include "game/ui/windows/DialoguePopUp.h"
#include "game/ui/windows/ReceiveAwardPopUp.h"
#include "game/ui/windows/equipmentInfo/EquipmentInfoWindow.h"
#include "game/ui/windows/skillInfo/SkillInfoWindow.h"

namespace game_test {
namespace {

using game::Global;
using game::tools::Lang;
using game::ui::windows::DialoguePopUp;
using game::ui::windows::ReceiveAwardPopUp;

// The activity hub's daily pages left open while the server's day turns, or a period of it
// begins or ends, and then acted on; a second device of the player acts between two taps. The
// pages ask again by themselves and show what the server holds.
class MidnightFlowTest : public ServerClockFixture {
protected:
    template <class Page>
    Page* page(size_t position) {
        return hub() ? dynamic_cast<Page*>(hub()->panelAt(position)) : nullptr;
    }
    // A new player past nothing but the sign-in, on the server's clock at `second` of kToday.
    void newPlayerAt(const std::string& account, int64_t second) {
        serverAt(second);
        startServer();
        enterAsNewPlayer(account, {{"name", "Hana"}, {"cardId", "2040"}});
    }
    void checkLayout(const std::string& where) {
        settle();
        expectLayoutOk(Global::gameLayer.get(), where, kStrictLayout);
    }
    static std::string activity(const char* key) { return Lang::gi().getActivity(key); }
    // The detail window a steal opened, closed by its close button.
    void closeStolenWindow() {
        using game::ui::windows::equipmentInfo::EquipmentInfoWindow;
        using game::ui::windows::skillInfo::SkillInfoWindow;
        loop().advance(600);
        if (auto* equipment = EquipmentInfoWindow::current()) {
            expectLayoutOk(equipment, "the stolen equipment", kStrictLayout);
            tapOn(equipment->leftBtn());
        } else if (auto* skill = SkillInfoWindow::current()) {
            expectLayoutOk(skill, "the stolen skill", kStrictLayout);
            tapOn(skill->rightBtn());
        } else {
            ADD_FAILURE() << "no detail window after the steal";
        }
        loop().advance(600);
    }
    void closeRewardWindow(const std::string& where) {
        auto* window = ReceiveAwardPopUp::current();
        ASSERT_TRUE(window && window->parent()) << "no reward window: " << where;
        loop().advance(600);
        expectLayoutOk(window, where, kStrictLayout);
        tapClose(window);
        loop().advance(600);
    }
};

// Lunch begins at 12:00 with the page open, dinner while the hub is left (the footer shows the
// page again), another device eats the dinner between the showing and the tap, and midnight
// turns both meals back to later today.
TEST_F(MidnightFlowTest, TheMealPageFollowsTheMealWindowsAndAMealEatenOnAnotherDevice) {
    using game::gameScene::activity::eat::EatActivityPan;
    newPlayerAt("meal-clock", 11 * kHour + 59 * 60 + 50);
    openPage(0);
    auto* eat = page<EatActivityPan>(0);
    ASSERT_NE(eat, nullptr);
    EXPECT_EQ(eat->statusText(0)->text(), activity("timeYetToCome"));
    EXPECT_FALSE(eat->eatBtn()->visible());
    checkLayout("the meal page before lunch");
    const auto asks = [this] { return asked("/activity_energy/getData"); };
    size_t before = asks();

    passUntil(12 * kHour + 3);
    EXPECT_GT(asks(), before) << "asked again as lunch began";
    EXPECT_EQ(eat->statusText(0)->text(), activity("ontime"));
    ASSERT_TRUE(eat->eatBtn()->visible());
    checkLayout("the meal page at lunch");
    const int32_t energy = game::managers::UserInfo::gi().energy;
    tapOn(eat->eatBtn());
    settle();
    EXPECT_EQ(eat->statusText(0)->text(), activity("haseat"));
    EXPECT_EQ(game::managers::UserInfo::gi().energy, energy + 30);

    // The hub left over the afternoon and shown again by the footer's button after 18:00.
    tapHome();
    loop().advance(1000);
    serverAt(18 * kHour + 10 * 60);
    syncClient();
    before = asks();
    tapFooter(4);
    settle();
    ASSERT_EQ(hub()->currentIndex(), 0) << "the footer keeps the page shown last";
    EXPECT_GT(asks(), before) << "a showing after dinner began asks";
    EXPECT_EQ(eat->statusText(1)->text(), activity("ontime"));
    ASSERT_TRUE(eat->eatBtn()->visible());
    checkLayout("the meal page at dinner");

    // The player's other phone eats the dinner; the tap here is refused and the page asks.
    SecondDevice other(serverPort(), "meal-clock");
    EXPECT_EQ(other.send("activity_energy", "getEnergy", "type=dinner")["errno"], 0);
    before = asks();
    tapOn(eat->eatBtn());
    settle();
    EXPECT_GT(asks(), before) << "the refusal asks the meals again";
    EXPECT_EQ(eat->statusText(1)->text(), activity("haseat"));
    EXPECT_FALSE(eat->eatBtn()->visible());
    checkLayout("the meal page after the other phone ate");
    expectClientMatchesServer("after a meal eaten on the other phone");

    // Midnight with the page open: both meals lie ahead again.
    serverAt(23 * kHour + 59 * 60 + 55);
    syncClient();
    before = asks();
    passUntil(3, 1);
    EXPECT_GT(asks(), before) << "asked again at midnight";
    EXPECT_EQ(eat->statusText(0)->text(), activity("timeYetToCome"));
    EXPECT_EQ(eat->statusText(1)->text(), activity("timeYetToCome"));
    EXPECT_FALSE(eat->eatBtn()->visible());
    checkLayout("the meal page after midnight");
    saveShot(engineObject.get(), "midnight-meal");
    expectClientMatchesServer("the end");
}

// The day's three steals are spent; the page stays open over midnight and steals again.
TEST_F(MidnightFlowTest, TheStealPageOpensTheNewDaysStealsAtMidnight) {
    using game::gameScene::activity::stealSky::StealSkyActivityPan;
    storedPlayerAt("steal-clock", 23 * kHour + 59 * 60 + 50, [this](platform::Json& state) {
        state["daily_activity"]["kiss"] = platform::Json{{"day", kToday / kDay}, {"times", 3}};
    });
    openPage(1);
    auto* steal = page<StealSkyActivityPan>(1);
    ASSERT_NE(steal, nullptr);
    const auto counts = [](const char* shown) {
        return Lang::gi().getBtn("alstealtime", {platform::Value(shown)});
    };
    EXPECT_EQ(steal->infoTf()->text(), counts("3/3"));
    EXPECT_FALSE(steal->stealBtn()->enabled());
    checkLayout("the steal page, the day's steals spent");

    const size_t before = asked("/ActivityKiss/get_user_kiss_info");
    passUntil(3, 1);
    EXPECT_GT(asked("/ActivityKiss/get_user_kiss_info"), before) << "asked again at midnight";
    EXPECT_EQ(steal->infoTf()->text(), counts("0/3"));
    ASSERT_TRUE(steal->stealBtn()->enabled());
    checkLayout("the steal page after midnight");
    saveShot(engineObject.get(), "midnight-steal");
    tapOn(steal->stealBtn());
    settle();
    EXPECT_EQ(steal->infoTf()->text(), counts("1/3"));
    closeStolenWindow();
    expectClientMatchesServer("the end");
}

// The login days across midnight: the page asks again, and the day is claimed.
TEST_F(MidnightFlowTest, TheLoginDaysAskAgainAtMidnightAndADayIsClaimed) {
    using game::gameScene::activity::c_login::CLoginActivityPan;
    newPlayerAt("login-clock", 23 * kHour + 59 * 60 + 55);
    openPage(2);
    auto* days = page<CLoginActivityPan>(2);
    ASSERT_NE(days, nullptr);
    ASSERT_EQ(days->rowCount(), 7u);
    const auto claim = [days](int32_t day) {
        auto* row = days->row(day);
        return row ? dynamic_cast<game::ui::button::BlueButton*>(row->getChildByName("claim"))
                   : nullptr;
    };
    ASSERT_NE(claim(1), nullptr);
    ASSERT_TRUE(claim(1)->btnEnabel());
    checkLayout("the login days");

    const size_t before = asked("/ActivityClogin/get_user_clogin_info");
    passUntil(3, 1);
    EXPECT_GT(asked("/ActivityClogin/get_user_clogin_info"), before) << "asked again at midnight";
    checkLayout("the login days after midnight");
    tapRow(days->cardList(), 0);
    ASSERT_NE(claim(1), nullptr);
    tapOn(claim(1));
    settle();
    EXPECT_EQ(asked("/ActivityClogin/get_reward"), 1u);
    closeRewardWindow("the login day's rewards");
    EXPECT_EQ(claim(1)->text(), Lang::gi().getBtn("alreceive"));
    checkLayout("the login days after the claim");
    saveShot(engineObject.get(), "midnight-login-days");
    expectClientMatchesServer("the end");
}

// A climb under way at midnight is ended by the server; with the server's clock ahead of this
// one, the rival chosen before midnight here is refused, the page asks and a new climb starts.
TEST_F(MidnightFlowTest, AClimbEndedByTheServersMidnightShowsTheStartPageAndStartsAnew) {
    using game::gameScene::activity::dash::DashActivityPan;
    newPlayerAt("climb-clock", 23 * kHour + 58 * 60);
    openPage(3);
    auto* climb = page<DashActivityPan>(3);
    ASSERT_NE(climb, nullptr);
    tapOn(climb->firstPan()->dashBtn());
    settle();
    ASSERT_EQ(climb->battlePlan(), 1);
    tapOn(climb->firstPan()->defBtn());
    settle();
    ASSERT_EQ(climb->battlePlan(), 2);
    ASSERT_TRUE(climb->dashBattle()->visible());
    checkLayout("the climb's rival choice");

    // The server past its midnight, this clock before it: the server has ended the climb.
    serverAt(2, 1);
    ASSERT_LT(game::tools::ServerDay::today(), (kToday + kDay) / kDay) << "here it is not midnight";
    ASSERT_TRUE(climb->dashBattle()->visible());
    tapOn(climb->dashBattle()->rowButton(2));
    settle();
    EXPECT_EQ(flyingText(), "现在没有在闯关");
    EXPECT_EQ(climb->battlePlan(), 0) << "the refusal asked the climb again";
    ASSERT_TRUE(climb->firstPan()->visible());
    ASSERT_TRUE(climb->firstPan()->spr1()->visible()) << "the start page";
    checkLayout("the climb's start page after midnight");
    saveShot(engineObject.get(), "midnight-climb");

    tapOn(climb->firstPan()->dashBtn());
    settle();
    EXPECT_EQ(climb->battlePlan(), 1) << "the new day's climb";
    checkLayout("the new day's climb");
    expectClientMatchesServer("the end");
}

// The day's free draw taken, the turntable stays open over midnight: the new day's rings and
// free draw come, and the free draw stops on a cell of the rings shown.
TEST_F(MidnightFlowTest, TheTurntableShowsTheNewDaysRingsAndFreeDrawAtMidnight) {
    using game::gameScene::activity::lottery::LotteryActivityPan;
    newPlayerAt("turntable-clock", 23 * kHour + 59 * 60 + 50);
    openPage(5);
    auto* wheel = page<LotteryActivityPan>(5);
    ASSERT_NE(wheel, nullptr);
    ASSERT_TRUE(wheel->listsIn());
    EXPECT_EQ(wheel->freeTf()->text(), "1");
    const auto drawToTheEnd = [this, wheel] {
        tapOn(wheel->oneTimeBtn());
        waitFor([] { return game::net::ApiLoader::pendingCount() == 0; });
        for (int steps = 0; wheel->highlightRunning() && steps < 100; ++steps) loop().advance(100);
        ASSERT_FALSE(wheel->highlightRunning());
    };
    drawToTheEnd();
    EXPECT_EQ(wheel->freeTf()->text(), "0");
    closeRewardWindow("the turntable's reward");
    const Json yesterday = wheel->currData();

    const size_t before = asked("/ActivityTurntable/getUserTurntableInfo");
    passUntil(3, 1);
    EXPECT_GT(asked("/ActivityTurntable/getUserTurntableInfo"), before) << "asked at midnight";
    EXPECT_EQ(wheel->freeTf()->text(), "1") << "the new day's free draw";
    EXPECT_NE(wheel->currData(), yesterday) << "the new day's rings";
    checkLayout("the turntable after midnight");
    saveShot(engineObject.get(), "midnight-turntable");
    const int32_t silver = game::managers::UserInfo::gi().money;
    drawToTheEnd();
    ASSERT_EQ(wheel->reward().size(), 1u);
    EXPECT_GE(wheel->selectIdx(), 0)
        << "the prize stands on a cell shown: " << wheel->reward()[0].dump();
    EXPECT_EQ(game::managers::UserInfo::gi().money, silver) << "the free draw was free";
    closeRewardWindow("the turntable's reward after midnight");
    expectClientMatchesServer("the end");
}

// The day's five rolls spent, the roller closes at 22:00 with the page open and opens again at
// midnight with the new day's rolls; the turntable shown after it reads the silver the roll
// left.
TEST_F(MidnightFlowTest, TheMoneyRollerClosesWithThePageOpenAndOpensTheNewDaysRolls) {
    using game::gameScene::activity::gow::GodOfWealthActivityPan;
    using game::gameScene::activity::lottery::LotteryActivityPan;
    storedPlayerAt("roller-clock", 21 * kHour + 59 * 60 + 50, [this](platform::Json& state) {
        state["rich_god"] = platform::Json{{"day", kToday / kDay}, {"rolls", 5}};
    });
    openPage(5);  // the turntable first: it reads the player's silver
    openPage(6);
    auto* roller = page<GodOfWealthActivityPan>(6);
    ASSERT_NE(roller, nullptr);
    const auto roll = [this, roller] {
        tapOn(roller->wecBtn());
        settle();
        for (int t = 0; t < 40000; t += 20) {
            bool rolling = false;
            for (int k = 1; k <= 5; ++k) rolling = rolling || roller->roll(k)->rolling();
            if (!rolling) break;
            loop().advance(20);
        }
        loop().advance(1100);
        auto* dialogue = DialoguePopUp::current();
        ASSERT_NE(dialogue, nullptr) << "no dialogue after the roll";
        tapOn(dialogue->leftBtn());
        settle();
    };
    EXPECT_FALSE(roller->isLoader()) << "the day's rolls spent";
    checkLayout("the roller, the day's rolls spent");

    // The close at 22:00 with the page open.
    const size_t beforeClose = asked("/richGod/getUserRichGodInfo");
    passUntil(22 * kHour + 3);
    EXPECT_GT(asked("/richGod/getUserRichGodInfo"), beforeClose) << "asked at the close";
    tapOn(roller->wecBtn());
    EXPECT_EQ(flyingText(), activity("godofwover"));
    settle();
    EXPECT_EQ(asked("/richGod/runRichGod"), 0u) << "nothing is sent after the close";

    // Midnight with the page open: the new day's first roll.
    serverAt(23 * kHour + 59 * 60 + 55);
    syncClient();
    const size_t beforeMidnight = asked("/richGod/getUserRichGodInfo");
    passUntil(3, 1);
    EXPECT_GT(asked("/richGod/getUserRichGodInfo"), beforeMidnight) << "asked at midnight";
    ASSERT_TRUE(roller->isLoader());
    EXPECT_EQ(roller->needTf()->text(), "100");
    checkLayout("the roller after midnight");
    saveShot(engineObject.get(), "midnight-roller");
    roll();
    EXPECT_EQ(asked("/richGod/runRichGod"), 1u);

    // The turntable shown again reads the silver the roll left.
    tapRow(game::gameScene::activity::ActivityScene::activityHead->cardList(), 5);
    settle();
    auto* wheel = page<LotteryActivityPan>(5);
    ASSERT_NE(wheel, nullptr);
    EXPECT_EQ(wheel->moneyTf()->text(), std::to_string(game::managers::UserInfo::gi().money));
    expectClientMatchesServer("the end");
}

}  // namespace
}  // namespace game_test
