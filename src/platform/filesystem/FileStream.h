#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/events/EventDispatcher.h"
#include "platform/utils/ByteArray.h"

namespace platform::filesystem {

class File;

// Synchronous reading and writing of one file. The mode "read" reads the whole file at open;
// "write" creates the missing folders and writes into a temporary file beside the target, which
// replaces the target only when close() succeeds, so a reader never sees a half-written file.
// "append" and "update" write in place. Failures throw IOError.
class FileStream : public events::EventDispatcher {
public:
    FileStream() = default;
    ~FileStream() override;
    PLATFORM_CLASS_NAME("platform.filesystem::FileStream")

    void open(const File* file, const std::string& fileMode);
    // Ends the stream; for "write" the written bytes replace the file. Safe to call twice.
    void close();
    bool isOpen() const { return mOpen; }

    // Writes `length` bytes of `bytes` from `offset` (length 0: all after offset).
    void writeBytes(const utils::ByteArray& bytes, uint32_t offset = 0, uint32_t length = 0);
    void writeUTFBytes(const std::string& text);
    uint32_t bytesAvailable() const;
    // Reads `length` bytes (0: all available) into `bytes` at `offset`; EOFError past the end.
    void readBytes(utils::ByteArray& bytes, uint32_t offset = 0, uint32_t length = 0);

private:
    void discard();

    bool mOpen = false;
    std::string mMode;
    std::string mTarget;     // the file's native path
    std::string mTemporary;  // "write": where the bytes go until close()
    std::vector<uint8_t> mRead;
    size_t mPosition = 0;
    void* mHandle = nullptr;  // FILE* of the writing modes
};

}  // namespace platform::filesystem
