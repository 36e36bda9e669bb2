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
    addChild(platform::make<engine::display::Quad>(640, 960, 0x0E3B47).get());
    auto title =
        platform::make<engine::text::TextField>(640, 60, mSlot, Global::BASEFONT, 28, 0xFFFFFF);
    title->setY(200);
    addChild(title.get());
    // The back button: a plate at the top left that goes back the way the scene came.
    auto back = platform::make<engine::display::Quad>(120, 60, 0xC0392B);
    back->setName("back");
    back->setX(20);
    back->setY(120);
    engine::display::Quad* plate = back.get();
    back->addEventListener(engine::events::TouchEvent::TOUCH,
                           platform::Function([plate](engine::events::Event* e) {
                               auto* touch = static_cast<engine::events::TouchEvent*>(e)->getTouch(
                                   plate, engine::events::TouchPhase::ENDED);
                               if (touch) SceneController::gi()->backLastScene(true);
                           }));
    addChild(back.get());
    _isInit = true;
}

void PlaceholderScene::initialize() {
    calls.push_back("initialize");
    ++initializeCount;
    if (!_isInit) build();
    if (ready == Ready::AtOnce) signalReady();
}

void PlaceholderScene::handOver(std::string_view name, const std::vector<platform::Value>& args,
                                const platform::Function& callback) {
    if (callback) lastCallback = callback;
    calls.emplace_back(name);
    handedArgs.push_back(args);
    if (name == "setBattleData" && mLoadOver) mLoadOver();
}

void PlaceholderScene::signalReady() {
    dispatchEventWith(SCENEREADY);
}

}  // namespace game::gameScene
