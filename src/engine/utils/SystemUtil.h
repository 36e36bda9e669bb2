#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/Function.h"
#include "platform/Value.h"
#include "platform/events/Event.h"

namespace engine::utils {

// Which platform the program runs on, whether the runtime has an application object, and
// whether the application is in the foreground. Work can wait until the application is active
// again. Everything is found out once, on first use. The member `platform()` hides the
// namespace of that name here, so it is written `::platform`.
class SystemUtil {
public:
    // Holds only class-level state: throws AbstractClassError.
    SystemUtil();

    // Reads the platform and listens to the application object; later calls do nothing.
    static void initialize();

    // Calls `call` with the arguments now when the application is active, otherwise on the next
    // "activate", in the order the calls were deferred. A null call throws NullReferenceError
    // when its turn comes.
    template <class... A>
    static void executeWhenApplicationIsActive(::platform::Function call, A&&... args) {
        executeWithArguments(std::move(call), std::vector<::platform::Value>{
                                                  ::platform::Value(std::forward<A>(args))...});
    }

    static bool isApplicationActive();
    static bool isAppRuntime();
    // True on WIN, MAC and LNX.
    static bool isDesktop();
    // The first three letters of the runtime's version string ("LNX", "IOS", "AND", ...).
    static const std::string& platform();

    // Forgets everything found out and every deferred call (tests only).
    static void resetForTesting();

private:
    static void executeWithArguments(::platform::Function call,
                                     std::vector<::platform::Value> args);
    static void onActivate(::platform::events::Event* event);
    static void onDeactivate(::platform::events::Event* event);
};

}  // namespace engine::utils
