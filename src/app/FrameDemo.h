#pragma once

#include "engine/display/Quad.h"
#include "engine/display/Sprite.h"
#include "game/gameScene/IMainFrame.h"
#include "game/gameScene/PlaceholderScene.h"

namespace app {

// The program option "--frame-demo": a placeholder home scene inside the main page's frame as
// far as it is built: the running tips at the top, the side buttons and the footer at the
// bottom. The footer's and side buttons' entries open placeholder scenes (each with a back
// button); the footer's home button goes home. Each scene shown writes "scene NAME"; the
// demo writes "frame demo ready" once its first frames are drawn.
class FrameDemo : public engine::display::Sprite, public game::gameScene::IMainFrame {
public:
    FrameDemo();
    ~FrameDemo() override;
    PLATFORM_CLASS_NAME("app::FrameDemo")

    void setMainBg(bool a, bool b) override;
    void setHeaderVisible(bool) override {}
    void setHeaderUIBg(int) override {}
    void setSideButtonsVisible(bool value) override;
    void setFooterVisible(bool value) override;

private:
    void onFrame();

    int mFrames = 0;
    platform::Ref<engine::display::Quad> mMainBg;
    platform::Ref<engine::display::Sprite> mSceneLayer;
    platform::Ref<engine::display::Sprite> mWindowLayer;
    platform::Ref<game::gameScene::PlaceholderScene> mHome;
};

}  // namespace app
