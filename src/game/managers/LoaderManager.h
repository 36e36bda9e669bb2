#pragma once

#include <string>

#include "platform/Function.h"

namespace platform::utils {
class ByteArray;
}

namespace game::managers {

// Reads files by relative URL as text and decodes pictures, calling back once when done. Each
// call keeps its own loader alive until it ends. Every call ends in exactly one call of
// `callback` (when not null) with the event that ended it:
//   - "complete" (platform Event): the text is the URLLoader's `data()` (loadByte), the picture
//     is the platform Loader's `content()`, a Bitmap (load, loadFileByte); the event's target is
//     the URLLoader, or the Loader's LoaderInfo;
//   - "ioError" (platform IOErrorEvent): the file could not be read or the bytes are no PNG or
//     JPEG picture; its text says which.
// Callers tell the two apart by the event's type.
class LoaderManager {
public:
    LoaderManager() = delete;

    static constexpr const char* COMPLETE = "complete";
    static constexpr const char* IO_ERROR = "ioError";

    // The file's text; URLs without a scheme are read from the application folder
    // ("config_file/baseConfig.txt").
    static void loadByte(const std::string& url, platform::Function callback);
    // The picture at url (read as bytes, then decoded).
    static void load(const std::string& url, platform::Function callback);
    // The picture the bytes hold. The bytes are copied: the caller may change them at once.
    static void loadFileByte(platform::utils::ByteArray* bytes, platform::Function callback);
};

}  // namespace game::managers
