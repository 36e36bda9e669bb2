#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "game/Global.h"
#include "game/QZ_SDK.h"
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
    void initSDK() override {
        calls.push_back(std::string("init, delegate ") + (delegate() ? "set" : "unset"));
    }
    void gameLoginWithArray(const std::string& list) override {
        calls.push_back("accounts " + list);
    }
    void showUserView() override { calls.push_back("login view"); }
    void setUpUser() override { calls.push_back("account centre"); }
    void userLogOut() override { calls.push_back("log out"); }
    std::vector<std::string> calls;
};

class QZ_SDKTest : public ::testing::Test {
protected:
    void SetUp() override {
        service = platform::make<ServiceLog>();
        platform::store::QZ_NativeSDK::install(service);
        QZ_SDK::resetForTesting();
        unsetenv(QZ_SDK::STORE_KEY_SETTING);
        unsetenv(QZ_SDK::STORE_ACCOUNTS_SETTING);
    }
    void TearDown() override {
        QZ_SDK::resetForTesting();
        platform::store::QZ_NativeSDK::install(nullptr);
        unsetenv(QZ_SDK::STORE_KEY_SETTING);
        unsetenv(QZ_SDK::STORE_ACCOUNTS_SETTING);
        game::Global::LOGIN_STATE = 0;
    }
    platform::Ref<ServiceLog> service;
};

TEST_F(QZ_SDKTest, TheServiceIsSetUpWithTheSettingsWhichNeverReachTheTrace) {
    struct Case {
        const char* key;
        const char* passed;
    };
    const std::string key = "0123456789abcdef0123456789abcdef";
    for (const Case& c : {Case{nullptr, ""}, Case{key.c_str(), key.c_str()},
                          Case{"0123456789ABCDEF0123456789abcdef", ""}, Case{"abc", ""}}) {
        SCOPED_TRACE(c.key ? c.key : "unset");
        QZ_SDK::resetForTesting();
        service->calls.clear();
        if (c.key) setenv(QZ_SDK::STORE_KEY_SETTING, c.key, 1);
        setenv(QZ_SDK::STORE_ACCOUNTS_SETTING, "aaaaa|11111|bbbbb|22222|ccccc|3333", 1);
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

TEST_F(QZ_SDKTest, SignInsReachTheReceiverAndLogoutsEndTheSignIn) {
    auto& sdk = QZ_SDK::gi();
    sdk.logOutCallBack("");   // nobody signed in: nothing
    sdk.loginCallBack("t1");  // no receiver yet: only the state
    EXPECT_TRUE(sdk.isLogin);
    std::vector<std::string> tokens;
    sdk.loginFun = platform::Function([&](const std::string& token) { tokens.push_back(token); });
    sdk.loginCallBack("t2");
    EXPECT_EQ(tokens, (std::vector<std::string>{"t2"}));

    service->calls.clear();
    sdk.logOutCallBack("");  // during the login: only the state
    EXPECT_FALSE(sdk.isLogin);
    EXPECT_TRUE(service->calls.empty());
    sdk.loginCallBack("t3");
    game::Global::LOGIN_STATE = 2;
    sdk.logOutCallBack("");  // after it: the service completes the logout
    EXPECT_FALSE(sdk.isLogin);
    EXPECT_EQ(service->calls, (std::vector<std::string>{"log out"}));
    QZ_SDK::resetForTesting();
    EXPECT_EQ(service->delegate(), nullptr);
}

}  // namespace
