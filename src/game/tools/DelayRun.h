#pragma once

#include <cstdint>

#include "platform/Function.h"

namespace game::tools {

// One delayed run on the shared 1-second timer: the function runs on the (time + 1)th tick after
// run(). A second run() before the first has fired replaces it.
class DelayRun {
public:
    DelayRun() = delete;

    // The third argument is not used: the ticks are always those of the shared timer.
    static void run(const platform::Function& callBack, int32_t time, uint32_t delay = 1000);
    static void runFun();
    // Drops the pending run without calling it.
    static void removeRun();

private:
    static const platform::Function& runFunction();
    static inline int32_t _count = 0;
    static inline int32_t _time = 0;
    static inline platform::Function _callBack;
};

}  // namespace game::tools
