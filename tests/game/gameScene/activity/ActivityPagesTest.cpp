#include <gtest/gtest.h>

#include "engine/text/TextField.h"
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

platform::Value value(const char* json) {
    return platform::fromJson(Json::parse(json));
}

class ActivityPagesTest : public ActivityFixture {
protected:
    void TearDown() override { ActivityFixture::TearDown(); }
    template <class Page>
    Page* open(int32_t position) {
        game::gameScene::SceneController::gi()->gotoActivityScene(position);
        settle();
        return dynamic_cast<Page*>(hub()->panelAt(size_t(position - 1)));
    }
    static std::string activityText(const char* key) { return Lang::gi().getActivity(key); }
    static std::string flyingText() {
        auto* tf = game::tools::AlertManager::gi()->langTf();
        return tf ? tf->text() : "";
    }
};

TEST_F(ActivityPagesTest, MealCodesShowTheirTextsAndTheButtonEatsTheOpenMeal) {
    playOnTheMainPage("meals");
    auto* eat = open<EatActivityPan>(1);
    ASSERT_NE(eat, nullptr);
    EXPECT_EQ(asked("/activity_energy/getData"), 1u);
    EXPECT_EQ(eat->statusText(0)->text(), activityText("ontime")) << "noon on the server";
    EXPECT_EQ(eat->statusText(1)->text(), activityText("timeYetToCome"));
    EXPECT_TRUE(eat->eatBtn()->visible());
    expectLayoutOk(game::Global::gameLayer.get(), "the meal page");

    tapOn(eat->eatBtn());
    settle();
    EXPECT_EQ(flyingText(), Lang::gi().getActivity("eatsucc", {platform::Value(30)}));
    EXPECT_EQ(eat->statusText(0)->text(), activityText("haseat"));
    EXPECT_FALSE(eat->eatBtn()->visible());

    // The states follow the server's clock: the page asks again each time it is shown.
    clock += 6 * 3600;
    game::gameScene::SceneController::gi()->backHome();
    open<EatActivityPan>(1);
    EXPECT_EQ(asked("/activity_energy/getData"), 2u);
    EXPECT_EQ(eat->statusText(1)->text(), activityText("ontime"));
    EXPECT_EQ(eat->typeStr(), "dinner");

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
    for (const auto& row : table) {
        eat->onResult(value(row.reply));
        EXPECT_EQ(eat->statusText(0)->text(), activityText(row.lunch)) << row.reply;
        EXPECT_EQ(eat->statusText(1)->text(), activityText(row.dinner)) << row.reply;
        EXPECT_EQ(eat->eatBtn()->visible(), row.button) << row.reply;
        EXPECT_EQ(eat->typeStr(), row.type) << row.reply;
    }

    // Both meals open: after lunch the button stays for dinner.
    eat->onResult(value(R"({"activity_energy": {"lunch": 1, "dinner": 1}})"));
    eat->onEatResult(value(R"({"add_energy": 30})"));
    EXPECT_EQ(eat->statusText(0)->text(), activityText("haseat"));
    EXPECT_EQ(eat->statusText(1)->text(), activityText("ontime"));
    EXPECT_TRUE(eat->eatBtn()->visible());
    EXPECT_EQ(eat->typeStr(), "dinner");
}

