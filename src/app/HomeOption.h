#pragma once

#include <string>

#include "engine/display/Sprite.h"
#include "game/net/ApiParams.h"
#include "game/net/VersionControler.h"
#include "platform/Value.h"

namespace app {

// The program option "--home" (with "--server URL"): after the configuration sync it signs the
// player of `token` in (creating the player on the first start), sends "/user/login", takes the
// login data over and goes straight to the main page, whose home scene and frame are then
// shown. Screens not built yet are placeholders that trace "scene NAME" when shown; the program
// traces "home ready" once the page is on the stage and drawn.
class HomeOption : public engine::display::Sprite {
public:
    // The sign-in token of the local player ("--token TEXT"); set before the root is made.
    static inline std::string token = "local-player";
    // The name a new player is created with.
    static constexpr const char* NEW_PLAYER_NAME = "Player";

    HomeOption();
    ~HomeOption() override;
    PLATFORM_CLASS_NAME("app::HomeOption")

private:
    void onFrame();
    void onConfigOver();
    void onSignIn(const platform::Value& data);
    void onUserExist(const platform::Value& data);
    void sendLogin();
    void onLogin(const platform::Value& data);
    void onFailed(const platform::Value& detail);
    void onPageShown();
    void onShownFrame();
    void send(const std::string& route, const game::net::ApiParams& params,
              void (HomeOption::*complete)(const platform::Value&));

    platform::Ref<engine::display::Sprite> mGameLayer;
    platform::Ref<engine::display::Sprite> mWindowLayer;
    platform::Ref<engine::display::Sprite> mSystemLayer;
    platform::Ref<game::net::VersionControler> mSync;
    platform::Function mServerClock;
    int mFrames = 0;
};

}  // namespace app
