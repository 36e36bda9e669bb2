#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/events/TouchPhase.h"
#include "engine/events/TouchProcessor.h"
#include "game/Global.h"
#include "game/tools/AlertManager.h"
#include "game/tools/Config.h"
#include "game/tools/Lang.h"
#include "game/tools/PictureFixture.h"
#include "game/ui/WidgetAssets.h"
#include "game/ui/windows/BasePopUp.h"
#include "game/ui/windows/DialoguePopUp.h"
#include "game/ui/windows/WindowsBgB.h"
#include "motion/MotionTween.h"

namespace game_test {

// A started engine on the 640 x 960 stage with the game's layers, the popup atlas and the icon
// and background atlases (small regions), the button faces (the big green button 275 x 84, the
// close cross 54 x 54), the button texts, and the tween engine at 20 frames a second. Touches go
// straight into the touch processor.
class PopUpFixture : public PictureFixture {
protected:
    void SetUp() override {
        PictureFixture::SetUp();
        engineObject->dispose();
        engine::core::Engine::resetForTesting();
        createEngine(640, 960);
        engineObject->start();
        loop().setFrameRate(20);
        motion::MotionTween::resetClass();
        game::Global::stageWidth = 640;
        game::Global::stageHeight = 960;
        game::Global::windowLayer = platform::make<engine::display::Sprite>();
        root()->addChild(game::Global::windowLayer.get());
        writeAtlas("popUpUI", {{"pop_mainbg", 0, 0, 100, 120},
                               {"pop_contentbg1", 100, 0, 20, 50},
                               {"pop_contentbg2", 100, 50, 20, 20},
                               {"pop_numbg", 100, 70, 20, 20}});
        writeAtlas("iconUI", {{"pop_mainsmall", 0, 0, 80, 60}, {"pop_mainlittle", 0, 60, 60, 40}});
        writeAtlas("bgUI", {{"u_buttonline", 0, 0, 128, 10}, {"u_buttonhline", 0, 10, 128, 20}});
        game::ui::WidgetAssets::buttonUI = [this](const std::string& name) {
            auto& face = faces[name];
            const bool cross = name.rfind("u_buttenF", 0) == 0;
            if (!face)
                face = engine::textures::Texture::fromColor(cross ? 54 : 275, cross ? 54 : 84);
            return face;
        };
        game::ui::WidgetAssets::actionSound = [](int32_t) {};
        game::tools::Config::gi().langConfig = platform::Json::parse(
            R"({"name": "langConfig", "button": {"onclose": "Close"}, "sentence": {}})");
        game::tools::Lang::resetInstance();
    }
    void TearDown() override {
        faces.clear();
        motion::MotionTween::resetClass();
        PictureFixture::TearDown();
    }

    void touch(const char* phase, double x, double y) {
        engineObject->touchProcessor()->enqueue(0, phase, x, y);
        loop().runFrames(1);
    }
    // A tap on a display object, at a fraction of its width (the middle by default) and half
    // its height.
    void tap(engine::display::DisplayObject* object, double fx = 0.5) {
        auto bounds = object->getBounds(engineObject->stage());
        const double x = bounds.x + bounds.width * fx, y = bounds.y + bounds.height / 2;
        touch(engine::events::TouchPhase::BEGAN, x, y);
        touch(engine::events::TouchPhase::ENDED, x, y);
    }
    // Advances to the given time in ms since the start of the test, frame by frame.
    static void at(double ms) { loop().advance(ms - loop().now()); }

    std::map<std::string, platform::Ref<engine::textures::Texture>> faces;
};

}  // namespace game_test
