#pragma once

#include <string>
#include <vector>

#include "game/gameScene/PlaceholderScene.h"
#include "game/gameScene/SceneController.h"

namespace game_test {

// A placeholder scene that writes down what the controller does to it and hands it.
class RecordingScene : public game::gameScene::PlaceholderScene {
public:
    using PlaceholderScene::PlaceholderScene;

    void initialize() override {
        calls.push_back("initialize");
        ++initializeCount;
        PlaceholderScene::initialize();
    }
    void switchOut() override { calls.push_back("switchOut"); }
    void switchIn() override { calls.push_back("switchIn"); }
    void disposeScene() override { calls.push_back("disposeScene"); }
    void handOver(std::string_view name, const std::vector<platform::Value>& args,
                  const platform::Function& callback) override {
        if (callback) lastCallback = callback;
        calls.emplace_back(name);
        handedArgs.push_back(args);
        PlaceholderScene::handOver(name, args, callback);
    }

    // Every slot of the controller makes a recording scene, ready at once.
    static void registerForAllSlots() {
        using game::gameScene::SceneController;
        for (const auto& slot : SceneController::slotNames())
            SceneController::registerFactory(slot, [slot](const platform::Function& loadOver) {
                return platform::Ref<engine::display::DisplayObject>(
                    platform::make<RecordingScene>(slot, Ready::AtOnce, loadOver));
            });
    }

    // Every call in order: "initialize", "switchIn", ..., and the handed-over names.
    std::vector<std::string> calls;
    // The arguments of each handed-over call, in order.
    std::vector<std::vector<platform::Value>> handedArgs;
    int32_t initializeCount = 0;
    // The callback of the latest hook that took one.
    platform::Function lastCallback;
};

}  // namespace game_test
