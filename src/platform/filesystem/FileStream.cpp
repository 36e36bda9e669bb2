/*
 * Reads or writes one file through a stream whose mode decides where the bytes live. "read" copies
 * the file into memory at open and serves readBytes() from there, while the other modes keep a
 * stdio handle that writeBytes() appends to. A non-empty mTemporary marks a "write" stream:
 * close() renames that file over the target, and discard() deletes it. A writer must therefore
 * call close() to keep its bytes, and close() is also where late write errors appear.
 */
#include "platform/filesystem/FileStream.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/Error.h"
#include "platform/filesystem/File.h"
#include "platform/filesystem/FileMode.h"
#include "platform/filesystem/ReadStream.h"

namespace fs = std::filesystem;

namespace platform::filesystem {
namespace {

[[noreturn]] void fail(const std::string& what, const std::string& path) {
    throw IOError(
        "Error #3003: File or directory does not exist or cannot be written: " + what + " " + path,
        3003);
}

// The file sits in the target's own folder, so the final rename stays within one file system and
// can replace the target in one step. The process id and the counter keep the names of parallel
// streams apart.
std::string temporaryBeside(const std::string& target) {
    static std::atomic<uint32_t> counter{0};
    return target + ".part-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
}

}  // namespace

FileStream::~FileStream() {
    // Destroying a "write" stream without close() leaves the target as it was. Bytes given to an
    // "append" or "update" stream stay in the file, as they went there directly.
    discard();
}

void FileStream::open(const File* file, const std::string& fileMode) {
    if (!file) throw TypeError("Error #2007: Parameter file must be non-null.", 2007);
    if (fileMode != FileMode::READ && fileMode != FileMode::WRITE && fileMode != FileMode::APPEND &&
        fileMode != FileMode::UPDATE)
        throw ArgumentError("Error #2008: Parameter fileMode must be one of the accepted values.",
                            2008);
    // Comes after the argument checks, so a null file or an unknown mode leaves the stream that is
    // already open untouched. Reopening commits the earlier stream's bytes.
    if (mOpen) close();
    mMode = fileMode;
    mTarget = file->nativePath();
    mRead.clear();
    mPosition = 0;
    std::error_code ec;
    if (mTarget.empty() || fs::is_directory(mTarget, ec)) fail("cannot open", mTarget);
    if (fileMode == FileMode::READ) {
        std::ifstream in(mTarget, std::ios::binary);
        if (!in) throw IOError("Error #3003: File or directory does not exist: " + mTarget, 3003);
        if (!readRest(in, mRead)) fail("cannot read", mTarget);
        mOpen = true;
        return;
    }
    const fs::path parent = fs::path(mTarget).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);
    if (ec) fail("cannot create the folder of", mTarget);
    if (fileMode == FileMode::WRITE) {
        mTemporary = temporaryBeside(mTarget);
        mHandle = std::fopen(mTemporary.c_str(), "wb");
    } else if (fileMode == FileMode::APPEND) {
        mHandle = std::fopen(mTarget.c_str(), "ab");
    } else {
        // "r+" keeps the content and starts at byte 0 but needs an existing file, hence the second
        // try with "w+", which creates one. Writing 3 bytes into a 10-byte file leaves the last 7
        // as they were.
        mHandle = std::fopen(mTarget.c_str(), "r+b");
        if (!mHandle) mHandle = std::fopen(mTarget.c_str(), "w+b");
    }
    if (!mHandle) {
        // A stale name would make close() treat a later "append" or "update" stream as a "write"
        // one and rename.
        mTemporary.clear();
        fail("cannot open", mTarget);
    }
    mOpen = true;
}

void FileStream::close() {
    if (!mOpen) return;
    // Cleared before the steps that can throw, so calling close() again after a failure does
    // nothing.
    mOpen = false;
    mRead.clear();
    if (!mHandle) return;
    auto* f = static_cast<std::FILE*>(std::exchange(mHandle, nullptr));
    // fflush hands stdio's buffer to the system and fsync pushes it to the disk. Both must precede
    // the rename, or a crash could leave the target's name on incomplete data. fclose runs
    // whatever they return, to release the handle.
    const bool written = std::fflush(f) == 0 && ::fsync(::fileno(f)) == 0;
    const bool closed = std::fclose(f) == 0;
    if (mTemporary.empty()) {
        if (!written || !closed) fail("cannot write", mTarget);
        return;
    }
    const std::string temporary = std::exchange(mTemporary, std::string());
    std::error_code ec;
    if (written && closed) fs::rename(temporary, mTarget, ec);
    if (!written || !closed || ec) {
        fs::remove(temporary, ec);
        fail("cannot write", mTarget);
    }
}

void FileStream::discard() {
    if (mHandle) std::fclose(static_cast<std::FILE*>(std::exchange(mHandle, nullptr)));
    if (!mTemporary.empty()) {
        std::error_code ec;
        fs::remove(std::exchange(mTemporary, std::string()), ec);
    }
    mOpen = false;
}

void FileStream::writeBytes(const utils::ByteArray& bytes, uint32_t offset, uint32_t length) {
    if (!mOpen || !mHandle)
        throw IOError(
            "Error #2029: This FileStream object does not have a stream opened for writing.", 2029);
    if (offset > bytes.length())
        throw RangeError("Error #2006: The supplied index is out of bounds.", 2006);
    // Comparing with the remainder avoids an overflow of offset + length. With 10 bytes and offset
    // 4, length 0 becomes 6 and length 7 throws.
    const uint32_t available = bytes.length() - offset;
    if (length == 0) length = available;
    if (length > available)
        throw RangeError("Error #2006: The supplied index is out of bounds.", 2006);
    if (length == 0) return;
    auto* f = static_cast<std::FILE*>(mHandle);
    if (std::fwrite(bytes.bytes().data() + offset, 1, length, f) != length) {
        // A short write ends the stream, so a later close() cannot put a truncated file in the
        // target's place.
        discard();
        fail("cannot write", mTarget);
    }
}

void FileStream::writeUTFBytes(const std::string& text) {
    utils::ByteArray bytes(std::vector<uint8_t>(text.begin(), text.end()));
    writeBytes(bytes);
}

uint32_t FileStream::bytesAvailable() const {
    return mPosition < mRead.size() ? static_cast<uint32_t>(mRead.size() - mPosition) : 0;
}

void FileStream::readBytes(utils::ByteArray& bytes, uint32_t offset, uint32_t length) {
    if (!mOpen || mMode != FileMode::READ)
        throw IOError(
            "Error #2029: This FileStream object does not have a stream opened for reading.", 2029);
    if (length == 0) length = bytesAvailable();
    if (length > bytesAvailable()) throw EOFError();
    if (length == 0) return;
    // The caller's position is put back afterwards, so the bytes land at `offset` without moving
    // where the caller goes on reading.
    const uint32_t keep = bytes.position();
    bytes.setPosition(offset);
    bytes.writeRaw(std::span<const uint8_t>(mRead.data() + mPosition, length));
    bytes.setPosition(keep);
    mPosition += length;
}

}  // namespace platform::filesystem
