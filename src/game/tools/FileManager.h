#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "game/RunState.h"
#include "platform/Object.h"
#include "platform/filesystem/File.h"
#include "platform/filesystem/FileStream.h"

namespace game::tools {

// Answers whether a file exists in the application's "assets" folder or in the application
// storage folder. Paths are relative to those folders; a path that is empty, absolute or leaves
// its folder (".." or a symbolic link that points outside) is refused before anything is
// looked up: the answer is false and nothing on disk is touched.
class FileManager : public platform::Object {
public:
    FileManager();
    PLATFORM_CLASS_NAME("game.tools::FileManager")

    static FileManager* gi();
    // Put back by `resetGame()`.
    static const RunState::Entry runState;

    bool isAssetsFileExist(std::string_view path);
    bool isFileExist(std::string_view path);

    // The file last asked about (null after a refused path).
    platform::filesystem::File* textureList() const { return mTextureList.get(); }

    // `Global::assetsFile` (the application folder's "assets") and `Global::saveFile` (the
    // storage folder) when set, else the platform's folders.
    static platform::Ref<platform::filesystem::File> assetsFolder();
    static platform::Ref<platform::filesystem::File> saveFolder();
    // The native path of `relative` inside `folder`, or nothing when the path is empty, absolute,
    // or leaves the folder (lexically or through a symbolic link of an existing part).
    static std::optional<std::string> insideFolder(const platform::filesystem::File& folder,
                                                   std::string_view relative);

private:
    platform::Ref<platform::filesystem::File> mTextureList;
    platform::Ref<platform::filesystem::FileStream> mTextureListFS;
};

}  // namespace game::tools
