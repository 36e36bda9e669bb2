#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/filesystem/FileReference.h"

namespace platform::filesystem {

// A file or folder of the local file system. Files inside the application folder have "app:/"
// URLs, files inside the storage folder "app-storage:/" URLs, others "file://" URLs. Where
// those two folders are is a setting, so that tests can use temporary folders.
class File : public FileReference {
public:
    // A native path or one of the three kinds of URL.
    explicit File(std::string_view pathOrUrl = "");
    PLATFORM_CLASS_NAME("platform.filesystem::File")

    static platform::Ref<File> applicationDirectory();
    static platform::Ref<File> applicationStorageDirectory();
    static std::string applicationDirectoryPath();
    static std::string applicationStorageDirectoryPath();
    // Absolute paths of the two folders (the storage folder is created when first listed).
    static void setApplicationDirectoryPath(std::string path);
    static void setApplicationStorageDirectoryPath(std::string path);
    static void resetForTesting();

    // The native path an "app:", "app-storage:" or "file:" URL stands for, %-escapes decoded;
    // nothing for another scheme or a path that leaves its folder ("app:/../x").
    static std::optional<std::string> nativePathFromUrl(std::string_view url);

    std::string url() const;
    bool exists() const;
    bool isDirectory() const;
    // A name that starts with ".".
    bool isHidden() const;
    bool isSymbolicLink() const;
    platform::Ref<File> parent() const;
    platform::Ref<File> resolvePath(std::string_view path) const;
    // The members of a folder, sorted by name. Symbolic links to this folder or to one of the
    // folders above it are left out, so that walking a tree always ends. IOError for a file.
    std::vector<platform::Ref<File>> getDirectoryListing() const;
};

}  // namespace platform::filesystem
