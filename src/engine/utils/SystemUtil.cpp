/*
 * Turns the application's activate and deactivate events into one flag and holds calls back in a
 * queue while that flag is false. The accessors and the deferral path run initialize first, so
 * callers need no set-up of their own. All state lives in the file-level variables below and is
 * shared by the whole program.
 */
#include "engine/utils/SystemUtil.h"

#include <deque>

#include "engine/errors/AbstractClassError.h"
#include "platform/Error.h"
#include "platform/desktop/NativeApplication.h"
#include "platform/system/Capabilities.h"

namespace engine::utils {

namespace {

struct WaitingCall {
    ::platform::Function call;
    std::vector<::platform::Value> args;
};

bool sInitialized = false;
// Starts true, so without an application object, when no event ever changes it, calls run at once.
bool sApplicationActive = true;
std::deque<WaitingCall> sWaitingCalls;
std::string sPlatform;
bool sAppRuntime = false;

void run(const WaitingCall& entry) {
    // Checked when the call runs, not when it is queued, so a null call deferred earlier throws
    // out of onActivate.
    if (!entry.call) throw ::platform::NullReferenceError();
    entry.call.call(entry.args);
}

}  // namespace

SystemUtil::SystemUtil() {
    throw errors::AbstractClassError();
}

void SystemUtil::initialize() {
    if (sInitialized) return;
    // Set before the work below, so the listeners are registered once until resetForTesting clears
    // the flag.
    sInitialized = true;
    sPlatform = ::platform::system::Capabilities::version().substr(0, 3);
    auto* app = ::platform::desktop::NativeApplication::nativeApplication();
    sAppRuntime = app != nullptr;
    if (!app) return;
    app->addEventListener(::platform::events::Event::ACTIVATE, &SystemUtil::onActivate, false, 0,
                          true);
    app->addEventListener(::platform::events::Event::DEACTIVATE, &SystemUtil::onDeactivate, false,
                          0, true);
}

void SystemUtil::executeWithArguments(::platform::Function call,
                                      std::vector<::platform::Value> args) {
    // Has to come before the flag is read: until the listeners exist, a deactivation goes
    // unnoticed.
    initialize();
    WaitingCall entry{std::move(call), std::move(args)};
    // While onActivate drains the queue the flag is already true, so a call made from inside a
    // deferred one runs immediately, ahead of those still waiting.
    if (sApplicationActive) {
        run(entry);
    } else {
        sWaitingCalls.push_back(std::move(entry));
    }
}

void SystemUtil::onActivate(::platform::events::Event*) {
    sApplicationActive = true;
    // Each call leaves the queue before it runs: one that throws does not run again at the next
    // activation, and the ones after it stay queued. A call that deactivates the application
    // leaves the rest waiting for the next activation.
    while (sApplicationActive && !sWaitingCalls.empty()) {
        const WaitingCall entry = std::move(sWaitingCalls.front());
        sWaitingCalls.pop_front();
        run(entry);
    }
}

void SystemUtil::onDeactivate(::platform::events::Event*) {
    sApplicationActive = false;
}

bool SystemUtil::isApplicationActive() {
    initialize();
    return sApplicationActive;
}

bool SystemUtil::isAppRuntime() {
    initialize();
    return sAppRuntime;
}

bool SystemUtil::isDesktop() {
    initialize();
    for (const char* code : {"WIN", "MAC", "LNX"}) {
        // sPlatform holds at most three characters, so finding a three-letter code in it amounts
        // to equality.
        if (sPlatform.find(code) != std::string::npos) return true;
    }
    return false;
}

const std::string& SystemUtil::platform() {
    initialize();
    // The reference is to the shared string, which resetForTesting empties.
    return sPlatform;
}

void SystemUtil::resetForTesting() {
    // Runs before the state is cleared, since sAppRuntime still tells whether initialize
    // registered any listeners.
    if (sAppRuntime) {
        if (auto* app = ::platform::desktop::NativeApplication::nativeApplication()) {
            app->removeEventListener(::platform::events::Event::ACTIVATE, &SystemUtil::onActivate);
            app->removeEventListener(::platform::events::Event::DEACTIVATE,
                                     &SystemUtil::onDeactivate);
        }
    }
    sInitialized = false;
    sApplicationActive = true;
    sWaitingCalls.clear();
    sPlatform.clear();
    sAppRuntime = false;
}

}  // namespace engine::utils
