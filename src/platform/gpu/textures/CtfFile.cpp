/*
 * Parses a compressed texture file into non-owning spans, one per mip level, in a single pass made
 * by the constructor. The header comes first, since format and size fix the exact byte length each
 * level must have; the walk over the levels then compares every stored length with that number. A
 * failed check leaves through refuse, so a constructed object holds at least one level, each of
 * exactly levelSize bytes. The bytes passed in must outlive the object.
 */
#include "platform/gpu/textures/CtfFile.h"

#include <algorithm>
#include <string>

#include "platform/Error.h"
#include "platform/gpu/GpuContextTextureFormat.h"

namespace platform::gpu::textures {

namespace {

constexpr size_t SHORT_HEADER = 10;
constexpr size_t LONG_HEADER = 16;
constexpr uint8_t LONG_MARKER = 0xFF;
// Sides up to 2^15 pixels; larger ones exceed every texture size the driver offers.
constexpr uint8_t MAX_LOG2_SIDE = 15;

[[noreturn]] void refuse(const std::string& why) {
    throw Error("Invalid CTF data: " + why);
}

uint32_t readLength(std::span<const uint8_t> bytes, size_t at) {
    return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
           uint32_t(bytes[at + 3]) << 24;
}

}  // namespace

CtfFile::CtfFile(std::span<const uint8_t> bytes) {
    if (bytes.size() < 7 || bytes[0] != 'C' || bytes[1] != 'T' || bytes[2] != 'F') {
        refuse("no signature");
    }
    // A short header can't be mistaken for a long one: its format byte sits at offset 6 and may
    // not exceed 5.
    const bool longLayout = bytes[6] == LONG_MARKER;
    const size_t start = longLayout ? 12 : 6;
    const size_t headerEnd = longLayout ? LONG_HEADER : SHORT_HEADER;
    if (bytes.size() < headerEnd) refuse("the header is cut short");

    const uint8_t formatByte = bytes[start];
    if (formatByte > 5) refuse("unknown format " + std::to_string(formatByte));
    mEncoding = formatByte < 2 ? Encoding::Bgra : formatByte < 4 ? Encoding::Bc1 : Encoding::Bc3;
    const uint8_t log2Width = bytes[start + 1];
    const uint8_t log2Height = bytes[start + 2];
    if (log2Width > MAX_LOG2_SIDE || log2Height > MAX_LOG2_SIDE) refuse("the size is too large");
    mWidth = int32_t(1) << log2Width;
    mHeight = int32_t(1) << log2Height;

    uint32_t count = bytes[start + 3];
    // In the long layout a nonzero byte 5 overrides the count: an odd value means one level, an
    // even one carries the count in its upper seven bits, so 6 gives 3 levels.
    if (longLayout && bytes[5] != 0) count = (bytes[5] & 1) ? 1 : (bytes[5] >> 1) & 0x7F;
    // Sides of 256 and 64 have logarithms 8 and 6, which allows at most 9 levels.
    const uint32_t fullChain = uint32_t(std::max(log2Width, log2Height)) + 1;
    if (count == 0 || count > fullChain) refuse("bad level count " + std::to_string(count));

    size_t at = headerEnd;
    mLevels.reserve(count);
    for (uint32_t level = 0; level < count; ++level) {
        // `at` never passes the end, so this subtraction can't wrap; `at + 4 > size` would say the
        // same less plainly.
        if (bytes.size() - at < 4) refuse("level " + std::to_string(level) + " is missing");
        const uint32_t length = readLength(bytes, at);
        at += 4;
        const size_t expected =
            levelSize(mEncoding, levelSide(mWidth, level), levelSide(mHeight, level));
        if (length != expected) {
            refuse("level " + std::to_string(level) + " has " + std::to_string(length) +
                   " bytes instead of " + std::to_string(expected));
        }
        if (bytes.size() - at < length) refuse("level " + std::to_string(level) + " is cut short");
        mLevels.push_back(bytes.subspan(at, length));
        at += length;
    }
    if (at != bytes.size()) refuse("bytes follow the last level");
}

const char* CtfFile::format() const {
    switch (mEncoding) {
        case Encoding::Bc1:
            return GpuContextTextureFormat::COMPRESSED;
        case Encoding::Bc3:
            return GpuContextTextureFormat::COMPRESSED_ALPHA;
        default:
            return GpuContextTextureFormat::BGRA;
    }
}

size_t CtfFile::levelSize(Encoding encoding, int32_t width, int32_t height) {
    if (encoding == Encoding::Bgra) return size_t(width) * size_t(height) * 4;
    // Partial blocks count as whole ones: a 2 x 2 level still takes one block, 8 bytes in BC1 and
    // 16 in BC3.
    const size_t blocks = size_t((width + 3) / 4) * size_t((height + 3) / 4);
    return blocks * (encoding == Encoding::Bc1 ? 8 : 16);
}

int32_t CtfFile::levelSide(int32_t side, uint32_t level) {
    return level >= 31 ? 1 : std::max(1, side >> level);
}

}  // namespace platform::gpu::textures
