/*
 * Checks how the main class fits the game to a screen and ties the engine to the application. The
 * first test needs no engine, as logicalStage is a plain calculation from two numbers. The others
 * go through start, which makes a native stage and a main class on it, lets the loop run what was
 * posted, and then reads the engine the main class holds. Teardown drops the main class before the
 * game is reset.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/HomeOption.h"
#include "engine/core/RunningEngineFixture.h"
#include "engine/display/Stage.h"
#include "game/Global.h"
#include "game/MainClass.h"
#include "game/RunState.h"
#include "game/Wiring.h"
#include "game/managers/AnimationManager.h"
#include "platform/desktop/NativeApplication.h"
#include "vex/VexRootClass.h"

namespace {

using game::MainClass;

TEST(MainClassTest, TheLogicalStageHasTheScreensRatioAndHoldsTheDesignArea) {
    struct Case {
        uint32_t w, h;
        double width, height;
    };
    // At 768 x 1024 a width of 640 would give a height of 853.3, below the 960 of the design area,
    // so the height stays 960 and the width grows to 720. At 750 x 1334 the width stays 640 and
    // the height grows to about 1138.35. A zero in the size gives 640 x 960.
    for (const Case& c :
         {Case{640, 960, 640, 960}, Case{320, 480, 640, 960}, Case{640, 1136, 640, 1136},
          Case{768, 1024, 720, 960}, Case{1536, 2048, 720, 960},
          Case{750, 1334, 640, 1334 * 640.0 / 750}, Case{0, 0, 640, 960}, Case{640, 0, 640, 960}}) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        const auto stage = MainClass::logicalStage(c.w, c.h);
        EXPECT_DOUBLE_EQ(stage.width, c.width);
        EXPECT_DOUBLE_EQ(stage.height, c.height);
    }
}

class MainClassEngineTest : public engine_test::RunningEngineFixture {
protected:
    void TearDown() override {
        // The main class goes before the reset and the base teardown, so its listeners do not
        // outlast the game they serve.
        main = nullptr;
        engineObject = nullptr;
        game::resetGame();
        RunningEngineFixture::TearDown();
    }
    void start(int w, int h,
               engine::core::Engine::RootClass root =
                   engine::core::Engine::RootClass::of<engine_test::TestRoot>("TestRoot")) {
        nativeStage = platform::make<platform::display::Stage>(w, h);
        main = platform::make<MainClass>(nativeStage.get(), std::move(root));
        engineObject = main->engine();
        // Work posted while the main class was made runs here, before a case reads the stage or
        // the root.
        loop().runPosted();
    }
    platform::Ref<MainClass> main;
};

TEST_F(MainClassEngineTest, TheEngineStageIsTruncatedWhileTheViewportCoversTheScreen) {
    start(750, 1334);
    EXPECT_EQ(engineObject->stage()->stageWidth(), 640);
    // 1334 * 640 / 750 is 1138.35, and the engine's stage keeps the whole part, while the view
    // port keeps the screen's full 750 x 1334.
    EXPECT_EQ(engineObject->stage()->stageHeight(), 1138);
    const auto& port = engineObject->viewPort();
    EXPECT_DOUBLE_EQ(port.x, 0);
    EXPECT_DOUBLE_EQ(port.y, 0);
    EXPECT_DOUBLE_EQ(port.width, 750);
    EXPECT_DOUBLE_EQ(port.height, 1334);
    EXPECT_EQ(game::Global::mainClass, main.get());
    EXPECT_EQ(game::Global::platform_type, "varnekka");
    EXPECT_FALSE(engine::core::Engine::multitouchEnabled());
    EXPECT_EQ(nativeStage->frameRate(), 60);
}

// The program's home page and its battles ("--home", "--battle FILE") start from a root of
// their own, which the main class starts as it starts the game's: with the animation manager,
// whose clips the battles play.
TEST_F(MainClassEngineTest, TheHomeOptionsRootStartsTheAnimationManagerAsTheGamesRootDoes) {
    start(640, 960, engine::core::Engine::RootClass::of<app::HomeOption>("HomeOption"));
    auto* root = dynamic_cast<vex::VexRootClass*>(engineObject->root());
    ASSERT_NE(root, nullptr) << "the home option's root is no game root";
    EXPECT_EQ(root->root(), game::managers::AnimationManager::gi());
}

TEST_F(MainClassEngineTest, TheEngineRunsWithTheContextAndPausesWithTheApplication) {
    start(640, 960);
    EXPECT_TRUE(engineObject->isStarted());
    auto* app = platform::desktop::NativeApplication::nativeApplication();
    app->setActive(false);
    EXPECT_FALSE(engineObject->isStarted());
    app->setActive(true);
    EXPECT_TRUE(engineObject->isStarted());
    main = nullptr;  // the main class takes its listeners along
    // The engine is read after its main class is gone: the same deactivation that stopped it above
    // must now leave it running.
    app->setActive(false);
    EXPECT_TRUE(engineObject->isStarted());
    EXPECT_EQ(game::Global::mainClass, nullptr);
}

}  // namespace
