#pragma once

#include <string>

#include "platform/events/EventDispatcher.h"
#include "platform/utils/ByteArray.h"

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

    // Reads the whole file. On a later turn of the main loop: "complete" with data() set, or
    // "ioError" when it cannot be read. The object stays alive until then; a second load()
    // replaces the first, whose result is dropped.
    void load();
    // The bytes of the last load that completed, or null.
    utils::ByteArray* data() const { return mData.get(); }

protected:
    std::string mNativePath;

private:
    Ref<utils::ByteArray> mData;
    uint32_t mLoadGeneration = 0;
};

}  // namespace platform::filesystem
