#pragma once

#include <string>

#include "platform/dialogs/NativeDialog.h"
#include "platform/store/QZ_NativeSDK.h"

namespace platform::store {

// The account service for development: no store, no key and no account list. Its login view
// (on the native overlay, like the other native dialogs) asks for an account name; signing in
// reports that name as the token key on a later turn, and the local game server makes or finds
// the account of that token. The account centre shows who is signed in and can log out or sign
// in as someone else. It never writes the key, the accounts or a token anywhere.
class DevelopmentStore : public QZ_NativeSDK {
public:
    PLATFORM_CLASS_NAME("platform.store::DevelopmentStore")

    static constexpr const char* NAME_FIELD = "account";

    DevelopmentStore();
    ~DevelopmentStore() override;

    void setISShowForgetGamePwd(const std::string&) override {}
    void changeLogOption(const std::string&) override {}
    void initSDK() override { mReady = true; }
    void gameLoginWithArray(const std::string&) override {}
    void showUserView() override;
    void setUpUser() override;
    void userLogOut() override { mSignedIn.clear(); }
    void setViewTexts(const StoreViewTexts& texts) override { mTexts = texts; }
    const StoreViewTexts& viewTexts() const { return mTexts; }

    bool ready() const { return mReady; }
    bool signedIn() const { return !mSignedIn.empty(); }
    // How often the login view and the account centre were asked for (shown or not: without a
    // native stage the overlay shows nothing).
    int loginViewRequests() const { return mLoginRequests; }
    int accountCentreRequests() const { return mCentreRequests; }
    bool loginViewShowing() const;
    bool accountCentreShowing() const;

    // Test hooks: a sign-in with that account name (as if typed into the login view and
    // confirmed; the open view closes) and a logout in the account centre, each reported on a
    // later turn.
    void signInForTesting(const std::string& name);
    void logOutForTesting();

private:
    class View;
    void signIn(const std::string& name);
    void logOut();
    void onLoginClosed(int button, const std::string& name);
    void onCentreClosed(int button);

    Ref<View> mLoginView;
    Ref<View> mCentre;
    StoreViewTexts mTexts;
    std::string mSignedIn;
    bool mReady = false;
    int mLoginRequests = 0;
    int mCentreRequests = 0;
};

}  // namespace platform::store
