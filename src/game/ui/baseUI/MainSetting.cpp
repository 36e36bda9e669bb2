/*
 * Lays out a row of picture buttons and sends each tap to a scene change or, for chat, to a flying
 * text. The constructor reads the atlas from MainPage and builds the whole row at once, so the
 * atlas has to be loaded before the first gi(). btnIndexX carries the next free position from one
 * makeBtn call to the next, which makes the order of the calls the order on screen.
 */
#include "game/ui/baseUI/MainSetting.h"

#include "game/gameScene/SceneController.h"
#include "game/tools/AlertManager.h"
#include "game/tools/BaseButton.h"
#include "game/tools/Lang.h"
#include "game/ui/MainPage.h"

namespace game::ui::baseUI {

namespace {
// Never freed, so the reference remains usable at program exit; gi() fills it and the reset entry
// empties it.
platform::Ref<MainSetting>& mainSettingInstance() {
    static auto* single = new platform::Ref<MainSetting>;
    return *single;
}
}  // namespace

MainSetting* MainSetting::gi() {
    auto& single = mainSettingInstance();
    if (!single) single = platform::make<MainSetting>();
    return single.get();
}

// Lets callers look for the row without causing it to be built.
MainSetting* MainSetting::current() {
    return mainSettingInstance().get();
}

const RunState::Entry MainSetting::runState{RunState::Part::Screens,
                                            [] { mainSettingInstance() = nullptr; }};

MainSetting::MainSetting() {
    Ta = MainPage::UItextureAtlas;
    makeUI();
}

void MainSetting::makeUI() {
    // Must exist before the first makeBtn call, which adds its holder to it.
    _slsp = platform::make<engine::display::Sprite>();
    addChild(_slsp.get());
    makeBtn("u_package", platform::Function::weak(this, &MainSetting::onPackageClick));
    makeBtn("u_tujian", platform::Function::weak(this, &MainSetting::onAllCardClick));
    makeBtn("u_liaotian", platform::Function::weak(this, &MainSetting::onClick));
    makeBtn("u_enyuan", platform::Function::weak(this, &MainSetting::clickGrudge));
    makeBtn("u_chuanshu", platform::Function::weak(this, &MainSetting::onSendMsgClick));
    makeBtn("u_setting", platform::Function::weak(this, &MainSetting::onSettingClick));
}

// The name serves both as the texture's name and as the holder's display name. Without a texture
// the holder stays empty and the callback is dropped.
void MainSetting::makeBtn(const std::string& name, platform::Function callback) {
    auto holder = platform::make<engine::display::Sprite>();
    holder->setName(name);
    // Without label and without a pressed picture.
    if (auto texture = Ta ? Ta->getTexture(name) : nullptr) {
        auto button = platform::make<tools::BaseButton>(texture.get(), std::move(callback));
        holder->addChild(button.get());
    }
    holder->setX(btnIndexX);
    _slsp->addChild(holder.get());
    // Advances even when the picture is missing, so the other buttons keep their places. From 40
    // in steps of 98, the six holders stand at 40, 138, 236, 334, 432 and 530.
    btnIndexX += 98;
}

void MainSetting::onPackageClick() {
    auto* c = gameScene::SceneController::gi();
    // The init call comes first because the scene field is read for switchScene afterwards; the
    // other scene handlers here keep the same order.
    c->initPackageScene();
    c->switchScene(c->currentSnece, c->_packageScene, false, true, false);
}

void MainSetting::onAllCardClick() {
    auto* c = gameScene::SceneController::gi();
    c->initAllCardShowScene();
    c->switchScene(c->currentSnece, c->_allCardScene, false, true, false);
}

void MainSetting::onClick() {
    tools::AlertManager::gi()->alertFlySentence(tools::Lang::gi().getSentence("actionnoopen"));
}

void MainSetting::clickGrudge() {
    auto* c = gameScene::SceneController::gi();
    c->initGrudgeScene();
    c->switchScene(c->currentSnece, c->_grudgeScene, false, true, false);
}

void MainSetting::onSendMsgClick() {
    auto* c = gameScene::SceneController::gi();
    c->initSendMsgScene();
    c->switchScene(c->currentSnece, c->_sendMsgScene, false, true, false);
}

void MainSetting::onSettingClick() {
    auto* c = gameScene::SceneController::gi();
    c->initSettingScene();
    c->switchScene(c->currentSnece, c->_settingScene, false, true, false);
}

}  // namespace game::ui::baseUI
