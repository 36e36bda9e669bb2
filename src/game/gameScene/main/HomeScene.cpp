/*
 * Builds the home screen on the first initialize and sends taps on its buttons to the scene
 * controller. Camp and duel first ask LevelManager whether they are open; the card office goes
 * through a controller method of its own, and the other targets are initialised and then switched
 * to. Refreshes from the controller arrive by name in handOver and end in _rolePan, so they do
 * nothing until build has run.
 */
#include "game/gameScene/main/HomeScene.h"

#include <cmath>

#include "engine/display/Image.h"
#include "engine/display/QuadBatch.h"
#include "game/Global.h"
#include "game/gameScene/Scene.h"
#include "game/gameScene/SceneController.h"
#include "game/managers/LevelManager.h"
#include "game/managers/SoundManager.h"
#include "game/tools/AlertManager.h"
#include "game/tools/BaseButton.h"
#include "game/ui/MainPage.h"

namespace game::gameScene::main {

namespace {

// The four copies of the panel's corner picture: x, y, scaleX, scaleY.
struct Corner {
    double x, y, scaleX, scaleY;
};

}  // namespace

HomeScene::HomeScene() = default;
HomeScene::~HomeScene() = default;

void HomeScene::initialize() {
    // build appends new children each time it runs, so a second run would double the whole screen;
    // the flag is set at its end.
    if (!_isInit) build();
    managers::SoundManager::playSceneSound(2);
    dispatchEventWith(Scene::SCENEREADY);
}

void HomeScene::build() {
    // Takes a reference to the shared atlas as it stands now. If it is null, the strip and the
    // centre panel are still made, but the corners and buttons are left out.
    Ta = ui::MainPage::UItextureAtlas;
    _rolePan = platform::make<MainRolePan>();
    _rolePan->setX(-2);
    _rolePan->setY(0);
    addChild(_rolePan.get());
    _homeSpr = platform::make<engine::display::Sprite>();
    addChild(_homeSpr.get());
    _homeSpr->setY(350);

    const auto texture = [this](const char* name) {
        platform::Ref<engine::textures::Texture> t;
        if (Ta) t = Ta->getTexture(name);
        return t;
    };
    auto batch = platform::make<engine::display::QuadBatch>();
    if (auto corner = texture("u_centerbg")) {
        auto image = platform::make<engine::display::Image>(corner.get());
        const double w = Global::stageWidth;
        // A negative scale mirrors the picture about its own origin, so each copy grows inwards
        // from its corner. On a 640 wide stage the origins are at x 10 and 630 and y 0 and 214,
        // and the copy at 630 extends to the left.
        for (const Corner& c : {Corner{10, 0, 1, 1}, Corner{w - 10, 0, -1, 1},
                                Corner{10, 214, 1, -1}, Corner{w - 10, 214, -1, -1}}) {
            image->setX(c.x);
            image->setY(c.y);
            image->setScaleX(c.scaleX);
            image->setScaleY(c.scaleY);
            // One image serves all four corners, because the batch copies its quad at each call;
            // moving the image afterwards does not change copies already added.
            batch->addImage(*image, 1.0);
        }
    }
    // Added before the buttons so that the corners lie beneath them.
    _homeSpr->addChild(batch.get());

    if (auto camp = texture("u_camp")) {
        auto button = platform::make<tools::BaseButton>(
            camp.get(), platform::Function::weak(this, &HomeScene::onCampClick));
        // Centres a span of 240 on the stage: 640 gives x 200.
        button->setX((Global::stageWidth - 240) / 2);
        button->setY(-15);
        _homeSpr->addChild(button.get());
    }
    makeBtn(Ta.get(), "u_mbutten03",
            platform::Function::weak(this, &HomeScene::clickDuplicationSceneBtn), 20, 20);
    makeBtn(Ta.get(), "u_mbutten01", platform::Function::weak(this, &HomeScene::clickDuelBtn), 450,
            10);
    makeBtn(Ta.get(), "u_mbutten07", platform::Function::weak(this, &HomeScene::clickCardOfficeBtn),
            10, 130);
    makeBtn(Ta.get(), "u_mbutten05", platform::Function::weak(this, &HomeScene::clickPracticeBtn),
            440, 125);
    _isInit = true;
}

// Needs _homeSpr, so it can be called only once build has made the centre panel.
void HomeScene::makeBtn(engine::textures::TextureAtlas* atlas, const std::string& name,
                        platform::Function callback, double x, double y) {
    auto holder = platform::make<engine::display::Sprite>();
    // The holder is added before the texture is looked up, so a missing picture leaves an empty
    // holder in the panel and no button.
    _homeSpr->addChild(holder.get());
    auto texture = atlas ? atlas->getTexture(name) : platform::Ref<engine::textures::Texture>();
    if (!texture) return;
    auto button = platform::make<tools::BaseButton>(texture.get(), std::move(callback));
    button->setX(x);
    button->setY(y);
    holder->addChild(button.get());
}

void HomeScene::handOver(std::string_view name, const std::vector<platform::Value>&,
                         const platform::Function&) {
    // Other names are ignored without a message.
    if (name == "refreshMainRole")
        refreshMainRole();
    else if (name == "checkAddCard")
        checkAddCard();
}

void HomeScene::refreshMainRole() {
    // The strip exists only after the first initialize, and a refresh can be asked for before
    // that.
    if (_rolePan) _rolePan->updataMainRole();
}

void HomeScene::checkAddCard() {
    if (_rolePan) _rolePan->checkShowAddCard();
}

void HomeScene::onCampClick() {
    // An empty string means the camp is open; otherwise the string is the text shown to the
    // player, and the scene stays. The duel entry works the same way.
    const std::string closed = managers::LevelManager::openCampBattle();
    if (!closed.empty()) {
        tools::AlertManager::gi()->alertFlySentence(closed);
        return;
    }
    auto* c = SceneController::gi();
    // The init call has to come first, because the line after it reads _campScene to pass it on as
    // the target. The other handlers that call switchScene keep this order too.
    c->initCampBattleScene();
    c->switchScene(c->currentSnece, c->_campScene, true, false, false);
}

void HomeScene::clickDuelBtn() {
    const std::string closed = managers::LevelManager::openDuelBattle();
    if (!closed.empty()) {
        tools::AlertManager::gi()->alertFlySentence(closed);
        return;
    }
    auto* c = SceneController::gi();
    c->initDuelInfoScene();
    c->switchScene(c->currentSnece, c->_duelScene, false, true, false);
}

void HomeScene::clickDuplicationSceneBtn() {
    auto* c = SceneController::gi();
    c->initDuplicationScene();
    c->switchScene(c->currentSnece, c->_duplicationScene, true, false, false);
}

void HomeScene::clickCardOfficeBtn() {
    SceneController::gi()->gotoCardOfficeScene("DEFAULT_LIST", 0);
}

void HomeScene::clickPracticeBtn() {
    auto* c = SceneController::gi();
    c->initPracticeInfoScene();
    c->switchScene(c->currentSnece, c->_practiceScene, false, true, false);
}

void HomeScene::loadTextureOver(engine::events::Event* e) {
    // The cast gives null when the data holds no object or one of another type, and nothing is
    // added then. Each texture adds a further image on top of the earlier children.
    auto* texture = dynamic_cast<engine::textures::Texture*>(e->data().asObject());
    if (texture) addChild(platform::make<engine::display::Image>(texture).get());
}

}  // namespace game::gameScene::main
