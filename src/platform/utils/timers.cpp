#include "platform/utils/timers.h"

#include <cmath>

#include "platform/MainLoop.h"

namespace platform::utils {

int32_t getTimer() { return static_cast<int32_t>(std::floor(MainLoop::current().now())); }

uint32_t setTimeout(Function fn, double delay, std::vector<Value> args) {
    return MainLoop::current().schedule(delay, 0, [fn = std::move(fn), args = std::move(args)] {
        fn.call(args);
    });
}

void clearTimeout(uint32_t id) { MainLoop::current().cancel(id); }

uint32_t setInterval(Function fn, double delay, std::vector<Value> args) {
    // An interval of 0 would spin; the runtime runs such intervals once a millisecond at most.
    double every = delay > 1 ? delay : 1;
    return MainLoop::current().schedule(every, every, [fn = std::move(fn), args = std::move(args)] {
        fn.call(args);
    });
}

void clearInterval(uint32_t id) { MainLoop::current().cancel(id); }

}  // namespace platform::utils
