#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace game::tools {

// Reads files of the application folder (the files the game carries, such as
// "config_file/lang.txt"). The one place the game layer touches the file system for them.
class AppFiles {
public:
    AppFiles() = delete;

    // The application folder: GAME_APP_DIR from the environment when set, else the one the
    // build assembles.
    static std::string applicationDirectory();
    // The whole file at the relative path, or no value when it cannot be read. Paths that
    // leave the application folder ("..", absolute) are refused.
    static std::optional<std::string> readText(std::string_view relativePath);
};

}  // namespace game::tools
