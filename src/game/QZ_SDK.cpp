/*
 * Keeps one shared wrapper around the store's native account service. Its constructor configures
 * and starts the service with itself as delegate, the two view methods refresh the texts before
 * opening anything, and the service answers through loginCallBack and logOutCallBack, which keep
 * isLogin current.
 */
#include "game/QZ_SDK.h"

#include <cstdlib>

#include "game/Global.h"
#include "game/tools/Lang.h"

namespace game {
namespace {

platform::Ref<QZ_SDK>& sdkSingle() {
    static platform::Ref<QZ_SDK> instance;
    return instance;
}

std::string setting(const char* name) {
    // getenv gives null for an unset name, and a std::string must not be built from null.
    const char* value = std::getenv(name);
    return value ? value : "";
}

bool isStoreKey(const std::string& text) {
    if (text.size() != 32) return false;
    for (char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

}  // namespace

QZ_SDK& QZ_SDK::gi() {
    if (!sdkSingle()) sdkSingle() = platform::make<QZ_SDK>();
    return *sdkSingle();
}

// Dropping the reference makes the next gi() build a new wrapper, which sets the service up again.
const RunState::Entry QZ_SDK::runState{RunState::Part::Services, [] { sdkSingle() = nullptr; }};

QZ_SDK::QZ_SDK() {
    _qzSDK = platform::store::QZ_NativeSDK::instance();
    // Delegate, key and option are all handed over before initSDK, so the service starts with them
    // in place.
    _qzSDK->setDelegate(this);
    _qzSDK->setISShowForgetGamePwd(storeKey());
    _qzSDK->changeLogOption(LOG_OPTION);
    _qzSDK->initSDK();
}

QZ_SDK::~QZ_SDK() {
    // The delegate is cleared only if it is still this object, so a wrapper registered since then
    // keeps its callbacks.
    if (_qzSDK && _qzSDK->delegate() == this) _qzSDK->setDelegate(nullptr);
}

std::string QZ_SDK::storeKey() {
    const std::string key = setting(STORE_KEY_SETTING);
    return isStoreKey(key) ? key : std::string();
}

std::string QZ_SDK::accountList() {
    return setting(STORE_ACCOUNTS_SETTING);
}

void QZ_SDK::VarnekkaInit() {
    handViewTexts();
    _qzSDK->gameLoginWithArray(accountList());
    _qzSDK->showUserView();
}

void QZ_SDK::userCenter() {
    handViewTexts();
    _qzSDK->setUpUser();
}

void QZ_SDK::handViewTexts() {
    // Read when a view opens, after the configuration sync filled the texts table.
    const auto& lang = tools::Lang::gi();
    platform::store::StoreViewTexts texts;
    texts.signInTitle = lang.getUI("storelogintitle");
    texts.accountPrompt = lang.getUI("storeaccountname");
    texts.signIn = lang.getBtn("login");
    texts.cancel = lang.getBtn("cancel");
    texts.centreTitle = lang.getUI("storecentretitle");
    texts.notSignedIn = lang.getUI("storenotsignedin");
    texts.signedInAs = lang.getUI("storesignedinas");
    texts.logOut = lang.getBtn("storelogout");
    texts.signInAsAnother = lang.getBtn("storeswitchaccount");
    texts.close = lang.getBtn("onclose");
    _qzSDK->setViewTexts(texts);
}

void QZ_SDK::loginCallBack(const std::string& token) {
    // Set before the receiver runs, so code called from it already sees the player as signed in.
    isLogin = true;
    // A copy: the receiver may replace or clear the field while it runs.
    const platform::Function receiver = loginFun;
    if (receiver) receiver(token);
}

void QZ_SDK::logOutCallBack(const std::string&) {
    // A log-out without a sign-in, or a repeated one, changes nothing. The service itself is told
    // to log out only when LOGIN_STATE is 2; otherwise just the flag is cleared.
    if (!isLogin) return;
    if (Global::LOGIN_STATE == 2) _qzSDK->userLogOut();
    isLogin = false;
}

}  // namespace game
