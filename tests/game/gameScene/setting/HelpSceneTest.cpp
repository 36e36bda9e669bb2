/*
 * Reaches the help and about screens through the settings, as a player does, and checks the text
 * panels they build from JSON. Both screens are InfoScene objects, so one opener and the same text
 * readers serve them. Data arrives in two ways: through the "help" entry of the configuration,
 * which has to be set before the first showing, or straight through setHelpUI, which replaces the
 * panels already there. The frame log and the shown scene tell whether the way back to the
 * settings worked.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/display/Image.h"
#include "engine/text/TextField.h"
#include "game/gameScene/setting/AboutScene.h"
#include "game/gameScene/setting/HelpScene.h"
#include "game/gameScene/setting/SettingFixture.h"
#include "support/MutatedTexts.h"

namespace game_test {
namespace {

using game::gameScene::setting::InfoScene;

class HelpSceneTest : public SettingFixture {
protected:
    // The settings come first so that the back button has a screen to return to. The cast gives
    // null when the slot holds no InfoScene, so callers assert the result before using it.
    InfoScene* openFromSettings(bool help) {
        openSettings();
        if (help)
            controller()->gotoHelpScene();
        else
            controller()->gotoAboutScene();
        loop().runFrames(2);
        return dynamic_cast<InfoScene*>(help ? controller()->_helpScene
                                             : controller()->_aboutScene);
    }
    static std::string textOf(engine::display::Sprite* panel, const char* name) {
        auto* tf = dynamic_cast<engine::text::TextField*>(panel->getChildByName(name));
        return tf ? tf->text() : "<none>";
    }
    static std::vector<std::string> titles(InfoScene* scene) {
        std::vector<std::string> list;
        for (size_t i = 0; i < scene->panelCount(); ++i)
            list.push_back(textOf(scene->panelAt(i), "title"));
        return list;
    }
};

TEST_F(HelpSceneTest, OnePanelPerHelpEntryInOrderReadOnce) {
    // Of the four entries, 7 is no object and gives no panel. The number 12 is shown as "12",
    // while a null content and a missing title are shown as empty texts.
    game::tools::Config::gi().baseConfig["help"] = Json::parse(
        R"([{"title": "入门", "content": "点击按钮"}, 7, {"title": 12, "content": null},
            {"content": "无标题"}])");
    auto* help = openFromSettings(true);
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(titles(help), (std::vector<std::string>{"入门", "12", ""}))
        << "entries that are not objects are skipped";
    EXPECT_EQ(textOf(help->panelAt(0), "content"), "点击按钮");
    EXPECT_EQ(textOf(help->panelAt(1), "content"), "");
    // Without an icon the title stands at x 70; the about panel, which has one, moves it to 90.
    EXPECT_EQ(help->panelAt(0)->getChildByName("title")->x(), 70);
    EXPECT_EQ(help->panelAt(0)->getChildByName("content")->y(), 50);
    EXPECT_EQ(help->panelAt(0)->getChildByName("icon"), nullptr);
    EXPECT_EQ(frame.calls.back(), "side off");
    EXPECT_NE(std::find(frame.calls.begin(), frame.calls.end(), "header off"), frame.calls.end());

    tap(help->backButton());
    loop().runFrames(1);
    EXPECT_EQ(shown(), controller()->_settingScene);
    EXPECT_EQ(frame.calls.back(), "side off");

    // The entry is emptied and the screen opened again: the same scene object comes back with its
    // three panels.
    game::tools::Config::gi().baseConfig["help"] = Json::array();
    controller()->gotoHelpScene();
    loop().runFrames(1);
    EXPECT_EQ(shown(), help);
    EXPECT_EQ(titles(help).size(), 3u) << "the configuration is read at the first showing only";
}

TEST_F(HelpSceneTest, NoHelpGivesAnEmptyListUnderTheTitleAndTheBackButton) {
    // An empty array, a lone object and a plain string all have to give no panels. Each round
    // restarts, because a value set after the first showing would not be read.
    for (const char* data : {R"([])", R"({"title": "x"})", R"("help")"}) {
        restart();
        game::tools::Config::gi().baseConfig["help"] = Json::parse(data);
        auto* help = openFromSettings(true);
        ASSERT_NE(help, nullptr);
        EXPECT_EQ(help->panelCount(), 0u) << data;
        EXPECT_NE(help->cardList(), nullptr);
        EXPECT_EQ(help->backButton()->text(), "返回");
    }
}

TEST_F(HelpSceneTest, TheAboutPanelShowsItsIconOnlyWhenGiven) {
    auto* about = openFromSettings(false);
    ASSERT_NE(about, nullptr);
    ASSERT_EQ(about->panelCount(), 1u);
    auto* icon = dynamic_cast<engine::display::Image*>(about->panelAt(0)->getChildByName("icon"));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(nameOf(icon->texture()), "u_star");
    EXPECT_EQ(icon->x(), 30);
    EXPECT_EQ(icon->y(), 30);
    EXPECT_EQ(about->panelAt(0)->getChildByName("title")->x(), 90);
    EXPECT_FALSE(textOf(about->panelAt(0), "content").empty());

    // The count becomes 2, not 3, as the new list replaces the first panel. The number 3 as an
    // icon still gives an icon child.
    about->setHelpUI(Json::parse(R"([{"title": "a", "content": "b"}, {"icon": 3}])"));
    ASSERT_EQ(about->panelCount(), 2u);
    EXPECT_EQ(about->panelAt(0)->getChildByName("icon"), nullptr);
    EXPECT_NE(about->panelAt(1)->getChildByName("icon"), nullptr) << "the icon's name as text";

    tap(about->backButton());
    loop().runFrames(1);
    EXPECT_EQ(shown(), controller()->_settingScene);
}

// Damaged "help" entries never crash the screen: each object becomes a panel, the rest is skipped.
TEST_F(HelpSceneTest, MutatedHelpEntriesBecomePanelsOrAreSkipped) {
    auto* help = openFromSettings(true);
    ASSERT_NE(help, nullptr);
    const std::string valid = R"([{"title": "入门", "content": "点击按钮"},
        {"title": "培养", "content": "强化武将"}, {"title": 3, "content": ["a", {"b": 1}]}])";
    int panels = 0;
    for (const auto& text : testing_support::mutatedTexts(valid, 2000, 203)) {
        // With exceptions turned off, broken JSON comes back as a discarded value, and only texts
        // that still parse reach the screen.
        const auto data = Json::parse(text, nullptr, false);
        if (data.is_discarded()) continue;
        help->setHelpUI(data);
        // An upper bound, since elements that are not objects give no panel; anything but an array
        // has to give none.
        EXPECT_LE(help->panelCount(), data.is_array() ? data.size() : 0u) << text;
        panels += int(help->panelCount());
    }
    // Without this the loop would also pass if hardly any text parsed and no panel was ever built.
    EXPECT_GT(panels, 100);

    Json many = Json::array();
    for (int i = 0; i < 500; ++i)
        many.push_back({{"title", i}, {"content", std::string(5000, 'x')}});
    // The string ends up inside 60 arrays, used both as a title and within a content object. With
    // the 500 long entries this makes 501 panels.
    Json nested = "deep";
    for (int i = 0; i < 60; ++i) nested = Json::array({nested});
    many.push_back({{"title", nested}, {"content", {{"a", nested}}}});
    help->setHelpUI(many);
    EXPECT_EQ(help->panelCount(), 501u);
    loop().runFrames(1);
}

}  // namespace
}  // namespace game_test
