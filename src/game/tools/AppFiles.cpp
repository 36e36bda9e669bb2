/*
 * Finds the application folder and reads whole files from it, checking the relative path before
 * anything is opened.
 */
#include "game/tools/AppFiles.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace game::tools {

std::string AppFiles::applicationDirectory() {
    // A variable that is set but empty counts as unset.
    if (const char* dir = std::getenv("GAME_APP_DIR"); dir && *dir) return dir;
#ifdef GAME_APPLICATION_DIR
    return GAME_APPLICATION_DIR;
#else
    return ".";
#endif
}

std::optional<std::string> AppFiles::readText(std::string_view relativePath) {
    const std::filesystem::path relative{std::string(relativePath)};
    if (relative.empty() || relative.is_absolute() || relative.has_root_name()) return std::nullopt;
    // Refuses ".." in any position, so "a/../b.txt" fails although it would stay inside the
    // folder.
    for (const auto& part : relative) {
        if (part == "..") return std::nullopt;
    }
    std::ifstream in(std::filesystem::path(applicationDirectory()) / relative, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    // An empty file is no failure and gives an empty text.
    if (in.bad()) return std::nullopt;
    return text.str();
}

}  // namespace game::tools
