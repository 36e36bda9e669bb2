#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/events/TouchPhase.h"
#include "game/Global.h"
#include "game/QZ_SDK.h"
#include "game/gameScene/IMainFrame.h"
#include "game/gameScene/RecordingScene.h"
#include "game/gameScene/SceneController.h"
#include "game/gameScene/setting/SettingScene.h"
#include "game/managers/SoundManager.h"
#include "game/ui/baseUI/PanelFixture.h"
#include "game/ui/windows/WindowsBgB.h"
#include "platform/store/QZ_NativeSDK.h"

namespace game_test {

// The main page's frame, written down: "mainBg a b", "header on|off", "headerBg n",
// "side on|off", "footer on|off". The window background is set up as the main page does.
class FrameLog : public game::gameScene::IMainFrame {
public:
    void setMainBg(bool a, bool b) override {
        calls.push_back(std::string("mainBg ") + (a ? "1" : "0") + " " + (b ? "1" : "0"));
        if (b) game::ui::windows::WindowsBgB::gi()->setWindowsBg(1, 1);
    }
    void setHeaderVisible(bool v) override { calls.push_back(v ? "header on" : "header off"); }
    void setHeaderUIBg(int type) override { calls.push_back("headerBg " + std::to_string(type)); }
    void setSideButtonsVisible(bool v) override { calls.push_back(v ? "side on" : "side off"); }
    void setFooterVisible(bool v) override { calls.push_back(v ? "footer on" : "footer off"); }
    std::vector<std::string> calls;
};

// The store's account service: counts the user centre's openings.
class AccountCentreLog : public platform::store::QZ_NativeSDK {
public:
    void setISShowForgetGamePwd(const std::string&) override {}
    void changeLogOption(const std::string&) override {}
    void initSDK() override {}
    void gameLoginWithArray(const std::string&) override {}
    void showUserView() override {}
    void userLogOut() override {}
    void setUpUser() override { ++centres; }
    int centres = 0;
};

// The settings, help and about screens as the game registers them, on the scene layer of the
// stage, with a home scene and every other slot a recording scene; the frame written down, the
// store's service a double, the music on and the effects off.
class SettingFixture : public PanelFixture {
protected:
    using Controller = game::gameScene::SceneController;
    using SettingScene = game::gameScene::setting::SettingScene;

    void SetUp() override {
        PanelFixture::SetUp();
        sizes["u_ljconten"] = {560, 50};
        Controller::clearFactories();
        RecordingScene::registerForAllSlots();
        SettingScene::registerScenes();
        game::gameScene::IMainFrame::setCurrent(&frame);
        store = platform::make<AccountCentreLog>();
        platform::store::QZ_NativeSDK::install(store);
        game::managers::SoundManager::setSceneSoundOpen(true);
        game::managers::SoundManager::setActionSoundOpen(false);
        game::Global::sceneLayer = platform::make<engine::display::Sprite>();
        root()->addChildAt(game::Global::sceneLayer.get(), 0);
        home = platform::make<RecordingScene>("home");
        Controller::gi()->initSceneController(home.get());
    }
    void TearDown() override {
        Controller::clearFactories();
        home = nullptr;
        PanelFixture::TearDown();
    }

    static Controller* controller() { return Controller::gi(); }
    static game::gameScene::IScene* shown() { return controller()->currentSnece; }
    SettingScene* openSettings() {
        controller()->gotoSettingScene();
        loop().runFrames(2);
        return dynamic_cast<SettingScene*>(controller()->_settingScene);
    }
    // A tap on row i of a list whose rows are 50 high with a gap of 8, below a padding of 5.
    void tapRow(engine::display::DisplayObject* list, int i, double x = 200) {
        loop().runFrames(1);
        const auto bounds = list->getBounds(engineObject->stage());
        const double y = bounds.y + 5 + i * 58 + 25;
        touch(engine::events::TouchPhase::BEGAN, bounds.x + x, y);
        touch(engine::events::TouchPhase::ENDED, bounds.x + x, y);
    }

    FrameLog frame;
    platform::Ref<AccountCentreLog> store;
    platform::Ref<RecordingScene> home;
};

}  // namespace game_test
