#pragma once

#include <string>

#include "platform/events/EventDispatcher.h"

namespace platform::filesystem {

// A file named by a native path; `name` is its last path component.
class FileReference : public events::EventDispatcher {
public:
    explicit FileReference(std::string nativePath = "") : mNativePath(std::move(nativePath)) {}
    PLATFORM_CLASS_NAME("platform.net::FileReference")

    const std::string& nativePath() const { return mNativePath; }
    // The last component of the path ("" for none).
    std::string name() const;
    // What follows the last "." of the name, or "" when it has none.
    std::string extension() const;

protected:
    std::string mNativePath;
};

}  // namespace platform::filesystem
