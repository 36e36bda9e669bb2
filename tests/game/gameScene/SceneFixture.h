/*
 * Builds the surroundings the scene tests share: the controller makes placeholders through
 * registered factories, and tests read the results back from the placeholders, the scene layer and
 * the frame's log. The controller, its factories, the layer and the current frame are reached
 * through static access, so state could carry over between tests; SetUp therefore clears the game
 * and the factories first, and TearDown does so again.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/RunningEngineFixture.h"
#include "engine/display/Sprite.h"
#include "game/CleanGame.h"
#include "game/Global.h"
#include "game/RunState.h"
#include "game/gameScene/IMainFrame.h"
#include "game/gameScene/RecordingScene.h"
#include "game/gameScene/SceneController.h"

namespace game_test {

// Records what the controller does to the main page's frame.
class FrameDouble : public game::gameScene::IMainFrame {
public:
    // Logs both flags in order as T or F, so setMainBg(false, true) reads "mainBg FT".
    void setMainBg(bool a, bool b) override {
        log.push_back(std::string("mainBg ") + (a ? "T" : "F") + (b ? "T" : "F"));
    }
    void setHeaderVisible(bool v) override { log.push_back(v ? "header shown" : "header hidden"); }
    void setHeaderUIBg(int type) override { log.push_back("header bg " + std::to_string(type)); }
    void setSideButtonsVisible(bool v) override { log.push_back(v ? "side shown" : "side hidden"); }
    void setFooterVisible(bool v) override { log.push_back(v ? "footer shown" : "footer hidden"); }
    std::vector<std::string> log;
};

// A running engine, a fresh controller whose slots get placeholders, a scene layer, a frame
// double and a home placeholder handed to the controller.
class SceneFixture : public engine_test::RunningEngineFixture {
protected:
    using Placeholder = RecordingScene;
    using Controller = game::gameScene::SceneController;

    void SetUp() override {
        RunningEngineFixture::SetUp();
        createEngine(64, 64);
        cleanGame();
        Controller::clearFactories();
        // Comes after clearFactories, which would drop these; the layer and the frame are then set
        // before the controller receives its home scene.
        RecordingScene::registerForAllSlots();
        game::Global::sceneLayer = platform::make<engine::display::Sprite>();
        game::gameScene::IMainFrame::setCurrent(&frame);
        home = platform::make<Placeholder>("home");
        controller()->initSceneController(home.get());
        // Drops anything the setup itself logged, so a test can compare the whole log.
        frame.log.clear();
    }
    void TearDown() override {
        game::resetGame();
        Controller::clearFactories();
        home = nullptr;
        RunningEngineFixture::TearDown();
    }

    static Controller* controller() { return Controller::gi(); }
    // Slot scenes that signal ready only when told to (or never).
    static void slowSlot(const std::string& slot,
                         Placeholder::Ready ready = Placeholder::Ready::Later) {
        // Takes the place of the factory SetUp registered for the slot, so call it before the
        // slot's first opening. The lambda copies slot and ready because it runs later, when the
        // controller makes the scene.
        Controller::registerFactory(slot, [slot, ready](const platform::Function& loadOver) {
            return platform::Ref<engine::display::DisplayObject>(
                platform::make<Placeholder>(slot, ready, loadOver));
        });
    }
    static Placeholder* placeholder(std::string_view slot) {
        // Null both for a slot with no scene yet and for a scene of another type.
        return dynamic_cast<Placeholder*>(controller()->scene(slot));
    }
    // The scenes on the scene layer, by slot name.
    static std::vector<std::string> onLayer() {
        // Names come in child order, lowest first; children that are not placeholders are left
        // out.
        std::vector<std::string> names;
        auto* layer = game::Global::sceneLayer.get();
        for (int i = 0; i < layer->numChildren(); ++i)
            if (auto* p = dynamic_cast<Placeholder*>(layer->getChildAt(i)))
                names.push_back(p->slot());
        return names;
    }
    static int count(const Placeholder* p, const std::string& call) {
        return static_cast<int>(std::count(p->calls.begin(), p->calls.end(), call));
    }

    FrameDouble frame;
    platform::Ref<Placeholder> home;
};

}  // namespace game_test
