#include "game/gameScene/PlaceholderScene.h"

#include "engine/display/Quad.h"
#include "engine/events/Touch.h"
#include "engine/events/TouchEvent.h"
#include "engine/events/TouchPhase.h"
#include "engine/text/TextField.h"
#include "game/Global.h"
#include "game/gameScene/SceneController.h"

namespace game::gameScene {

PlaceholderScene::PlaceholderScene(std::string slot, Ready readyMode, platform::Function loadOver)
    : ready(readyMode), mSlot(std::move(slot)), mLoadOver(std::move(loadOver)) {}

void PlaceholderScene::build() {
    auto title =
        platform::make<engine::text::TextField>(640, 60, mSlot, Global::BASEFONT, 28, 0xFFFFFF);
    title->setY(200);
    addChild(title.get());
    // The back button: a plate at the top left that goes back the way the scene came.
    auto back = platform::make<engine::display::Quad>(120, 60, 0xC0392B);
    back->setName("back");
    back->setX(20);
    back->setY(120);
    mBack = back.get();
    back->addEventListener(engine::events::TouchEvent::TOUCH,
                           platform::Function::weak(this, &PlaceholderScene::onBackTouch));
    addChild(back.get());
    _isInit = true;
}

void PlaceholderScene::onBackTouch(engine::events::Event* e) {
    if (!static_cast<engine::events::TouchEvent*>(e)->getTouch(mBack,
                                                               engine::events::TouchPhase::ENDED))
        return;
    // Home comes back with its own frame (the main background), the other scenes as they were.
    auto* c = SceneController::gi();
    if (lastScene() && lastScene() != c->_homeScene)
        c->backLastScene(true);
    else
        c->backHome();
}

void PlaceholderScene::initialize() {
    if (!_isInit) build();
    // The shared window background, as most screens show it.
    setMainBg(false, true);
    if (ready == Ready::AtOnce) signalReady();
}

void PlaceholderScene::handOver(std::string_view name, const std::vector<platform::Value>&,
                                const platform::Function&) {
    if (name == "setBattleData" && mLoadOver) mLoadOver();
}

void PlaceholderScene::signalReady() {
    dispatchEventWith(SCENEREADY);
}

}  // namespace game::gameScene
