#pragma once

#include <string>

#include "engine/display/Sprite.h"
#include "game/gameScene/IScene.h"

namespace game::gameScene {

// The base of the game's screens: a content layer into which `addChild` puts everything, the
// built-once flag, the way back, and a disposal that announces itself with "SCENEDISPOSE".
// Screens override initialize, switchOut, switchIn and disposeScene (empty here) and dispatch
// "SCENEREADY" when they can be shown.
class Scene : public engine::display::Sprite, public IScene {
public:
    static constexpr const char* SCENEREADY = "SCENEREADY";
    static constexpr const char* SCENEDISPOSE = "SCENEDISPOSE";

    // Both texts are ignored.
    explicit Scene(const std::string& = {}, const std::string& = {});
    PLATFORM_CLASS_NAME("game.gameScene::Scene")

    engine::display::DisplayObject* display() override { return this; }
    bool isInit() const override { return _isInit; }
    void initialize() override {}
    void switchOut() override {}
    void switchIn() override {}
    void disposeScene() override {}
    void setLastScene(IScene* value) override { _lastScene = value; }
    IScene* lastScene() const override { return _lastScene; }

    // Forwards to the main page's background switch.
    void setMainBg(bool a, bool b);
    // Adds the child to the scene itself, above the content layer.
    engine::display::DisplayObject* superAddChild(engine::display::DisplayObject* child);
    // Adds the child to the content layer.
    engine::display::DisplayObject* addChild(engine::display::DisplayObject* child) override;
    // Removes and disposes the children, then announces "SCENEDISPOSE" once; a second call
    // does nothing.
    void dispose() override;

    engine::display::Sprite* content() const { return mContent.get(); }

protected:
    bool _isInit = false;

private:
    platform::Ref<engine::display::Sprite> mContent;
    IScene* _lastScene = nullptr;
    bool mDisposed = false;
};

}  // namespace game::gameScene
