/*
 * Checks whether files exist under the assets or the save folder. Both queries clear the
 * remembered file, choose their folder, pass the path through insideFolder and only then ask the
 * disk about the file. insideFolder compares paths twice, first as text and then with links
 * resolved.
 */
#include "game/tools/FileManager.h"

#include <filesystem>

#include "game/Global.h"

namespace fs = std::filesystem;

namespace game::tools {
namespace {

platform::Ref<FileManager>& fileManagerShared() {
    // Kept to the end of the program: nothing is released after the GPU context is gone.
    static auto* instance = new platform::Ref<FileManager>();
    return *instance;
}

// `path` lies at or below `base` (both absolute and normal).
bool within(const fs::path& path, const fs::path& base) {
    // Compared part by part, not as strings: "/data/app2" shares a prefix with "/data/app" but
    // does not lie below it.
    auto p = path.begin();
    for (auto b = base.begin(); b != base.end(); ++b, ++p) {
        if (b->empty()) continue;  // a trailing separator
        if (p == path.end() || *p != *b) return false;
    }
    return true;
}

}  // namespace

FileManager::FileManager() : mTextureListFS(platform::make<platform::filesystem::FileStream>()) {}

FileManager* FileManager::gi() {
    if (!fileManagerShared()) fileManagerShared() = platform::make<FileManager>();
    return fileManagerShared().get();
}

const RunState::Entry FileManager::runState{RunState::Part::Services,
                                            [] { fileManagerShared() = nullptr; }};

platform::Ref<platform::filesystem::File> FileManager::assetsFolder() {
    if (Global::assetsFile) return Global::assetsFile;
    return platform::filesystem::File::applicationDirectory()->resolvePath("assets");
}

platform::Ref<platform::filesystem::File> FileManager::saveFolder() {
    if (Global::saveFile) return Global::saveFile;
    return platform::filesystem::File::applicationStorageDirectory();
}

std::optional<std::string> FileManager::insideFolder(const platform::filesystem::File& folder,
                                                     std::string_view relative) {
    if (relative.empty() || folder.nativePath().empty()) return std::nullopt;
    const fs::path rel{std::string(relative)};
    // The root name is tested separately because a Windows path such as "C:x" has one without
    // being absolute.
    if (rel.is_absolute() || rel.has_root_name()) return std::nullopt;
    for (const auto& part : rel) {
        // Refused even where the path would come back inside, as in "a/../b".
        if (part == "..") return std::nullopt;
    }
    const fs::path base = fs::path(folder.nativePath()).lexically_normal();
    const fs::path full = (base / rel).lexically_normal();
    // Joining with a path that starts at a root can drop the base, which this comparison catches.
    if (!within(full, base)) return std::nullopt;
    // A symbolic link on the way may still lead elsewhere: compare the real places of the
    // parts that exist.
    std::error_code ec;
    // Works for files that do not exist yet, as only the existing leading part is resolved. The
    // base is resolved too, since it may itself be reached through a link.
    const fs::path realBase = fs::weakly_canonical(base, ec);
    if (ec) return std::nullopt;
    const fs::path realFull = fs::weakly_canonical(full, ec);
    if (ec || !within(realFull, realBase)) return std::nullopt;
    return full.string();
}

bool FileManager::isAssetsFileExist(std::string_view path) {
    // Cleared first, so after a refused path textureList() gives null and not the previous file.
    mTextureList = nullptr;
    auto folder = assetsFolder();
    auto native = insideFolder(*folder, path);
    if (!native) return false;
    mTextureList = platform::make<platform::filesystem::File>(*native);
    return mTextureList->exists();
}

bool FileManager::isFileExist(std::string_view path) {
    mTextureList = nullptr;
    auto folder = saveFolder();
    auto native = insideFolder(*folder, path);
    if (!native) return false;
    mTextureList = platform::make<platform::filesystem::File>(*native);
    return mTextureList->exists();
}

}  // namespace game::tools
