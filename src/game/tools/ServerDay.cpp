#include "game/tools/ServerDay.h"

#include <cmath>

#include "game/Global.h"

namespace game::tools {

int64_t ServerDay::today() {
    const double time = Global::serverTime;
    // Times past the 64-bit range are no moment of a server either.
    if (!std::isfinite(time) || std::abs(time) > 9.0e15) return -1;
    return static_cast<int64_t>(std::floor(time / 86400.0));
}

}  // namespace game::tools
