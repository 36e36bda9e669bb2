/*
 * Brings up the engine on a native stage and then drives it from events. The set-up runs in a
 * fixed order: services, shared tags and stage settings, logical size and viewport, engine,
 * listeners. Afterwards a new GPU context or an activation starts the engine, a deactivation stops
 * it, and the finished root starts the animation manager. The destructor takes back the lasting
 * listeners and the shared pointer to this object.
 */
#include "game/MainClass.h"

#include "engine/display/Stage.h"
#include "engine/events/Event.h"
#include "engine/utils/RectangleUtil.h"
#include "engine/utils/ScaleMode.h"
#include "game/Const.h"
#include "game/Global.h"
#include "game/RunState.h"
#include "game/Wiring.h"
#include "game/managers/AnimationManager.h"
#include "game/managers/SoundManager.h"
#include "game/tools/FingerTouches.h"
#include "platform/desktop/NativeApplication.h"
#include "platform/display/GpuStage.h"
#include "platform/display/Stage.h"
#include "platform/events/Event.h"
#include "vex/VexConstant.h"
#include "vex/VexRootClass.h"

namespace game {

MainClass::MainClass(platform::display::Stage* stage, engine::core::Engine::RootClass rootClass) {
    runGame(stage, std::move(rootClass));
}

MainClass::~MainClass() {
    // Removal builds the weak function anew, so it must name the same object and method as the
    // registration in runGame.
    if (auto* native = platform::desktop::NativeApplication::nativeApplication()) {
        native->removeEventListener(platform::events::Event::ACTIVATE,
                                    platform::Function::weak(this, &MainClass::onActivate));
        native->removeEventListener(platform::events::Event::DEACTIVATE,
                                    platform::Function::weak(this, &MainClass::onDeactivate));
    }
    // The engine is a member and is released only after this body, so its GPU stage can still be
    // reached here.
    if (mEngine) {
        if (auto* gpuStage = mEngine->gpuStage())
            gpuStage->removeEventListener(
                platform::events::Event::GPU_CONTEXT_CREATE,
                platform::Function::weak(this, &MainClass::onContextCreated));
    }
    // Another instance may have registered itself since; its pointer is left alone.
    if (Global::mainClass == this) Global::mainClass = nullptr;
}

MainClass::LogicalStage MainClass::logicalStage(uint32_t screenWidth, uint32_t screenHeight) {
    LogicalStage stage;
    if (screenWidth == 0 || screenHeight == 0) return stage;
    const double screenRatio = double(screenWidth) / double(screenHeight);
    // Only one side grows beyond the design size. A 1920 x 1080 screen is wider than 2:3 and gives
    // 1920 * 960 / 1080 = 1706.67 by 960; a 1080 x 2340 screen gives 640 by 2340 * 640 / 1080 =
    // 1386.67.
    if (DESIGN_WIDTH / DESIGN_HEIGHT < screenRatio) {
        stage.width = double(screenWidth) * DESIGN_HEIGHT / double(screenHeight);
    } else {
        stage.height = double(screenHeight) * DESIGN_WIDTH / double(screenWidth);
    }
    return stage;
}

platform::geom::Rectangle MainClass::viewPort(const LogicalStage& stage, double screenWidth,
                                              double screenHeight) {
    // A stage computed for the same screen has the screen's aspect ratio, so the fit leaves no
    // bars beyond rounding error.
    return engine::utils::RectangleUtil::fit(
        platform::geom::Rectangle(0, 0, stage.width, stage.height),
        platform::geom::Rectangle(0, 0, screenWidth, screenHeight),
        engine::utils::ScaleMode::SHOW_ALL, false);
}

void MainClass::runGame(platform::display::Stage* stage,
                        engine::core::Engine::RootClass rootClass) {
    // Every service is connected before the root exists, whichever root it is.
    Wiring::connect();
    Global::GAME_TYPE = Const::IOS;
    Global::platform_type = "varnekka";
    stage->setAlign("TL");
    stage->setScaleMode("noScale");
    stage->setColor(0);
    stage->setFrameRate(FRAME_RATE);
    Global::mainClass = this;
    engine::core::Engine::setMultitouchEnabled(false);

    const int32_t screenWidth = stage->fullScreenWidth();
    const int32_t screenHeight = stage->fullScreenHeight();
    // A negative size would turn into a huge unsigned number; clamped to 0 it selects the design
    // size.
    mLogical =
        logicalStage(uint32_t(std::max(screenWidth, 0)), uint32_t(std::max(screenHeight, 0)));
    const platform::geom::Rectangle port = viewPort(mLogical, screenWidth, screenHeight);
    mEngine = platform::make<engine::core::Engine>(std::move(rootClass), stage, &port, nullptr,
                                                   "auto", "auto");
    // The casts drop the fraction, so 1706.67 becomes 1706, while logical() keeps the exact value.
    mEngine->setStageSize(static_cast<int32_t>(mLogical.width),
                          static_cast<int32_t>(mLogical.height));
    mEngine->setSimulateMultitouch(false);
    // The mouse stands for a finger.
    mEngine->setTouchProcessor(platform::make<tools::FingerTouches>(mEngine->stage()).get());
    mEngine->setEnableErrorChecking(false);
    mEngine->setShowStats(false);

    // Registered before the first start() below, so that a root created from there on is not
    // missed.
    mEngine->addEventListener(engine::events::Event::ROOT_CREATED,
                              platform::Function::weak(this, &MainClass::onRootCreated));
    if (auto* gpuStage = mEngine->gpuStage())
        gpuStage->addEventListener(platform::events::Event::GPU_CONTEXT_CREATE,
                                   platform::Function::weak(this, &MainClass::onContextCreated));
    // A context the window made at once has no event left to announce it.
    if (mEngine->contextValid()) mEngine->start();
    // Without a native application object the engine still runs, but activation changes do not
    // reach it.
    if (auto* native = platform::desktop::NativeApplication::nativeApplication()) {
        native->addEventListener(platform::events::Event::ACTIVATE,
                                 platform::Function::weak(this, &MainClass::onActivate));
        native->addEventListener(platform::events::Event::DEACTIVATE,
                                 platform::Function::weak(this, &MainClass::onDeactivate));
    }
}

void MainClass::onRootCreated(platform::events::Event*) {
    // One-shot: once removed, a further ROOT_CREATED event cannot start the animation manager
    // again.
    mEngine->removeEventListener(engine::events::Event::ROOT_CREATED,
                                 platform::Function::weak(this, &MainClass::onRootCreated));
    // The game's roots (the game's own, the program's home option, the media demo) start the
    // animation manager; other roots (the other demos) stand alone.
    auto* root = dynamic_cast<vex::VexRootClass*>(mEngine->root());
    if (!root) return;
    // Set before start(), so that code run from there already finds the root.
    vex::VexConstant::currnetAppRoot = root;
    root->start(vex::VexRootClass::MainClass::of<managers::AnimationManager>());
}

void MainClass::onContextCreated() {
    // This listener stays registered until destruction, so each later context event calls start()
    // again.
    mEngine->start();
}

void MainClass::onActivate() {
    // Comes in addition to the start in runGame or onContextCreated, so start() can be called on
    // an engine already started.
    mEngine->start();
    managers::SoundManager::play();
}

void MainClass::onDeactivate() {
    // Engine and music stop together; onActivate resumes both.
    mEngine->stop(false);
    managers::SoundManager::stop();
}

namespace {
// The pointer set in onRootCreated lives in VexConstant, not in this object, so clearing it is
// registered here instead of being part of the destructor.
const RunState::Entry mainClassRunState{RunState::Part::Values,
                                        [] { vex::VexConstant::currnetAppRoot = nullptr; }};
}  // namespace

}  // namespace game
