#pragma once

#include <string>

#include "game/RunState.h"
#include "platform/Function.h"
#include "platform/Object.h"
#include "platform/store/QZ_NativeSDK.h"

namespace game {

// The game's one contact with the store's account service: it sets the service up, opens its
// login view and account centre, remembers whether the player is signed in and hands each
// sign-in's token key to `loginFun` (the login screen while it lives).
//
// The store-issued key and the built-in account list are settings of the build, read from the
// environment (STORE_KEY_SETTING, STORE_ACCOUNTS_SETTING) and never written anywhere; unset,
// as in development, empty texts are passed. A key that is not 32 lower-case hexadecimal
// digits counts as unset.
class QZ_SDK : public platform::Object, public platform::store::QZ_NativeDelegate {
public:
    static constexpr const char* STORE_KEY_SETTING = "GAME_STORE_KEY";
    static constexpr const char* STORE_ACCOUNTS_SETTING = "GAME_STORE_ACCOUNTS";
    // The login option the game asks for.
    static constexpr const char* LOG_OPTION = "1";

    PLATFORM_CLASS_NAME("game::QZ_SDK")

    static QZ_SDK& gi();
    // Put back by `resetGame()`: forgets the wrapper (the service's delegate is cleared).
    static const RunState::Entry runState;

    QZ_SDK();
    ~QZ_SDK() override;

    // The login view.
    void VarnekkaInit();
    // The account centre.
    void userCenter();
    // Hands the service the words of its views, from the texts table.
    void handViewTexts();

    void loginCallBack(const std::string& token) override;
    void logOutCallBack(const std::string& text) override;

    // The settings as the service gets them.
    static std::string storeKey();
    static std::string accountList();

    platform::Ref<platform::store::QZ_NativeSDK> _qzSDK;
    bool isLogin = false;
    // Called with the token key of each sign-in; cleared by its owner when it goes.
    platform::Function loginFun;
};

}  // namespace game
