#pragma once

#include <cstdint>

#include "engine/core/Engine.h"
#include "game/IMainClass.h"
#include "platform/Object.h"
#include "platform/geom/Rectangle.h"

namespace platform::display {
class Stage;
}
namespace platform::events {
class Event;
}

namespace game {

// The application's main class: connects the game's services (`Wiring`), prepares the native stage,
// records the platform and store tags, computes a logical stage with the screen's aspect ratio that
// holds at least the 640 x 960 design area, fits it into the screen, creates the engine with the
// root class and ties the engine and the music to the application's activation. With the game's
// root (NewGame) it also keeps the root in VexConstant and starts the animation manager under it.
class MainClass : public platform::Object, public IMainClass {
public:
    static constexpr double DESIGN_WIDTH = 640;
    static constexpr double DESIGN_HEIGHT = 960;
    static constexpr double FRAME_RATE = 60;

    struct LogicalStage {
        double width = DESIGN_WIDTH;
        double height = DESIGN_HEIGHT;
    };

    PLATFORM_CLASS_NAME("game::MainClass")

    // The screen is the native stage's full-screen size (the window's at start).
    MainClass(platform::display::Stage* stage, engine::core::Engine::RootClass rootClass);
    ~MainClass() override;

    // Nothing to release: the main class lives as long as the program.
    void dispose() override {}

    // The logical stage for a screen of that many pixels (a screen of 0 pixels counts as the
    // design size).
    static LogicalStage logicalStage(uint32_t screenWidth, uint32_t screenHeight);
    // The logical stage fitted into the screen ("showAll"), unrounded.
    static platform::geom::Rectangle viewPort(const LogicalStage& stage, double screenWidth,
                                              double screenHeight);

    engine::core::Engine* engine() const { return mEngine.get(); }
    const LogicalStage& logical() const { return mLogical; }

private:
    void runGame(platform::display::Stage* stage, engine::core::Engine::RootClass rootClass);
    void onRootCreated(platform::events::Event* event);
    void onContextCreated();
    void onActivate();
    void onDeactivate();

    platform::Ref<engine::core::Engine> mEngine;
    LogicalStage mLogical;
};

}  // namespace game
