#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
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

// Every text the game can show: the worded texts table and the characters of the string
// literals of the game's sources, as the build gathered them (UTF-8).
inline std::string gameTexts() {
    std::string texts;
    for (const std::string& path : {std::string(GAME_APP_DIR) + "/config_file/lang.txt",
                                    std::string(ARTGEN_SOURCE_CHARACTERS)}) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        texts += s.str();
    }
    return texts;
}

}  // namespace artgen_test
