#pragma once

#include <string>
#include <vector>

#include "game/gameScene/ISceneHandOver.h"
#include "game/gameScene/Scene.h"
#include "platform/Function.h"

namespace game::gameScene {

// Stands in for a screen whose own class is not built yet: the shared window background, the
// slot's name and a back button (back to the scene it came from, or home with the home frame). It
// signals "SCENEREADY" at once, later (signalReady) or never, and takes whatever the controller
// hands it without keeping it; the battle's stand-in calls its load-over callback from
// "setBattleData".
class PlaceholderScene : public Scene, public ISceneHandOver {
public:
    enum class Ready { AtOnce, Later, Never };

    explicit PlaceholderScene(std::string slot, Ready ready = Ready::AtOnce,
                              platform::Function loadOver = nullptr);
    PLATFORM_CLASS_NAME("game.gameScene::PlaceholderScene")

    void initialize() override;
    void handOver(std::string_view name, const std::vector<platform::Value>& args,
                  const platform::Function& callback) override;

    // Dispatches "SCENEREADY" (a scene whose data came in).
    void signalReady();

    // The back plate's top: below the header in either layout (tips 35 and header 90 high).
    static constexpr double BACK_Y = 140;

    const std::string& slot() const { return mSlot; }
    Ready ready = Ready::AtOnce;

private:
    void build();
    void onBackTouch(engine::events::Event* e);

    std::string mSlot;
    engine::display::DisplayObject* mBack = nullptr;  // a child of the content
    platform::Function mLoadOver;
};

}  // namespace game::gameScene
