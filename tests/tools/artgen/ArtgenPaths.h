#pragma once

#include <string>

namespace artgen_test {

// The asset list of the source tree and the application folder the build drew from it.
inline std::string manifestPath() {
    return std::string(GAME_SOURCE_DIR) + "/docs/assets.md";
}
inline std::string appDir() {
    return GAME_APP_DIR;
}

}  // namespace artgen_test
