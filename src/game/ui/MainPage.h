#pragma once

#include <string>

#include "engine/display/DisplayObject.h"
#include "engine/display/Sprite.h"
#include "engine/textures/Texture.h"
#include "engine/textures/TextureAtlas.h"
#include "game/RunState.h"
#include "game/gameScene/IMainFrame.h"
#include "game/gameScene/IScene.h"
#include "game/items/Backgound.h"
#include "platform/Function.h"

namespace game::ui {

namespace baseUI {
class SysMsgScroll;
}

// The frame of the game after login, built once by gi(): from bottom to top the main background,
// the shared window background, the scene layer (`Global::sceneLayer`), the header, the side
// buttons, the footer and the scrolling tips. Its construction builds the parts, fills the
// header, and opens the activity list (tutorial value 1) or puts up the tutorial overlay; it adds
// no child. When the main background has loaded (or failed to load: the frame is shown without
// it) start-up's `loadMainBgOver` runs, the frame is assembled, the home scene goes to the scene
// controller and the tips start. The page is the scenes' frame (IMainFrame) from its
// construction on.
//
// The class also owns the main page's texture atlas: the pictures of the frame (header, side
// buttons, footer, tips strip, home scene) and of the shared items and windows, built from the
// embedded assets "mainScene_ctf" and "mainScene_xml". Any part of the game may take a picture
// of it by name without the page having been built.
class MainPage : public engine::display::Sprite, public gameScene::IMainFrame {
public:
    static constexpr const char* TACTF = "mainScene_ctf";
    static constexpr const char* TAXML = "mainScene_xml";
    // The stage colour behind the window background.
    static constexpr uint32_t WINDOW_STAGE_COLOR = 0x0E3B47;

    // Read directly by the parts that bypass the texture cache; null until initUI.
    static inline platform::Ref<engine::textures::TextureAtlas> UItextureAtlas;
    static inline bool isUIinit = false;

    // Builds the atlas once; later calls do nothing.
    static void initUI();
    // The texture of that name through the shared texture cache: a name another atlas cached is
    // served from the cache; a name the atlas lacks gives null and caches nothing.
    static platform::Ref<engine::textures::Texture> getMainTexture(const std::string& name);
    // Releases the atlas; textures already cached stay cached.
    static void disposeUI();

    static MainPage* gi();
    static MainPage* current();  // the page if built, else null
    // Put back by `resetGame()`: drops the page; the frame's parts, the atlas and the controller
    // are the caller's.
    static const RunState::Entry runState;
    // Makes the page the one start-up hands over to (`IMainPageEntry`): its first use builds the
    // page and sets `loadMainBgOver`.
    static void installEntry();

    MainPage();
    ~MainPage() override;
    PLATFORM_CLASS_NAME("game.ui::MainPage")

    // Start-up's callback, called first when the background has loaded.
    platform::Function loadMainBgOver;

    void loadBgOver();
    // (true, true): main background on a black stage; (false, true): window background on a dark
    // teal stage; (_, false): neither, black stage.
    void setMainBg(bool mainBg, bool withWindow) override;
    void setHeaderVisible(bool value) override;
    void setHeaderUIBg(int type) override;
    void setSideButtonsVisible(bool value) override;
    void setFooterVisible(bool value) override;
    bool backgroundReady() const override;
    void setBackgroundsCovered(bool covered) override;

    items::Backgound* mainSpr() const { return _mainSpr.get(); }
    engine::display::Sprite* sceneLayer() const { return _sceneLayer.get(); }
    gameScene::IScene* home() const { return _homeScene; }
    // Whether the frame has been assembled.
    bool assembled() const { return mAssembled; }

private:
    // Shows the backgrounds last asked for; the main one stands in for the window background
    // until the window's picture has come. While neither shows, their pictures go (a full screen
    // of texture each).
    void showBackgrounds();
    // Lets the pictures of the backgrounds go while neither shows.
    void releaseHiddenPictures();

    platform::Ref<items::Backgound> _mainSpr;
    baseUI::SysMsgScroll* _sysMsg = nullptr;
    platform::Ref<engine::display::Sprite> _sceneLayer;
    platform::Ref<engine::display::DisplayObject> _home;
    gameScene::IScene* _homeScene = nullptr;
    bool mConstructing = true;
    bool mBgArrived = false;
    bool mAssembled = false;
    bool mMainBgAsked = true;
    bool mWithWindowAsked = true;
    bool mCovered = false;
    uint32_t mReleaseTimer = 0;
};

}  // namespace game::ui
