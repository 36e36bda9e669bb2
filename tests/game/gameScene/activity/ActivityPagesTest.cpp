/*
 * Plays the hub's meal, steal and login-day pages and checks their texts, buttons, requests and
 * layout. The flow tests put a player on the main page, open a page, tap its buttons, compare the
 * wording with Lang, count requests with asked and check along the way that client and server
 * agree. Hours and days pass by adding to the fixture's clock, after which reopen makes the page
 * ask for its state again. The remaining tests hand made-up replies or tables straight to a page,
 * so their bodies make no comparison with the server.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/text/TextField.h"
#include "game/ServerStateCheck.h"
#include "game/gameScene/activity/ActivityFixture.h"
#include "game/gameScene/activity/c_login/CLoginActivityPan.h"
#include "game/gameScene/activity/eat/EatActivityPan.h"
#include "game/gameScene/activity/stealSky/StealSkyActivityPan.h"
#include "game/managers/EquipmentManager.h"
#include "game/managers/ItemManager.h"
#include "game/managers/SkillManager.h"
#include "game/tools/Config.h"
#include "game/tools/Lang.h"
#include "game/ui/button/BlueButton.h"
#include "game/ui/button/GreenBigButton.h"
#include "game/ui/windows/ReceiveAwardPopUp.h"
#include "game/ui/windows/equipmentInfo/EquipmentInfoWindow.h"
#include "game/ui/windows/skillInfo/SkillInfoWindow.h"

namespace game_test {
namespace {

using game::gameScene::activity::c_login::CLoginActivityPan;
using game::gameScene::activity::eat::EatActivityPan;
using game::gameScene::activity::stealSky::StealSkyActivityPan;
using game::tools::Lang;
using game::ui::windows::equipmentInfo::EquipmentInfoWindow;
using game::ui::windows::skillInfo::SkillInfoWindow;
using platform::Json;

// The text must be valid JSON, since parse throws here otherwise; the damaged replies in this file
// are well formed and wrong only in content.
platform::Value value(const char* json) {
    return platform::fromJson(Json::parse(json));
}

// The texts of a row's text fields, in order.
std::vector<std::string> texts(engine::display::DisplayObjectContainer* row) {
    // Only direct children are looked at, so a text nested deeper, such as one inside a child
    // container, is left out.
    std::vector<std::string> out;
    for (int32_t i = 0; i < row->numChildren(); ++i)
        if (auto* tf = dynamic_cast<engine::text::TextField*>(row->getChildAt(i)))
            out.push_back(tf->text());
    return out;
}

class ActivityPagesTest : public ActivityFixture {
protected:
    void TearDown() override { ActivityFixture::TearDown(); }
    // The hub's page at a position (1: the first), opened from the footer and the icon strip.
    template <class Page>
    Page* open(int32_t position) {
        // Positions count from 1 here but from 0 in the hub: open(3) calls openPage(2) and reads
        // panelAt(2).
        openPage(position - 1);
        play(600);
        // The cast gives null when another kind of page stands at that position, which is why the
        // tests assert the result before using it.
        return dynamic_cast<Page*>(hub()->panelAt(size_t(position - 1)));
    }
    void goHome() {
        tapHome();
        settle();
    }
    // The page shown again after the home page: by way of another page, since the footer
    // shows the hub's last page again without asking for its state (the fault of the pages
    // that follow the server's clock; the detour goes once that is mended).
    template <class Page>
    Page* reopen(int32_t position) {
        goHome();
        // The detour must differ from the page wanted: position 1 goes by way of index 1, and the
        // other positions by way of index 0.
        openPage(position == 1 ? 1 : 0);
        return open<Page>(position);
    }
    static std::string activityText(const char* key) { return Lang::gi().getActivity(key); }
    static std::string flyingText() {
        auto* tf = game::tools::AlertManager::gi()->langTf();
        // Without an alert text field the result is empty, so a comparison fails instead of
        // reading through a null pointer.
        return tf ? tf->text() : "";
    }
};

// The clock starts at noon and moves to 18:00, 21:00 and then 03:00 of the next day, so one player
// passes through both meals and the turn of the day.
TEST_F(ActivityPagesTest, MealCodesShowTheirTextsAndTheButtonEatsTheOpenMeal) {
    playOnTheMainPage("meals");
    auto* eat = open<EatActivityPan>(1);
    ASSERT_NE(eat, nullptr);
    EXPECT_GE(asked("/activity_energy/getData"), 1u);
    EXPECT_EQ(eat->statusText(0)->text(), activityText("ontime")) << "noon on the server";
    EXPECT_EQ(eat->statusText(1)->text(), activityText("timeYetToCome"));
    EXPECT_TRUE(eat->eatBtn()->visible());
    expectLayoutOk(game::Global::gameLayer.get(), "the meal page");

    tapOn(eat->eatBtn());
    settle();
    EXPECT_EQ(flyingText(), Lang::gi().getActivity("eatsucc", {platform::Value(30)}));
    EXPECT_EQ(eat->statusText(0)->text(), activityText("haseat"));
    EXPECT_FALSE(eat->eatBtn()->visible());
    expectClientMatchesServer("the lunch eaten");

    // The states follow the server's clock: the page asks again each time it is shown.
    clock += 6 * 3600;
    // The count is taken before the page is shown again, so the check below proves a fresh request
    // and not one left from the first opening.
    const size_t asks = asked("/activity_energy/getData");
    // The returned page is dropped and eat is used further on, which relies on the hub keeping the
    // same page object between showings.
    reopen<EatActivityPan>(1);
    EXPECT_GT(asked("/activity_energy/getData"), asks);
    EXPECT_EQ(eat->statusText(0)->text(), activityText("haseat"));
    EXPECT_EQ(eat->statusText(1)->text(), activityText("ontime"));
    EXPECT_EQ(eat->typeStr(), "dinner");
    EXPECT_TRUE(eat->eatBtn()->visible());
    tapOn(eat->eatBtn());
    settle();
    EXPECT_EQ(eat->statusText(1)->text(), activityText("haseat"));
    EXPECT_FALSE(eat->eatBtn()->visible());
    expectClientMatchesServer("the dinner eaten");

    // Past the dinner's hours, the next day's meals are yet to come.
    clock += 3 * 3600;
    // At 21:00 an eaten meal still reads as eaten; the text for a missed meal does not replace it.
    reopen<EatActivityPan>(1);
    EXPECT_EQ(eat->statusText(0)->text(), activityText("haseat"));
    EXPECT_EQ(eat->statusText(1)->text(), activityText("haseat"));
    // Six hours after 21:00 it is 03:00 of the next day, so yesterday's eaten marks must be gone
    // and neither meal is open yet.
    clock += 6 * 3600;
    reopen<EatActivityPan>(1);
    EXPECT_EQ(eat->statusText(0)->text(), activityText("timeYetToCome"));
    EXPECT_EQ(eat->statusText(1)->text(), activityText("timeYetToCome"));
    EXPECT_FALSE(eat->eatBtn()->visible());
    expectClientMatchesServer("the next morning");
}

// The page reads every code of a meal reply, damaged ones included (made-up replies: no flow).
TEST_F(ActivityPagesTest, TheMealPageReadsEveryCodeOfAReply) {
    playOnTheMainPage("meal-codes");
    auto* eat = open<EatActivityPan>(1);
    ASSERT_NE(eat, nullptr);
    const struct {
        const char* reply;
        const char* lunch;
        const char* dinner;
        bool button;
        const char* type;
    } table[] = {
        {R"({"activity_energy": {"lunch": 0, "dinner": 0}})", "timeYetToCome", "timeYetToCome",
         false, ""},
        {R"({"activity_energy": {"lunch": 2, "dinner": 1}})", "haseat", "ontime", true, "dinner"},
        {R"({"activity_energy": {"lunch": 1, "dinner": 1}})", "ontime", "ontime", true, "lunch"},
        {R"({"activity_energy": {"lunch": 3, "dinner": 3}})", "timeHasElapsed", "timeHasElapsed",
         false, ""},
        {R"({"activity_energy": {"lunch": 4, "dinner": 0}})", "timeHasElapsed", "timeYetToCome",
         false, ""},
        {R"({"activity_energy": "none"})", "timeHasElapsed", "timeYetToCome", false, ""},
        {R"({})", "timeHasElapsed", "timeYetToCome", false, ""},
    };
    // Codes 0, 1, 2 and 3 stand for yet to come, open, eaten and elapsed, and the button shows
    // when either meal is 1, lunch going first. The page is not reset between rows, and the last
    // two replies, which hold no codes, expect the same texts as the row before them, so
    // reordering rows changes what they prove.
    for (const auto& row : table) {
        eat->onResult(value(row.reply));
        EXPECT_EQ(eat->statusText(0)->text(), activityText(row.lunch)) << row.reply;
        EXPECT_EQ(eat->statusText(1)->text(), activityText(row.dinner)) << row.reply;
        EXPECT_EQ(eat->eatBtn()->visible(), row.button) << row.reply;
        EXPECT_EQ(eat->typeStr(), row.type) << row.reply;
    }

    // Both meals open: after lunch the button stays for dinner.
    eat->onResult(value(R"({"activity_energy": {"lunch": 1, "dinner": 1}})"));
    // This reply does not name the meal, so the page has to go by the type it holds, here lunch.
    // Lunch then turns to eaten, and the type moves on to dinner.
    eat->onEatResult(value(R"({"add_energy": 30})"));
    EXPECT_EQ(eat->statusText(0)->text(), activityText("haseat"));
    EXPECT_EQ(eat->statusText(1)->text(), activityText("ontime"));
    EXPECT_TRUE(eat->eatBtn()->visible());
    EXPECT_EQ(eat->typeStr(), "dinner");
}

// Three steals use up the day. Each one opens a detail window whose button leads to another scene,
// so the page has to be opened again before the next round.
TEST_F(ActivityPagesTest, AStealIsBookedOpensItsDetailWindowAndLeadsToStrengthening) {
    playOnTheMainPage("thief");
    auto* steal = open<StealSkyActivityPan>(2);
    ASSERT_NE(steal, nullptr);
    EXPECT_TRUE(steal->stealBtn()->visible());
    EXPECT_TRUE(steal->stealBtn()->enabled());
    EXPECT_EQ(steal->infoTf()->text(), Lang::gi().getBtn("alstealtime", {platform::Value("0/3")}));
    expectLayoutOk(game::Global::gameLayer.get(), "the steal page");

    // Two quick taps steal once; each steal is booked and its detail window leads on.
    auto* controller = game::gameScene::SceneController::gi();
    // A set folds repeated kinds into one, so the check after the loop needs at least one skill
    // and one piece of equipment among the three steals. What the server gives this account
    // therefore matters to the test.
    std::set<std::string> kinds;
    for (int round = 1; round <= 3; ++round) {
        if (round == 1)
            doubleTapOn(steal->stealBtn());
        else
            tapOn(steal->stealBtn());
        settle();
        play(600);
        // The count runs over the whole test: the double tap of round 1 must leave it at 1, and
        // the later rounds bring it to 2 and 3.
        EXPECT_EQ(asked("/ActivityKiss/kiss"), size_t(round));
        // After rounds 1 and 2 steals are still left, so here it is the open window that keeps the
        // button disabled.
        EXPECT_FALSE(steal->stealBtn()->enabled()) << "the window shows";
        EXPECT_EQ(
            steal->infoTf()->text(),
            Lang::gi().getBtn("alstealtime", {platform::Value(std::to_string(round) + "/3")}));
        const platform::Json stolen = platform::toJson(steal->itemVO());
        // The button that leads on differs by window: the left one for a skill, the right one for
        // equipment.
        if (auto* skill = SkillInfoWindow::current()) {
            kinds.insert("skill");
            EXPECT_EQ(skill->leftBtn()->text(), Lang::gi().getBtn("ponderskill"));
            EXPECT_EQ(skill->rightBtn()->text(), Lang::gi().getBtn("cancel"));
            expectLayoutOk(skill, "the stolen skill's window");
            expectClientMatchesServer("a stolen skill");
            tapOn(skill->leftBtn());
            settle();
            EXPECT_EQ(controller->currentSnece, controller->scene("skillUpgrade"));
        } else if (auto* piece = EquipmentInfoWindow::current()) {
            kinds.insert("equipment");
            EXPECT_EQ(piece->leftBtn()->text(), Lang::gi().getBtn("onclose"));
            EXPECT_EQ(piece->rightBtn()->text(), Lang::gi().getBtn("equipupgrade"));
            expectLayoutOk(piece, "the stolen equipment's window");
            expectClientMatchesServer("a stolen piece of equipment");
            tapOn(piece->rightBtn());
            settle();
            EXPECT_EQ(EquipmentInfoWindow::current(), nullptr);
            EXPECT_EQ(controller->currentSnece, controller->scene("equipStrength"));
        } else {
            ADD_FAILURE() << "no detail window after steal " << round;
        }
        expectClientMatchesServer("after steal " + std::to_string(round));
        // The tap in the detail window left the hub. Coming back asks for the steal state again,
        // which enables the button while steals remain.
        reopen<StealSkyActivityPan>(2);
    }
    EXPECT_EQ(kinds, (std::set<std::string>{"equipment", "skill"}))
        << "the steals of this player bring both kinds";
    EXPECT_FALSE(steal->stealBtn()->enabled()) << "none left today";
    // The pointers are compared, so the disabled look must be the grey button object itself and
    // not merely one that resembles it.
    EXPECT_EQ(steal->stealBtn()->disabledState(), steal->stealBtn()->grayedBtn.get()) << "grey";
    tapOn(steal->stealBtn());
    settle();
    // The tap on the grey button must send nothing, so the count stays at the three steals made
    // above.
    EXPECT_EQ(asked("/ActivityKiss/kiss"), 3u);
    expectClientMatchesServer("the day's steals spent");
}

// The steal page reads damaged replies (made-up replies: no flow).
TEST_F(ActivityPagesTest, TheStealPageReadsDamagedReplies) {
    playOnTheMainPage("thief-replies");
    auto* steal = open<StealSkyActivityPan>(2);
    ASSERT_NE(steal, nullptr);
    // An item opens no window; a reply without "list" only updates the counts.
    steal->onKissResult(value(R"({"reward": {"list": {"type": "item", "id": 1001, "num": 1}}})"));
    EXPECT_EQ(EquipmentInfoWindow::current(), nullptr);
    EXPECT_EQ(SkillInfoWindow::current(), nullptr);
    steal->onResult(value(R"({"today_can_kiss": 0, "user_kiss_info": {"round_times": 3,
                             "max_round_times": 3}})"));
    EXPECT_FALSE(steal->stealBtn()->enabled());
    EXPECT_EQ(steal->stealBtn()->disabledState(), steal->stealBtn()->grayedBtn.get()) << "grey";
    // The number arrives as a string and must still enable the button. The missing user_kiss_info
    // keeps the 3/3 of the reply before, so this step depends on the one above it.
    steal->onResult(value(R"({"today_can_kiss": "2"})"));
    EXPECT_TRUE(steal->stealBtn()->enabled());
    EXPECT_EQ(steal->infoTf()->text(), Lang::gi().getBtn("alstealtime", {platform::Value("3/3")}))
        << "no counts leave the line as it is";
}

TEST_F(ActivityPagesTest, LoginRowsShowTheCampsRewardsAndADayIsClaimedOnce) {
    playOnTheMainPage("logins", "2010");  // camp 1 reads entry "2"
    auto* page = open<CLoginActivityPan>(3);
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->rowCount(), 7u);
    EXPECT_EQ(page->dayTf()->text(), Lang::gi().getActivity("alloginday", {platform::Value(1)}));
    const Json table = CLoginActivityPan::campTable(1);
    EXPECT_EQ(table, game::tools::Config::gi().activity_clogin["2"]);
    // A reward is a list of kind, id and count, so [0][1] is the id of day 1's first reward and
    // [0][2] its count. The test needs that reward to be an item, as its name and held number come
    // from ItemManager.
    const int32_t itemId = table["1"][0][1].get<int32_t>();
    const std::string itemName = game::managers::ItemManager::gi().getItemConfigVO(itemId)->name;
    const auto dayOne = texts(page->row(1));
    EXPECT_NE(std::find(dayOne.begin(), dayOne.end(), itemName), dayOne.end());
    EXPECT_NE(
        std::find(dayOne.begin(), dayOne.end(), "×" + std::to_string(table["1"][0][2].get<int>())),
        dayOne.end());
    // The button is looked up by name at each call, so no pointer is kept to a row that a later
    // reply might build anew.
    auto claim = [&](int32_t day) {
        return dynamic_cast<game::ui::button::BlueButton*>(page->row(day)->getChildByName("claim"));
    };
    EXPECT_TRUE(claim(1)->btnEnabel());
    for (int32_t day = 2; day <= 7; ++day) EXPECT_FALSE(claim(day)->btnEnabel()) << day;
    expectLayoutOk(game::Global::gameLayer.get(), "the login-day page");
    // Every day's texts (label, reward names and counts) stand apart from each other and above
    // the row's bottom rail.
    for (int32_t day = 1; day <= 7; ++day) {
        // Holds the bounds of the texts already seen in this row. Each new text is compared with
        // those before it, which covers every pair of texts once.
        std::vector<platform::geom::Rectangle> drawn;
        auto* row = page->row(day);
        for (int32_t i = 0; i < row->numChildren(); ++i) {
            auto* tf = dynamic_cast<engine::text::TextField*>(row->getChildAt(i));
            if (!tf || tf->text().empty()) continue;
            auto glyphs = tf->textBounds();
            // The text bounds are relative to their field, so the field's position is added to
            // bring all texts of the row into the same coordinates.
            glyphs.x += tf->x();
            glyphs.y += tf->y();
            // With y growing downwards, this keeps the lowest 25 units of the row free of text.
            EXPECT_LE(glyphs.bottom(), CLoginActivityPan::ROW_HEIGHT - 25) << day << tf->text();
            for (const auto& other : drawn)
                EXPECT_FALSE(glyphs.intersects(other)) << day << tf->text();
            drawn.push_back(glyphs);
        }
    }

    auto held = [](int32_t id) {
        auto vo = game::managers::ItemManager::gi().getAItemVo(id);
        // A player without the item may have no entry for it, which counts as 0 held.
        return vo ? vo->num : 0;
    };
    const int32_t had = held(itemId);
    ASSERT_NE(listRow(page->cardList(), 0), nullptr);
    tapOn(claim(1));
    settle();
    EXPECT_FALSE(claim(1)->btnEnabel());
    EXPECT_EQ(claim(1)->text(), Lang::gi().getBtn("alreceive"));
    // The gain is measured against the number held before the tap, so the check also works for a
    // player who already owns some of the item.
    EXPECT_EQ(held(itemId), had + table["1"][0][2].get<int32_t>());
    expectLayoutOk(game::Global::windowLayer.get(), "the claimed rewards' window");
    tapClose(game::ui::windows::ReceiveAwardPopUp::current());
    expectClientMatchesServer("day 1 claimed");
    // List positions count from 0 and days from 1, so day 2 stands at position 1.
    ASSERT_NE(listRow(page->cardList(), 1), nullptr);
    tapOn(claim(2));
    settle();
    // The one request counted is day 1's claim; the tap on day 2's disabled button must not add a
    // second.
    EXPECT_EQ(asked("/ActivityClogin/get_reward"), 1u) << "a day not reached sends nothing";

    // The next day the player signs in again (its login counts the day), and the page shown
    // again reads day 1 claimed, day 2 claimable.
    clock += kDay;
    // No callback is passed, so the login's reply is not used here. What matters is that the
    // server counts the day, which the page then reads when it is shown again.
    platform::make<game::net::ApiLoader>(false)->load(game::net::ApiLoader::LOGIN);
    settle();
    reopen<CLoginActivityPan>(3);
    EXPECT_EQ(page->dayTf()->text(), Lang::gi().getActivity("alloginday", {platform::Value(2)}));
    EXPECT_EQ(claim(1)->text(), Lang::gi().getBtn("alreceive"));
    EXPECT_FALSE(claim(1)->btnEnabel());
    EXPECT_TRUE(claim(2)->btnEnabel());
    ASSERT_NE(listRow(page->cardList(), 1), nullptr);
    tapOn(claim(2));
    settle();
    tapClose(game::ui::windows::ReceiveAwardPopUp::current());
    EXPECT_EQ(claim(2)->text(), Lang::gi().getBtn("alreceive"));
    expectClientMatchesServer("day 2 claimed");
}

// The login-day rows read damaged day tables (made-up tables: no flow): unknown kinds and ids
// show name and count without an icon.
TEST_F(ActivityPagesTest, LoginRowsReadDamagedDayTables) {
    playOnTheMainPage("login-tables", "2010");
    auto* page = open<CLoginActivityPan>(3);
    ASSERT_NE(page, nullptr);
    // The made-up rows show raw names: the stage is not checked after the taps or at the end.
    checkEveryTap = false;
    // Of the six entries, four have a kind, an id and a count in some form, though with an unknown
    // kind or id, an id of the wrong type, or a count given as a string. The plain string and the
    // two-element list are no rewards and must be skipped.
    page->setItem(Json::parse(R"({"1": [["gem", 5, 2], ["item", 99999999, 1], ["card", "x", 1],
                                       ["skill", 1.5, "3"], "junk", [1, 2]]})"),
                  Json::parse(R"({"day_1": 1})"));
    const auto damaged = texts(page->row(1));
    // ×2 comes from the numeric count of the first entry and ×3 from the string "3" of the fourth,
    // so both forms have to be read.
    EXPECT_NE(std::find(damaged.begin(), damaged.end(), "×2"), damaged.end());
    EXPECT_NE(std::find(damaged.begin(), damaged.end(), "×3"), damaged.end());
    // Four readable rewards with a name and a count each make 8 children, and the three fixed ones
    // bring the row to 11. An icon or a row part for a skipped entry would raise the number.
    EXPECT_EQ(page->row(1)->numChildren(), 3 + 2 * 4) << "label, number, button, no icons";
}

}  // namespace
}  // namespace game_test
