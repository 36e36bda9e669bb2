#pragma once

namespace platform::filesystem {

// How a FileStream opens its file.
class FileMode {
public:
    FileMode() = delete;
    static constexpr const char* READ = "read";
    static constexpr const char* WRITE = "write";
    static constexpr const char* APPEND = "append";
    static constexpr const char* UPDATE = "update";
};

}  // namespace platform::filesystem
