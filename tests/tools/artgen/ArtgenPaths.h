#pragma once

#include <fstream>
#include <sstream>
#include <string>

namespace artgen_test {

// The asset list of the source tree and the application folder the build drew from it.
inline std::string manifestPath() {
    return std::string(GAME_SOURCE_DIR) + "/docs/assets.md";
}
inline std::string appDir() {
    return GAME_APP_DIR;
}

// Every text the game can show: the worded texts table and the characters of the string
// literals of the game's sources, as the build gathered them (UTF-8).
inline std::string gameTexts() {
    std::string texts;
    for (const std::string path : {std::string(GAME_APP_DIR) + "/config_file/lang.txt",
                                   std::string(ARTGEN_SOURCE_CHARACTERS)}) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        texts += s.str();
    }
    return texts;
}

}  // namespace artgen_test
