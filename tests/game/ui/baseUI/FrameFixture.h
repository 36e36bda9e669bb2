#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/Global.h"
#include "game/gameScene/PlaceholderScene.h"
#include "game/gameScene/SceneController.h"
#include "game/tools/PictureFixture.h"
#include "game/ui/MainPage.h"
#include "game/ui/baseUI/FrameAlert.h"
#include "game/ui/baseUI/MainFooter.h"
#include "game/ui/baseUI/MainSetting.h"

namespace game_test {

// The main-page atlas with the frame's pictures, a fresh controller with a home placeholder on
// a scene layer, and the flying texts recorded.
class FrameFixture : public PictureFixture {
protected:
    using Placeholder = game::gameScene::PlaceholderScene;
    using Controller = game::gameScene::SceneController;

    void SetUp() override {
        PictureFixture::SetUp();
        game::ui::MainPage::disposeUI();
        writeGridAtlas("mainScene",
                       {"u_mianfootbg", "u_framebutten01", "u_framebutten03", "u_framebutten04",
                        "u_framebutten05", "u_framebutten06", "u_framebutten07", "u_package",
                        "u_tujian", "u_liaotian", "u_enyuan", "u_chuanshu", "u_setting", "u_new"});
        game::ui::MainPage::initUI();
        Controller::resetForTesting();
        Controller::clearFactories();
        game::Global::sceneLayer = platform::make<engine::display::Sprite>();
        home = platform::make<Placeholder>("home");
        Controller::gi()->initSceneController(home.get());
        game::ui::baseUI::FrameAlert::setFlyer(
            [this](const std::string& key) { flown.push_back(key); });
    }
    void TearDown() override {
        game::ui::baseUI::FrameAlert::setFlyer(nullptr);
        game::ui::baseUI::MainFooter::resetForTesting();
        game::ui::baseUI::MainSetting::resetForTesting();
        Controller::resetForTesting();
        game::Global::sceneLayer = nullptr;
        home = nullptr;
        game::ui::MainPage::disposeUI();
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

    platform::Ref<Placeholder> home;
    std::vector<std::string> flown;
};

}  // namespace game_test
