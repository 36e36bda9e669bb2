#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/Global.h"
#include "game/gameScene/RecordingScene.h"
#include "game/gameScene/SceneController.h"
#include "game/tools/AlertManager.h"
#include "game/tools/Config.h"
#include "game/tools/Lang.h"
#include "game/tools/PictureFixture.h"
#include "game/ui/MainPage.h"
#include "game/ui/WidgetAssets.h"
#include "game/ui/baseUI/MainFooter.h"
#include "game/ui/baseUI/MainSetting.h"
#include "motion/MotionTween.h"

namespace game_test {

// The main-page atlas with the frame's pictures, a fresh controller with a home placeholder on
// a scene layer, a window layer for the alert manager's flying texts, and the texts table with
// the sentence "actionnoopen".
class FrameFixture : public PictureFixture {
protected:
    using Placeholder = RecordingScene;
    using Controller = game::gameScene::SceneController;

    void SetUp() override {
        PictureFixture::SetUp();
        game::ui::MainPage::disposeUI();
        writeGridAtlas("mainScene",
                       {"u_mianfootbg", "u_framebutten01", "u_framebutten03", "u_framebutten04",
                        "u_framebutten05", "u_framebutten06", "u_framebutten07", "u_package",
                        "u_tujian", "u_liaotian", "u_enyuan", "u_chuanshu", "u_setting", "u_new"});
        game::ui::MainPage::initUI();
        Controller::clearFactories();
        RecordingScene::registerForAllSlots();
        game::Global::sceneLayer = platform::make<engine::display::Sprite>();
        home = platform::make<Placeholder>("home");
        Controller::gi()->initSceneController(home.get());
        game::Global::stageWidth = 640;
        game::Global::stageHeight = 960;
        game::Global::windowLayer = platform::make<engine::display::Sprite>();
        game::ui::WidgetAssets::actionSound = [this](int32_t effect) { sounds.push_back(effect); };
        game::tools::Config::gi().langConfig = platform::Json::parse(
            R"({"name": "langConfig", "button": {}, "sentence": {"actionnoopen": "Not open"}})");
        game::tools::Lang::resetInstance();
    }
    void TearDown() override {
        motion::MotionTween::resetClass();
        home = nullptr;
        PictureFixture::TearDown();
    }
    static Placeholder* current() {
        return dynamic_cast<Placeholder*>(Controller::gi()->currentSnece);
    }
    static std::string shown() {
        auto* layer = game::Global::sceneLayer.get();
        if (layer->numChildren() != 1) return "";
        auto* p = dynamic_cast<Placeholder*>(layer->getChildAt(0));
        return p ? p->slot() : "";
    }
    // The flying text on the window layer, or "" when none is shown.
    static std::string flying() {
        auto* strip = game::tools::AlertManager::gi()->langSpr();
        if (!strip || strip->parent() != game::Global::windowLayer.get()) return "";
        return game::tools::AlertManager::gi()->langTf()->text();
    }
    static void landFlyingText() { game::Global::windowLayer->removeChildren(); }

    platform::Ref<Placeholder> home;
    std::vector<int32_t> sounds;  // the click sounds of the game's buttons
};

}  // namespace game_test
