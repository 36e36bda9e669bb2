/*
 * Runs a sign-in dialog and an account dialog and turns their button presses into calls on the
 * game's delegate. Showing one view first closes the other, and a press comes back through
 * View::closed to onLoginClosed or onCentreClosed, which go by the button's position in the list
 * shown. mSignedIn holds the current account name, empty meaning signed out; it picks the account
 * dialog's buttons and decides how a press there is read.
 */
#include "platform/store/DevelopmentStore.h"

#include <functional>
#include <optional>

#include "platform/MainLoop.h"
#include "platform/Trace.h"

namespace platform::store {

// One view of the service: a native dialog that hands its button and typed name back.
class DevelopmentStore::View : public dialogs::NativeDialog {
public:
    using Closed = std::function<void(int button, const std::string& name)>;
    explicit View(Closed onClosed) : mOnClosed(std::move(onClosed)) {}
    PLATFORM_CLASS_NAME("platform.store::DevelopmentStore::View")

    // A name field with that prompt when `namePrompt` is given.
    bool show(const std::string& title, const std::string& message,
              const std::optional<std::string>& namePrompt,
              const std::vector<std::string>& buttons) {
        // Dropped first, so that a view without a prompt reports an empty name and not the text of
        // an earlier field.
        mField = nullptr;
        std::vector<Ref<dialogs::NativeTextField>> fields;
        if (namePrompt) {
            mField = make<dialogs::NativeTextField>(NAME_FIELD);
            mField->prompText = *namePrompt;
            fields.push_back(mField);
        }
        return open(title, message, fields, buttons);
    }
    // Closes it as a press of that button would, without reporting it.
    void dismiss() {
        if (!isShowing()) return;
        // Set before the press, so that closed() swallows this one report and clears the flag
        // again. The button pressed is the last one, which both views here use for leaving: three
        // buttons give index 2, Close.
        mSilent = true;
        pressForTesting(static_cast<int>(shownButtons().size()) - 1);
    }

protected:
    void closed(int index) override {
        if (mSilent) {
            mSilent = false;
            return;
        }
        if (mOnClosed) mOnClosed(index, mField ? mField->text : std::string());
    }

private:
    Closed mOnClosed;
    Ref<dialogs::NativeTextField> mField;
    bool mSilent = false;
};

namespace {

std::string trimmed(const std::string& text) {
    // Two spaces, "Ann" and one more space give first 2 and last 4, so 4 - 2 + 1 = 3 characters
    // are kept.
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

}  // namespace

DevelopmentStore::DevelopmentStore() {
    mLoginView = make<View>([this](int b, const std::string& n) { onLoginClosed(b, n); });
    mCentre = make<View>([this](int b, const std::string&) { onCentreClosed(b); });
}

DevelopmentStore::~DevelopmentStore() {
    // The views call back through a bare pointer to this store, so they are closed silently before
    // it goes.
    mLoginView->dismiss();
    mCentre->dismiss();
}

void DevelopmentStore::showUserView() {
    ++mLoginRequests;
    if (mLoginView->isShowing()) return;
    mCentre->dismiss();
    mLoginView->show(mTexts.signInTitle, "", mTexts.accountPrompt, {mTexts.signIn, mTexts.cancel});
    // The window tests type the account name once the view is up.
    testTrace("store: sign-in view shown");
}

void DevelopmentStore::setUpUser() {
    ++mCentreRequests;
    if (mCentre->isShowing()) return;
    mLoginView->dismiss();
    if (mSignedIn.empty()) {
        mCentre->show(mTexts.centreTitle, mTexts.notSignedIn, std::nullopt,
                      {mTexts.signIn, mTexts.close});
    } else {
        mCentre->show(mTexts.centreTitle, mTexts.signedInAs + mSignedIn, std::nullopt,
                      {mTexts.logOut, mTexts.signInAsAnother, mTexts.close});
    }
}

bool DevelopmentStore::loginViewShowing() const {
    return mLoginView->isShowing();
}

bool DevelopmentStore::accountCentreShowing() const {
    return mCentre->isShowing();
}

void DevelopmentStore::signInForTesting(const std::string& name) {
    mLoginView->dismiss();
    // The posted work holds a reference, which keeps the store alive until it has run.
    MainLoop::current().post([self = Ref<DevelopmentStore>(this), name] { self->signIn(name); });
}

void DevelopmentStore::logOutForTesting() {
    mCentre->dismiss();
    MainLoop::current().post([self = Ref<DevelopmentStore>(this)] { self->logOut(); });
}

void DevelopmentStore::onLoginClosed(int button, const std::string& name) {
    if (button != 0) return;
    const std::string account = trimmed(name);
    // An empty name signs nobody in; the view asks again.
    if (account.empty()) {
        showUserView();
        return;
    }
    signIn(account);
}

void DevelopmentStore::onCentreClosed(int button) {
    // The same test as in setUpUser. Signed out, button 0 is Sign in and 1 Close; signed in, 0 is
    // Log out, 1 Sign in as another and 2 Close, which does nothing.
    if (mSignedIn.empty()) {
        if (button == 0) showUserView();
        return;
    }
    if (button == 0) logOut();
    if (button == 1) showUserView();
}

void DevelopmentStore::signIn(const std::string& name) {
    // Stored before the report, so that signedIn() is already true inside the callback.
    mSignedIn = name;
    if (auto* d = delegate()) d->loginCallBack(name);
}

void DevelopmentStore::logOut() {
    mSignedIn.clear();
    if (auto* d = delegate()) d->logOutCallBack("");
}

}  // namespace platform::store
