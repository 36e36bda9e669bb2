#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Value.h"
#include "platform/events/EventDispatcher.h"

namespace platform::net {

// Data the application keeps between runs under a name: one JSON file per name in the
// application storage folder ("sharedObjects/<name>.json"). `data()` is read from the file when
// the object is first opened (a missing, unreadable or damaged file gives an empty object);
// `flush()` writes it to a temporary file beside the real one and then renames it over it, so
// a file is always whole (and readable by the user only); `close()` writes it too and lets the
// object go.
class SharedObject : public events::EventDispatcher {
public:
    // What flush() answers when the data is on disk.
    static constexpr const char* FLUSHED = "flushed";
    // The deepest nesting of arrays and objects a stored file may have.
    static constexpr int MAX_DEPTH = 128;

    // The object of that name, the same one while it is open. Names are letters, digits, "_",
    // "-" and "." (not first), at most 200 characters; any other throws Error #2134, so a
    // name can never reach outside the folder.
    static Ref<SharedObject> getLocal(std::string_view name, std::string_view localPath = "",
                                      bool secure = false);
    // Forgets every open object without writing (tests, whose storage folder is replaced).
    static void resetForTesting();

    ~SharedObject() override;
    PLATFORM_CLASS_NAME("platform.net::SharedObject")

    // Always an object; its members may be changed freely and are kept by the next flush.
    Json& data() { return mData; }
    const Json& data() const { return mData; }
    const std::string& name() const { return mName; }
    // The size of the data as stored, in bytes.
    size_t size() const;

    // Writes the data now; FLUSHED, or Error #2130 when it cannot be written.
    std::string flush(int32_t minDiskSpace = 0);
    // Writes the data and closes the object: the next getLocal reads the file again.
    void close();
    // Empties the data and removes the file.
    void clear();

    // A stored file's text as data: an object, or no value when the text is not a JSON object
    // or nests deeper than MAX_DEPTH.
    static std::optional<Json> parseStored(std::string_view text);
    // The native path of the file that keeps the data of a name.
    static std::string pathFor(std::string_view name);

private:
    SharedObject(std::string name, std::string path);
    void read();

    std::string mName;
    std::string mPath;
    Json mData = Json::object();
    bool mClosed = false;
};

}  // namespace platform::net
