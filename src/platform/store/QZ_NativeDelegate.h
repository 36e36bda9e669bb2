#pragma once

#include <string>
#include <vector>

namespace platform::store {

// What the store's account service reports to the game. The service calls these on the
// program's one thread, never inside the call that caused them.
class QZ_NativeDelegate {
public:
    virtual ~QZ_NativeDelegate() = default;

    // A sign-in: the token key that identifies it to the game server.
    virtual void loginCallBack(const std::string& token) = 0;
    // A logout in the account centre.
    virtual void logOutCallBack(const std::string& text) = 0;
    virtual void quickLogCallBack(const std::string&) {}
    virtual void gameLoginCallback(const std::string&, const std::string&) {}
    virtual void cancelUpdateCallBack() {}
    virtual void gameLoginSuc() {}
    virtual void backCheckDel(const std::vector<std::string>&) {}
    virtual void callBackForgetGamePwd() {}
};

}  // namespace platform::store
