#pragma once

#include <cstdint>
#include <string>

#include "engine/display/Image.h"
#include "engine/display/Sprite.h"
#include "engine/text/TextField.h"
#include "engine/textures/TextureAtlas.h"
#include "game/RunState.h"
#include "game/net/Gameinitialization.h"
#include "game/net/VersionControler.h"
#include "game/tools/BaseButton.h"
#include "platform/Value.h"

namespace platform::events {
class Event;
}

namespace game::net {

// The login screen and the controller of the whole login: the logo and the version-check line
// until the configuration sync ends; then the name and server rows and the login button, with
// the store's login view opened. A store sign-in is exchanged at the game server for the
// player's id and name, which the account store keeps. The login button checks whether a game
// player exists (a new account goes through the new player's screens first), logs in, hands
// the login reply to the managers, starts the client's server clock and pre-loads the player's
// pictures (card portraits, card pictures, equipment, skills), then tells the root that the
// game is ready.
//
// The login button and the server's replies are guarded: while a player check or a login is
// out, the button sends nothing more. dispose() takes the screen's receiver of store sign-ins
// back, so a later sign-in changes nothing under the loaded player.
class NewGameLoader : public engine::display::Sprite {
public:
    static constexpr const char* TACTF = "loginUI_ctf";
    static constexpr const char* TAXML = "loginUI_xml";
    static constexpr const char* CHECK_TEXT = "检测是否有新版本...";
    static constexpr const char* AREA_TEXT = "联通一服";
    // The account store's name follows Global::platform_type.
    static constexpr const char* STORE_NAME = "wq_game_userInfo";

    PLATFORM_CLASS_NAME("game.net::NewGameLoader")

    static inline platform::Ref<engine::textures::TextureAtlas> UItextureAtlas;
    static inline bool isUIinit = false;
    static platform::Ref<engine::textures::Texture> loginTexture(const std::string& name);
    static std::string accountStoreName();
    // Put back by `resetGame()`: releases the login atlas.
    static const RunState::Entry runState;

    NewGameLoader();
    ~NewGameLoader() override;

    void startProcessVersion();
    void configOver();
    void addLoginUI();
    void onNameClick();
    void onAreaClick() {}
    void onLoginClick();
    void loginCallBack(const std::string& token);
    void onQZResult(const platform::Json& data);
    void loginUserName(const std::string& name, const std::string& id);
    void onCheckResult(const platform::Json& data);
    void sureChooseCamp();
    void loginURL();
    void onLoginComplete(const platform::Json& data);
    void loginFailed();
    void onLoadOver();
    // The server-clock tick: one second more.
    static void callFun();
    void dispose() override;

    platform::Ref<engine::display::Image> _logoImg;
    platform::Ref<engine::text::TextField> _checkTf;
    platform::Ref<engine::display::Sprite> _loginSpr;
    platform::Ref<tools::BaseButton> _boxBtn1;
    platform::Ref<tools::BaseButton> _boxBtn2;
    platform::Ref<tools::BaseButton> _loginBtn;
    platform::Ref<engine::text::TextField> _uNameInfo;
    platform::Ref<engine::text::TextField> _areaInfo;
    platform::Ref<engine::text::TextField> _uNameTf;
    platform::Ref<engine::text::TextField> _areaTf;
    std::string _uName;
    int32_t _serverId = 1;
    platform::Ref<VersionControler> vc;
    platform::Ref<Gameinitialization> gameInitialization;
    bool _isCH = false;
    bool _isCD = false;
    bool _isEQ = false;
    bool _isSK = false;

    // A player check or a login is out: the login button waits for it.
    bool requestOut() const { return mRequestOut; }

private:
    void readAccountStore();
    void onCheckFailed();
    void addText(platform::Ref<engine::text::TextField>& field, double width,
                 const std::string& text, const std::string& font, double x, double y);

    bool mRequestOut = false;
    bool mDisposed = false;
};

}  // namespace game::net
