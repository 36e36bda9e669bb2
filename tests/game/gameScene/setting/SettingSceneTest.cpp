/*
 * Checks the settings screen: what each row code leads to, the two sound switches, taps on rows,
 * and texts that hold no usable list. Doubles for the activity list and the store's account
 * service count their openings, and outcome() joins these counts with the shown scene into one
 * string that a table can hold. The settings pointer is null until a test fills it from
 * openSettings(), so caption() and face() may be used only after that.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/gameScene/setting/IActivityPan.h"
#include "game/gameScene/setting/SettingFixture.h"

namespace game_test {
namespace {

using game::managers::SoundManager;

// Takes the place of the activity list, so that opening it leaves a count to check instead of a
// window.
class ActivityOpenLog : public game::gameScene::setting::IActivityPan {
public:
    void openWindow() override { ++opened; }
    int opened = 0;
};

class SettingSceneTest : public SettingFixture {
protected:
    void SetUp() override {
        SettingFixture::SetUp();
        IActivityPanInstall(&activities);
    }
    void TearDown() override {
        // Uninstalled before the base class tears down, since the installed pointer refers to a
        // member of this test object and must not outlive it.
        IActivityPanInstall(nullptr);
        SettingFixture::TearDown();
    }
    static void IActivityPanInstall(game::gameScene::setting::IActivityPan* pan) {
        game::gameScene::setting::IActivityPan::install(pan);
    }
    // What a row code did: the scene shown, the activity list and the user centre.
    std::string outcome() {
        auto* scene = shown();
        std::string what = scene == controller()->_helpScene      ? "help"
                           : scene == controller()->_aboutScene   ? "about"
                           : scene == controller()->_settingScene ? "settings"
                                                                  : "other";
        // The counts are never reset here, so a caller that checks several codes has to clear them
        // between calls.
        if (activities.opened) what += ", activities";
        if (store->centres) what += ", user centre";
        return what;
    }
    std::string caption(int code) { return settings->switchButton(code)->text(); }
    std::string face(int code) { return nameOf(settings->switchButton(code)->upState()); }

    ActivityOpenLog activities;
    SettingScene* settings = nullptr;
};

TEST_F(SettingSceneTest, EachRowCodeDoesItsOwnThing) {
    settings = openSettings();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->rowCount(), 9u) << "one row per entry of the texts' list";
    EXPECT_EQ(settings->laber()->btns().at(0)->text(), "设置");
    // Guards the end() - 3 below, which would be undefined on a shorter log. Only the last three
    // calls are compared, so whatever was logged before the settings opened does not matter.
    ASSERT_GE(frame.calls.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(frame.calls.end() - 3, frame.calls.end()),
              (std::vector<std::string>{"mainBg 0 1", "headerBg 2", "side off"}));
    // Codes 1 and 2 are left out because they belong to the switches, tested below. Codes 6 and 9
    // both lead to the about screen, and 4, 7, 10 and 11 leave the settings shown with no count
    // raised.
    const struct {
        int code;
        const char* outcome;
    } rows[] = {{3, "settings, activities"},
                {4, "settings"},
                {5, "help"},
                {6, "about"},
                {7, "settings"},
                {8, "settings, user centre"},
                {9, "about"},
                {10, "settings"},
                {11, "settings"}};
    for (const auto& row : rows) {
        activities.opened = 0;
        store->centres = 0;
        settings->clickFun(row.code, false);
        loop().runFrames(1);
        EXPECT_EQ(outcome(), row.outcome) << "code " << row.code;
        // Goes back only if the code left the settings, so that the next code starts from the same
        // screen.
        if (shown() != controller()->_settingScene) controller()->backLastScene(true);
        loop().runFrames(1);
        ASSERT_EQ(shown(), controller()->_settingScene);
    }
}

TEST_F(SettingSceneTest, TheMusicSwitchFlipsAndStillAsksForTheMainTrack) {
    // Starts from another track, so that finding MAINNSCENE after the switch is turned on again
    // cannot be a leftover of the start.
    SoundManager::playSceneSound(SoundManager::LOGINSCENE);
    settings = openSettings();
    ASSERT_NE(settings, nullptr);
    // The caption names what a tap will do, not the present state: it reads "turn off" while the
    // sound is on. The face follows the state, u_buttenA01 for on and u_buttenH01 for off.
    EXPECT_EQ(caption(1), "关闭") << "the music is on";
    EXPECT_EQ(face(1), "u_buttenA01");
    EXPECT_EQ(caption(2), "开启") << "the effects are off";
    EXPECT_EQ(face(2), "u_buttenH01");

    tap(settings->switchButton(1));
    EXPECT_FALSE(SoundManager::sceneSoundOpen());
    EXPECT_EQ(caption(1), "开启");
    EXPECT_EQ(face(1), "u_buttenH01");
    tap(settings->switchButton(1));
    EXPECT_TRUE(SoundManager::sceneSoundOpen());
    EXPECT_EQ(SoundManager::currentType(), SoundManager::MAINNSCENE);
    EXPECT_EQ(caption(1), "关闭");
    EXPECT_EQ(face(1), "u_buttenA01");

    tap(settings->switchButton(2));
    EXPECT_TRUE(SoundManager::actionSoundOpen());
    EXPECT_EQ(caption(2), "关闭");
}

TEST_F(SettingSceneTest, RowTapsOpenScreensAndTheSwitchRowsBodiesAreIgnored) {
    settings = openSettings();
    ASSERT_NE(settings, nullptr);
    // The fixture starts with the effects off, so now both sounds are off, and a row body that
    // reacted to a tap would turn one on and be noticed.
    tap(settings->switchButton(1));  // music off
    tapRow(settings->cardList(), 0, 100);
    tapRow(settings->cardList(), 1, 100);
    EXPECT_FALSE(SoundManager::sceneSoundOpen());
    EXPECT_FALSE(SoundManager::actionSoundOpen());
    EXPECT_EQ(shown(), controller()->_settingScene);

    // The help row twice, with a return between: the second tap is reported too.
    for (int round = 0; round < 2; ++round) {
        // Rows count from 0, so row 4 has the effect of code 5, and row 2 below that of code 3.
        // The tap lands 5 + 4 * 58 + 25 = 262 below the list's top.
        tapRow(settings->cardList(), 4);
        loop().runFrames(1);
        ASSERT_EQ(shown(), controller()->_helpScene) << "round " << round;
        auto* help = dynamic_cast<game::gameScene::setting::InfoScene*>(controller()->_helpScene);
        tap(help->backButton());
        loop().runFrames(1);
        ASSERT_EQ(shown(), controller()->_settingScene) << "round " << round;
    }
    EXPECT_EQ(caption(1), "开启") << "the switches are kept";
    EXPECT_EQ(caption(2), "开启");
    EXPECT_EQ(frame.calls.back(), "side off");

    tapRow(settings->cardList(), 2);
    EXPECT_EQ(activities.opened, 1);
}

TEST_F(SettingSceneTest, AnEmptyOrMissingListGivesNoRows) {
    for (const char* list : {R"([])", R"("音乐")", R"(null)"}) {
        restart();
        game::tools::Config::gi().langConfig["setting"] = Json::parse(list);
        // The configuration has to be replaced before Lang is reset, so that the texts the
        // settings use come from the new list.
        game::tools::Lang::resetInstance();
        settings = openSettings();
        ASSERT_NE(settings, nullptr);
        EXPECT_EQ(settings->rowCount(), 0u) << list;
        EXPECT_NE(settings->cardList(), nullptr);
    }
}

}  // namespace
}  // namespace game_test
