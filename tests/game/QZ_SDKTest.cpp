/*
 * Checks the game's side of the store's sign-in against a service that writes down what it is
 * asked. The fixture installs the service first, then resets the game and fills the texts table,
 * and clears the two environment settings so that the machine's own values play no part. Calls
 * then go both ways: the SDK object passes settings and texts to the service, and the cases play
 * the service by calling the login and logout callbacks themselves.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "game/Global.h"
#include "game/QZ_SDK.h"
#include "game/RunState.h"
#include "game/tools/Config.h"
#include "game/tools/Lang.h"
#include "platform/Trace.h"
#include "platform/store/QZ_NativeSDK.h"

namespace {

using game::QZ_SDK;

// The store's service, written down.
class ServiceLog : public platform::store::QZ_NativeSDK {
public:
    void setISShowForgetGamePwd(const std::string& key) override { calls.push_back("key " + key); }
    void changeLogOption(const std::string& option) override {
        calls.push_back("option " + option);
    }
    // Notes whether the delegate was there at this moment, since the service must have it before
    // it is initialised.
    void initSDK() override {
        calls.push_back(std::string("init, delegate ") + (delegate() ? "set" : "unset"));
    }
    void gameLoginWithArray(const std::string& list) override {
        calls.push_back("accounts " + list);
    }
    void showUserView() override { calls.push_back("login view"); }
    void setUpUser() override { calls.push_back("account centre"); }
    void userLogOut() override { calls.push_back("log out"); }
    // Kept apart from the calls, so the expected call lists say nothing of the texts.
    void setViewTexts(const platform::store::StoreViewTexts& given) override { texts = given; }
    std::vector<std::string> calls;
    platform::store::StoreViewTexts texts;
};

class QZ_SDKTest : public ::testing::Test {
protected:
    void SetUp() override {
        service = platform::make<ServiceLog>();
        platform::store::QZ_NativeSDK::install(service);
        startAfresh();
        unsetenv(QZ_SDK::STORE_KEY_SETTING);
        unsetenv(QZ_SDK::STORE_ACCOUNTS_SETTING);
    }
    void TearDown() override {
        game::resetGame();
        unsetenv(QZ_SDK::STORE_KEY_SETTING);
        unsetenv(QZ_SDK::STORE_ACCOUNTS_SETTING);
    }
    // A clean game with the store's texts in its texts table.
    static void startAfresh() {
        // The reset comes first, because the texts must be in the table of the game that the case
        // then uses.
        game::resetGame();
        game::tools::Config::gi().langConfig = platform::Json::parse(R"({
            "button": {"login": "登录", "cancel": "取消", "onclose": "关闭",
                       "storelogout": "注销", "storeswitchaccount": "切换账号"},
            "UI": {"storelogintitle": "账号登录", "storeaccountname": "请输入账号",
                   "storecentretitle": "用户中心", "storenotsignedin": "尚未登录",
                   "storesignedinas": "当前账号："}})");
    }
    platform::Ref<ServiceLog> service;
};

TEST_F(QZ_SDKTest, TheServiceIsSetUpWithTheSettingsWhichNeverReachTheTrace) {
    struct Case {
        const char* key;
        const char* passed;
    };
    const std::string key = "0123456789abcdef0123456789abcdef";
    // Of these keys, just the one of 32 lower-case hex digits is expected to reach the service.
    // The unset one, the one with capitals and the short one arrive as an empty text.
    for (const Case& c : {Case{nullptr, ""}, Case{key.c_str(), key.c_str()},
                          Case{"0123456789ABCDEF0123456789abcdef", ""}, Case{"abc", ""}}) {
        SCOPED_TRACE(c.key ? c.key : "unset");
        startAfresh();
        service->calls.clear();
        // An unset key is not cleared here: that case relies on SetUp and must stay first in the
        // list, as a later round would still find the key of the round before.
        if (c.key) setenv(QZ_SDK::STORE_KEY_SETTING, c.key, 1);
        setenv(QZ_SDK::STORE_ACCOUNTS_SETTING, "aaaaa|11111|bbbbb|22222|ccccc|3333", 1);
        // Capturing starts before the SDK object is used, so the empty trace below covers the
        // set-up as well as the opening of the account centre.
        platform::TraceCapture trace;
        auto& sdk = QZ_SDK::gi();
        sdk.VarnekkaInit();
        sdk.userCenter();
        EXPECT_EQ(
            service->calls,
            (std::vector<std::string>{
                "key " + std::string(c.passed), "option 1", "init, delegate set",
                "accounts aaaaa|11111|bbbbb|22222|ccccc|3333", "login view", "account centre"}));
        EXPECT_EQ(trace.text(), "");
    }
}

// The platform has no texts: each view is worded from the texts table as it opens.
TEST_F(QZ_SDKTest, TheServicesViewsAreWordedFromTheTextsTable) {
    auto& sdk = QZ_SDK::gi();
    sdk.VarnekkaInit();
    // A reference, so it shows what the service is given later on too.
    const platform::store::StoreViewTexts& t = service->texts;
    EXPECT_EQ(std::vector<std::string>({t.signInTitle, t.accountPrompt, t.signIn, t.cancel}),
              (std::vector<std::string>{"账号登录", "请输入账号", "登录", "取消"}));
    // Emptied so that the texts checked next can only come from opening the account centre, not
    // from the set-up.
    service->texts = {};
    sdk.userCenter();
    EXPECT_EQ(std::vector<std::string>({t.centreTitle, t.notSignedIn, t.signedInAs, t.logOut,
                                        t.signInAsAnother, t.close}),
              (std::vector<std::string>{"用户中心", "尚未登录", "当前账号：", "注销", "切换账号",
                                        "关闭"}));
}

TEST_F(QZ_SDKTest, SignInsReachTheReceiverAndLogoutsEndTheSignIn) {
    auto& sdk = QZ_SDK::gi();
    sdk.logOutCallBack("");   // nobody signed in: nothing
    sdk.loginCallBack("t1");  // no receiver yet: only the state
    EXPECT_TRUE(sdk.isLogin);
    std::vector<std::string> tokens;
    sdk.loginFun = platform::Function([&](const std::string& token) { tokens.push_back(token); });
    sdk.loginCallBack("t2");
    // The first token is not kept for a receiver that is set later.
    EXPECT_EQ(tokens, (std::vector<std::string>{"t2"}));

    service->calls.clear();
    sdk.logOutCallBack("");  // during the login: only the state
    EXPECT_FALSE(sdk.isLogin);
    EXPECT_TRUE(service->calls.empty());
    sdk.loginCallBack("t3");
    // The login state decides how far a logout goes: with 2 the service is asked to log out, while
    // in the state the case starts in it was not.
    game::Global::LOGIN_STATE = 2;
    sdk.logOutCallBack("");  // after it: the service completes the logout
    EXPECT_FALSE(sdk.isLogin);
    EXPECT_EQ(service->calls, (std::vector<std::string>{"log out"}));
    game::resetGame();
    // The test still holds the service after the reset, so it can see that the service no longer
    // points to a delegate.
    EXPECT_EQ(service->delegate(), nullptr);
}

}  // namespace
