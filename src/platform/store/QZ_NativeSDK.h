#pragma once

#include <string>

#include "platform/Object.h"
#include "platform/store/QZ_NativeDelegate.h"

namespace platform::store {

// The words of the service's own views, its login view and account centre. The platform has no
// texts of its own: the game hands them over in the player's language. A service whose views
// are not the program's own ignores them.
struct StoreViewTexts {
    std::string signInTitle = "Sign in";  // the login view's title
    std::string accountPrompt = "account name";
    std::string signIn = "Sign in";
    std::string cancel = "Cancel";
    std::string centreTitle = "Account";
    std::string notSignedIn = "Not signed in";
    std::string signedInAs = "Signed in as ";  // followed by the account's name
    std::string logOut = "Log out";
    std::string signInAsAnother = "Sign in as another";
    std::string close = "Close";
};

// The store's account service: its login view, its account centre and the sign-in it reports
// through the delegate. `instance()` is the one service of the program; unless another was
// installed it is the development service (DevelopmentStore).
class QZ_NativeSDK : public Object {
public:
    PLATFORM_CLASS_NAME("platform.store::QZ_NativeSDK")

    static Ref<QZ_NativeSDK> instance();
    // Replaces the service (null: the development service again, made on the next instance()).
    static void install(Ref<QZ_NativeSDK> service);

    void setDelegate(QZ_NativeDelegate* delegate) { mDelegate = delegate; }
    QZ_NativeDelegate* delegate() const { return mDelegate; }

    // The store-issued key and the login option; the service keeps them to itself.
    virtual void setISShowForgetGamePwd(const std::string& key) = 0;
    virtual void changeLogOption(const std::string& option) = 0;
    virtual void initSDK() = 0;
    // The built-in account list handed to the login view.
    virtual void gameLoginWithArray(const std::string& accounts) = 0;
    // Opens the login view; a sign-in there later calls the delegate's loginCallBack.
    virtual void showUserView() = 0;
    // Opens the account centre; a logout there calls logOutCallBack, a new sign-in
    // loginCallBack.
    virtual void setUpUser() = 0;
    // Completes a logout that the account centre reported.
    virtual void userLogOut() = 0;
    // The words of the views opened from now on.
    virtual void setViewTexts(const StoreViewTexts&) {}

private:
    QZ_NativeDelegate* mDelegate = nullptr;
};

}  // namespace platform::store
