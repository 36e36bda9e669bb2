#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/display/Sprite.h"
#include "engine/events/Event.h"
#include "engine/textures/TextureAtlas.h"
#include "game/gameScene/IScene.h"
#include "game/gameScene/ISceneHandOver.h"
#include "game/gameScene/main/MainRolePan.h"

namespace game::gameScene::main {

// The first screen after login and the one the game returns to: the line-up strip at the top
// and below it the centre panel with the entries to the story stages, the duel ranking, the
// card office, practice and the camp tourney. Built by its first `initialize` and kept; every
// `initialize` switches the music to the main track and signals "SCENEREADY" at once. The main
// page makes it and hands it to the scene controller as the scene of the slot "home".
class HomeScene : public engine::display::Sprite, public IScene, public ISceneHandOver {
public:
    static constexpr const char* SLOT = "home";

    HomeScene();
    ~HomeScene() override;
    PLATFORM_CLASS_NAME("game.gameScene.main::HomeScene")

    engine::display::DisplayObject* display() override { return this; }
    bool isInit() const override { return _isInit; }
    void initialize() override;
    void switchOut() override {}
    void switchIn() override {}
    void disposeScene() override {}
    void setLastScene(IScene* value) override { _lastScene = value; }
    IScene* lastScene() const override { return _lastScene; }
    // The controller's refreshes: "refreshMainRole" and "checkAddCard".
    void handOver(std::string_view name, const std::vector<platform::Value>& args,
                  const platform::Function& callback) override;

    // One feature button in a holder sprite of its own on the centre panel.
    void makeBtn(engine::textures::TextureAtlas* atlas, const std::string& name,
                 platform::Function callback, double x, double y);
    void refreshMainRole();
    void checkAddCard();
    void onCampClick();
    void clickDuplicationSceneBtn();
    void clickDuelBtn();
    void clickCardOfficeBtn();
    void clickPracticeBtn();
    // Adds an image of the texture in the event's data.
    void loadTextureOver(engine::events::Event* e);
    double returnY() const { return firstY + btnIndex * improveY; }

    MainRolePan* rolePan() const { return _rolePan.get(); }
    engine::display::Sprite* homeSpr() const { return _homeSpr.get(); }

    platform::Ref<engine::textures::TextureAtlas> Ta;
    double firstY = 200;
    double improveY = 100;
    int32_t btnIndex = 0;

private:
    void build();

    platform::Ref<MainRolePan> _rolePan;
    platform::Ref<engine::display::Sprite> _homeSpr;
    bool _isInit = false;
    IScene* _lastScene = nullptr;
};

}  // namespace game::gameScene::main
