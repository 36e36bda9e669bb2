#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "artgen/Manifest.h"

namespace artgen_test {

// The asset list of the source tree and the application folder the build drew from it.
inline std::string manifestPath() {
    return std::string(GAME_SOURCE_DIR) + "/docs/assets.md";
}
inline std::string appDir() {
    return GAME_APP_DIR;
}

// A file of the built-in assets the build drew, and the asset list as read once.
inline std::filesystem::path embedded(const std::string& file) {
    return std::filesystem::path(appDir()) / "assets" / "embedded" / file;
}
inline const tools::artgen::Manifest& assets() {
    static const tools::artgen::Manifest m = tools::artgen::Manifest::load(manifestPath());
    return m;
}

inline std::vector<uint8_t> bytesOf(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

}  // namespace artgen_test