TEST_F(ActivityPagesTest, AStealIsBookedOpensItsDetailWindowAndLeadsToStrengthening) {
    playOnTheMainPage("thief");
    auto* steal = open<StealSkyActivityPan>(2);
    ASSERT_NE(steal, nullptr);
    EXPECT_TRUE(steal->stealBtn()->visible());
    EXPECT_TRUE(steal->stealBtn()->enabled());
    EXPECT_EQ(steal->infoTf()->text(), Lang::gi().getBtn("alstealtime", {platform::Value("0/3")}));
    expectLayoutOk(game::Global::gameLayer.get(), "the steal page");

    tapOn(steal->stealBtn());
    steal->onClick();  // a second tap while the first is out sends nothing
    settle();
    EXPECT_EQ(asked("/ActivityKiss/kiss"), 1u);
    EXPECT_FALSE(steal->stealBtn()->enabled());
    EXPECT_EQ(steal->infoTf()->text(), Lang::gi().getBtn("alstealtime", {platform::Value("1/3")}));
    EXPECT_TRUE(EquipmentInfoWindow::current() || SkillInfoWindow::current());

    // The table of replies, with records booked by hand.
    int32_t skillId = 0;
    for (const auto& [key, row] : game::tools::Config::gi().skill.items())
        if (row.is_object() && !skillId) skillId = std::stoi(key);
    const Json skillEntry{{"type", "skill"},
                          {"id", skillId},
                          {"num", 5},
                          {"info", {{"id", 9001}, {"skillId", skillId}, {"level", 1}}}};
    steal->onWindowClose();
    steal->onKissResult(
        platform::fromJson(Json{{"reward", {{"list", skillEntry}}},
                                {"user_kiss_info", {{"round_times", 2}, {"max_round_times", 5}}}}));
    settle();
    EXPECT_EQ(steal->infoTf()->text(), Lang::gi().getBtn("alstealtime", {platform::Value("2/5")}));
    ASSERT_NE(SkillInfoWindow::current(), nullptr);
    EXPECT_EQ(SkillInfoWindow::current()->leftBtn()->text(), Lang::gi().getBtn("ponderskill"));
    EXPECT_EQ(SkillInfoWindow::current()->rightBtn()->text(), Lang::gi().getBtn("cancel"));
    EXPECT_TRUE(game::managers::SkillManager::gi().getSkillVo(9001)) << "booked";
    steal->onPonderSkill();
    settle();
    EXPECT_EQ(game::gameScene::SceneController::gi()->currentSnece,
              game::gameScene::SceneController::gi()->scene("skillUpgrade"));

    game::gameScene::SceneController::gi()->gotoActivityScene(2);
    settle();
    const Json equipEntry{
        {"type", "equipment"},
        {"id", 1001},
        {"num", 5},
        {"info", {{"id", 9002}, {"eqTypeId", 1001}, {"level", 1}, {"rarity", "D"}, {"type", 1}}}};
    steal->onKissResult(platform::fromJson(Json{{"reward", {{"list", equipEntry}}}}));
    settle();
    ASSERT_NE(EquipmentInfoWindow::current(), nullptr);
    EXPECT_EQ(EquipmentInfoWindow::current()->leftBtn()->text(), Lang::gi().getBtn("onclose"));
    EXPECT_EQ(EquipmentInfoWindow::current()->rightBtn()->text(),
              Lang::gi().getBtn("equipupgrade"));
    steal->onUpgradeEquip();
    settle();
    EXPECT_EQ(EquipmentInfoWindow::current(), nullptr);
    EXPECT_EQ(game::gameScene::SceneController::gi()->currentSnece,
              game::gameScene::SceneController::gi()->scene("equipStrength"));

    // An item opens no window; a reply without "list" only updates the counts.
    steal->onKissResult(value(R"({"reward": {"list": {"type": "item", "id": 1001, "num": 1}}})"));
    EXPECT_EQ(EquipmentInfoWindow::current(), nullptr);
    EXPECT_EQ(SkillInfoWindow::current(), nullptr);
    steal->onResult(value(R"({"today_can_kiss": 0, "user_kiss_info": {"round_times": 3,
                             "max_round_times": 3}})"));
    EXPECT_FALSE(steal->stealBtn()->enabled());
    EXPECT_EQ(steal->stealBtn()->disabledState(), steal->stealBtn()->grayedBtn.get()) << "grey";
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
    const int32_t itemId = table["1"][0][1].get<int32_t>();
    const std::string itemName = game::managers::ItemManager::gi().getItemConfigVO(itemId)->name;
    auto texts = [](engine::display::DisplayObjectContainer* row) {
        std::vector<std::string> out;
        for (int32_t i = 0; i < row->numChildren(); ++i)
            if (auto* tf = dynamic_cast<engine::text::TextField*>(row->getChildAt(i)))
                out.push_back(tf->text());
        return out;
    };
    const auto dayOne = texts(page->row(1));
    EXPECT_NE(std::find(dayOne.begin(), dayOne.end(), itemName), dayOne.end());
    EXPECT_NE(
        std::find(dayOne.begin(), dayOne.end(), "×" + std::to_string(table["1"][0][2].get<int>())),
        dayOne.end());
    auto claim = [&](int32_t day) {
        return dynamic_cast<game::ui::button::BlueButton*>(page->row(day)->getChildByName("claim"));
    };
    EXPECT_TRUE(claim(1)->btnEnabel());
    for (int32_t day = 2; day <= 7; ++day) EXPECT_FALSE(claim(day)->btnEnabel()) << day;
    expectLayoutOk(game::Global::gameLayer.get(), "the login-day page");
    // Every day's texts (label, reward names and counts) stand apart from each other and above
    // the row's bottom rail.
    for (int32_t day = 1; day <= 7; ++day) {
        std::vector<platform::geom::Rectangle> drawn;
        auto* row = page->row(day);
        for (int32_t i = 0; i < row->numChildren(); ++i) {
            auto* tf = dynamic_cast<engine::text::TextField*>(row->getChildAt(i));
            if (!tf || tf->text().empty()) continue;
            auto glyphs = tf->textBounds();
            glyphs.x += tf->x();
            glyphs.y += tf->y();
            EXPECT_LE(glyphs.bottom(), CLoginActivityPan::ROW_HEIGHT - 25) << day << tf->text();
            for (const auto& other : drawn)
                EXPECT_FALSE(glyphs.intersects(other)) << day << tf->text();
            drawn.push_back(glyphs);
        }
    }

    auto held = [](int32_t id) {
        auto vo = game::managers::ItemManager::gi().getAItemVo(id);
        return vo ? vo->num : 0;
    };
    const int32_t had = held(itemId);
    tapOn(claim(1));
    settle();
    EXPECT_FALSE(claim(1)->btnEnabel());
    EXPECT_EQ(claim(1)->text(), Lang::gi().getBtn("alreceive"));
    EXPECT_EQ(held(itemId), had + table["1"][0][2].get<int32_t>());
    expectLayoutOk(game::Global::windowLayer.get(), "the claimed rewards' window");
    tapClose(game::ui::windows::ReceiveAwardPopUp::current());
    tapOn(claim(2));
    settle();
    EXPECT_EQ(asked("/ActivityClogin/get_reward"), 1u) << "a day not reached sends nothing";

    // The next day, shown again: day 1 reads claimed, day 2 claimable.
    clock += kDay;
    platform::make<game::net::ApiLoader>(false)->load(game::net::ApiLoader::LOGIN);
    settle();
    game::gameScene::SceneController::gi()->backHome();
    open<CLoginActivityPan>(3);
    EXPECT_EQ(page->dayTf()->text(), Lang::gi().getActivity("alloginday", {platform::Value(2)}));
    EXPECT_EQ(claim(1)->text(), Lang::gi().getBtn("alreceive"));
    EXPECT_FALSE(claim(1)->btnEnabel());
    EXPECT_TRUE(claim(2)->btnEnabel());

    // Damaged entries: unknown kinds and ids show name and count without an icon. The made-up
    // rows show raw names: the stage is not checked at the end.
    checkEveryTap = false;
    page->setItem(Json::parse(R"({"1": [["gem", 5, 2], ["item", 99999999, 1], ["card", "x", 1],
                                       ["skill", 1.5, "3"], "junk", [1, 2]]})"),
                  Json::parse(R"({"day_1": 1})"));
    const auto damaged = texts(page->row(1));
    EXPECT_NE(std::find(damaged.begin(), damaged.end(), "×2"), damaged.end());
    EXPECT_NE(std::find(damaged.begin(), damaged.end(), "×3"), damaged.end());
    EXPECT_EQ(page->row(1)->numChildren(), 3 + 2 * 4) << "label, number, button, no icons";
}

}  // namespace
}  // namespace game_test
