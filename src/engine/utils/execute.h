#pragma once

#include <utility>

#include "platform/Function.h"

namespace engine::utils {

// Calls `func` with exactly as many arguments as it declares: surplus ones are dropped, missing
// ones are null. A null callback is not called.
template <class... A>
void execute(const platform::Function& func, A&&... args) {
    if (func) func(std::forward<A>(args)...);
}

}  // namespace engine::utils
