#pragma once

#include "platform/Function.h"

namespace game::tools {

// The access to the shared 1-second timer that everybody uses.
class TimerUtil {
public:
    TimerUtil() = delete;

    // Registers fn at the end of the list (a function registered again moves to the end).
    static void addCallback(const platform::Function& fn);
    static void removeCallback(const platform::Function& fn);
    static void removeAllCallback();
};

}  // namespace game::tools
