#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/gameScene/ISceneHandOver.h"
#include "game/gameScene/Scene.h"
#include "platform/Function.h"

namespace game::gameScene {

// Stands in for a screen whose own class is not built yet: a window background, the slot's name
// and a back button. It records what the controller hands it and signals "SCENEREADY" at once,
// later (signalReady) or never. The battle's stand-in calls its load-over callback from
// "setBattleData".
class PlaceholderScene : public Scene, public ISceneHandOver {
public:
    enum class Ready { AtOnce, Later, Never };

    explicit PlaceholderScene(std::string slot, Ready ready = Ready::AtOnce,
                              platform::Function loadOver = nullptr);
    PLATFORM_CLASS_NAME("game.gameScene::PlaceholderScene")

    void initialize() override;
    void switchOut() override { calls.push_back("switchOut"); }
    void switchIn() override { calls.push_back("switchIn"); }
    void disposeScene() override { calls.push_back("disposeScene"); }
    void handOver(std::string_view name, const std::vector<platform::Value>& args,
                  const platform::Function& callback) override;

    // Dispatches "SCENEREADY" (a scene whose data came in).
    void signalReady();

    // The back plate's top: below the header in either layout (tips 35 and header 90 high).
    static constexpr double BACK_Y = 140;

    const std::string& slot() const { return mSlot; }
    Ready ready = Ready::AtOnce;
    // Every call in order: "initialize", "switchIn", ..., and the handed-over names.
    std::vector<std::string> calls;
    // The arguments of each handed-over call, in order.
    std::vector<std::vector<platform::Value>> handedArgs;
    int32_t initializeCount = 0;
    // The callback of the latest hook that took one.
    platform::Function lastCallback;

private:
    void build();

    std::string mSlot;
    platform::Function mLoadOver;
};

}  // namespace game::gameScene
