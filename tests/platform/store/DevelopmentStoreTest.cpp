/*
 * Drives the development store through its login and account views on a stage and checks what
 * reaches the delegate. Neither a button press nor the sign-in hook reports at once: the result is
 * posted to the loop, so a test runs the posted work before it expects a callback. The dialogs
 * find the stage through a static pointer, which the fixture sets before the store is created and
 * clears before the stage is released.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dialogs/NativeDialog.h"
#include "platform/display/Stage.h"
#include "platform/store/DevelopmentStore.h"
#include "support/LoopFixture.h"

namespace {

using platform::dialogs::NativeDialog;
using platform::store::DevelopmentStore;

// Login and logout go into one list, so a test can compare their order as well as their number.
// The argument of a logout is dropped.
class Delegate : public platform::store::QZ_NativeDelegate {
public:
    void loginCallBack(const std::string& token) override { calls.push_back("login " + token); }
    void logOutCallBack(const std::string&) override { calls.push_back("logout"); }
    std::vector<std::string> calls;
};

class DevelopmentStoreTest : public testing_support::LoopFixture {
protected:
    void SetUp() override {
        LoopFixture::SetUp();
        stage = platform::make<platform::display::Stage>(640, 960);
        NativeDialog::setStage(stage.get());
        store = platform::make<DevelopmentStore>();
        store->setDelegate(&delegate);
        store->initSDK();
    }
    void TearDown() override {
        // The store is released first and the queue drained while stage and delegate still exist,
        // so leftover work can't run after them. The static stage pointer was set from a raw
        // pointer, so it is cleared before the stage goes.
        store = nullptr;
        loop().runPosted();
        NativeDialog::setStage(nullptr);
        stage = nullptr;
        LoopFixture::TearDown();
    }
    // Types into the view on top and presses one of its buttons; the press arrives a turn later.
    void answer(const std::string& name, int button) {
        auto* view = NativeDialog::topForTesting();
        // A failed ASSERT leaves only this helper: the test itself goes on with the failure
        // recorded.
        ASSERT_NE(view, nullptr);
        // An empty name skips the typing, so the same helper can answer the account centre, where
        // only a button is pressed.
        if (!name.empty()) view->typeForTesting(DevelopmentStore::NAME_FIELD, name);
        view->pressForTesting(button);
        loop().runPosted();
    }

    platform::Ref<platform::display::Stage> stage;
    platform::Ref<DevelopmentStore> store;
    // The store gets its address, so the delegate has to outlive the store; TearDown releases the
    // store while this member still exists.
    Delegate delegate;
};

TEST_F(DevelopmentStoreTest, TheLoginViewSignsInWithTheAccountNameOnALaterTurn) {
    store->showUserView();
    ASSERT_TRUE(store->loginViewShowing());
    EXPECT_EQ(NativeDialog::topForTesting()->shownTitle(),
              platform::store::StoreViewTexts().signInTitle);
    store->showUserView();  // one view at a time
    EXPECT_EQ(stage->numChildren(), 1);

    answer("  ", 0);  // no name: the view asks again and nobody is signed in
    EXPECT_TRUE(store->loginViewShowing());
    EXPECT_TRUE(delegate.calls.empty());
    answer("alice", 1);  // cancelled
    EXPECT_TRUE(delegate.calls.empty());
    EXPECT_FALSE(store->signedIn());

    store->showUserView();
    // The name is trimmed, so " alice " arrives as "alice" and the two spaces above counted as no
    // name. The press is written out instead of using answer(), because answer() would run the
    // loop before the empty list could be checked.
    NativeDialog::topForTesting()->typeForTesting(DevelopmentStore::NAME_FIELD, " alice ");
    NativeDialog::topForTesting()->pressForTesting(0);
    EXPECT_TRUE(delegate.calls.empty());
    loop().runPosted();
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"login alice"}));
    EXPECT_TRUE(store->signedIn());
    EXPECT_FALSE(store->loginViewShowing());
}

TEST_F(DevelopmentStoreTest, TheAccountCentreLogsOutOrSignsInAsAnother) {
    store->signInForTesting("bob");
    EXPECT_TRUE(delegate.calls.empty());
    loop().runPosted();
    ASSERT_EQ(delegate.calls, (std::vector<std::string>{"login bob"}));

    store->setUpUser();
    ASSERT_TRUE(store->accountCentreShowing());
    EXPECT_EQ(NativeDialog::topForTesting()->shownMessage(), "Signed in as bob");
    answer("", 1);  // sign in as another: the login view opens
    EXPECT_TRUE(store->loginViewShowing());
    answer("carol", 0);
    store->setUpUser();
    answer("", 0);  // log out
    // Switching from bob to carol reports just the new login, with no logout between the two.
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"login bob", "login carol", "logout"}));
    EXPECT_FALSE(store->signedIn());
    // The hook that signed bob in made no login request; the 1 comes from switching to carol. The
    // centre was asked for twice, once to switch and once to log out.
    EXPECT_EQ(store->loginViewRequests(), 1);
    EXPECT_EQ(store->accountCentreRequests(), 2);
}

TEST_F(DevelopmentStoreTest, BothViewsAreWordedWithTheTextsHandedOver) {
    platform::store::StoreViewTexts texts;
    texts.signInTitle = "账号登录";
    texts.accountPrompt = "请输入账号";
    texts.signIn = "登录";
    texts.cancel = "取消";
    texts.centreTitle = "用户中心";
    texts.notSignedIn = "尚未登录";
    texts.signedInAs = "当前账号：";
    texts.logOut = "注销";
    texts.signInAsAnother = "切换账号";
    texts.close = "关闭";
    store->setViewTexts(texts);

    store->setUpUser();
    NativeDialog* view = NativeDialog::topForTesting();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->shownTitle(), "用户中心");
    EXPECT_EQ(view->shownMessage(), "尚未登录");
    EXPECT_EQ(view->shownButtons(), (std::vector<std::string>{"登录", "关闭"}));
    // What a button index does depends on the state: signed out, 0 opens the login view; signed
    // in, 0 logs out and 1 switches the account.
    answer("", 0);  // sign in: the login view opens
    view = NativeDialog::topForTesting();
    ASSERT_TRUE(store->loginViewShowing());
    EXPECT_EQ(view->shownTitle(), "账号登录");
    EXPECT_EQ(view->shownButtons(), (std::vector<std::string>{"登录", "取消"}));
    answer("bob", 0);

    store->setUpUser();
    view = NativeDialog::topForTesting();
    // The account name is joined straight to signedInAs, so a wording that needs a space between
    // them has to bring it along.
    EXPECT_EQ(view->shownMessage(), "当前账号：bob");
    EXPECT_EQ(view->shownButtons(), (std::vector<std::string>{"注销", "切换账号", "关闭"}));
}

TEST_F(DevelopmentStoreTest, WithoutAStageTheRequestsAreCountedAndTheHookStillSignsIn) {
    // Without a stage the request is counted but no view opens, which leaves the hook as this
    // test's way to sign in.
    NativeDialog::setStage(nullptr);
    store->showUserView();
    EXPECT_FALSE(store->loginViewShowing());
    EXPECT_EQ(store->loginViewRequests(), 1);
    store->signInForTesting("dora");
    loop().runPosted();
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"login dora"}));
}

}  // namespace
