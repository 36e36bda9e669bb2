#pragma once

#include "engine/display/Image.h"
#include "engine/display/Sprite.h"
#include "vex/VexRootClass.h"

namespace game {
class IMainPageEntry;
namespace net {
class NewGameLoader;
}

// The engine's root: records the stage metrics, shows the login background, starts sound,
// creates the login screen, registers the bitmap fonts, builds the five display layers and
// starts the configuration sync. It hands over to the main page once the animation assets are
// loaded and the login's pictures are pre-loaded (in either order), the login reply is applied
// and the layers exist: exactly once.
class NewGame : public vex::VexRootClass {
public:
    static constexpr const char* sceneBg = "login_bg_png";

    PLATFORM_CLASS_NAME("game::NewGame")

    NewGame();
    ~NewGame() override;

    void addedToStageHandler();
    void startUpGame();
    void initFontGame();
    void initGameLayer();
    void onLoadOver() override;
    void gameReady();
    void initScene();
    // Removes and releases the login background; nothing once it is gone.
    void removeBgImg();

    platform::Ref<engine::display::Image> _bgImg;
    platform::Ref<engine::display::Sprite> _mainSpr;
    platform::Ref<net::NewGameLoader> _gamerLoader;
    platform::Ref<engine::display::Sprite> debugLayer;
    platform::Ref<engine::display::Sprite> gameLayer;
    platform::Ref<engine::display::Sprite> windowLayer;
    platform::Ref<engine::display::Sprite> duplicationLayer;
    platform::Ref<engine::display::Sprite> systemLayer;
    bool _isLoadAnim = false;
    bool _isReady = false;

    // The main page was asked for (the join passed) and it has been shown.
    bool pageAsked() const { return mPageAsked; }
    bool handedOver() const { return mHandedOver; }

private:
    void loadMainBgOver();

    IMainPageEntry* mEntry = nullptr;
    bool mPageAsked = false;
    bool mHandedOver = false;
};

}  // namespace game
