/*
 * Reads and writes binary values at a moving position in a growable byte buffer. Typed writes end
 * in putBytes, which makes room through ensure, and typed reads in getBytes, which checks through
 * need; both then advance mPosition. Byte order is applied there by reversing the copied bytes
 * when swapOrder says so. compress and uncompress replace the whole buffer using zlib and set the
 * position anew.
 */
#include "platform/utils/ByteArray.h"

#include <zlib.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

#include "platform/Error.h"

namespace platform::utils {

namespace {

// Lengths and positions are 32-bit, so a larger buffer could not be addressed.
constexpr size_t kMaxLength = std::numeric_limits<uint32_t>::max();

[[noreturn]] void outOfBounds() {
    throw RangeError("Error #2006: The supplied index is out of bounds.", 2006);
}

[[noreturn]] void inflateFailed() {
    throw IOError("Error #2058: There was an error decompressing the data.", 2058);
}

}  // namespace

// Growth fills with zeros. mPosition is left alone, so after shrinking it can lie past the end.
void ByteArray::setLength(uint32_t n) {
    mData.resize(n, 0);
}

void ByteArray::setEndian(const std::string& e) {
    if (e != Endian::BIG && e != Endian::LITTLE) {
        throw ArgumentError("Error #2008: Parameter endian must be one of the accepted values.",
                            2008);
    }
    mEndian = e;
}

void ByteArray::clear() {
    mData.clear();
    mData.shrink_to_fit();
    mPosition = 0;
}

// True when the chosen order differs from the machine's, as with big endian on a little-endian
// processor.
bool ByteArray::swapOrder() const {
    const bool big = mEndian == Endian::BIG;
    return big != (std::endian::native == std::endian::big);
}

// A position past the end is allowed for writing, and the gap becomes zeros: with length 3 and
// position 5, four bytes make the length 9 and bytes 3 and 4 are 0.
void ByteArray::ensure(size_t n) {
    const size_t end = size_t{mPosition} + n;
    if (end > kMaxLength) outOfBounds();
    if (end > mData.size()) mData.resize(end, 0);
}

// Runs before any byte is copied, so a failed read leaves the position where it was.
void ByteArray::need(size_t n) {
    if (n > bytesAvailable()) throw EOFError();
}

void ByteArray::putBytes(const void* p, size_t n, bool swap) {
    ensure(n);
    // Nothing to copy: an empty source may be a null pointer.
    if (n == 0) return;
    uint8_t* dst = mData.data() + mPosition;
    std::memcpy(dst, p, n);
    // On a little-endian machine the int 1 is copied as 01 00 00 00 and reversed to 00 00 00 01
    // for big endian.
    if (swap) std::reverse(dst, dst + n);
    mPosition += static_cast<uint32_t>(n);
}

void ByteArray::getBytes(void* p, size_t n, bool swap) {
    need(n);
    if (n == 0) return;
    uint8_t* dst = static_cast<uint8_t*>(p);
    std::memcpy(dst, mData.data() + mPosition, n);
    if (swap) std::reverse(dst, dst + n);
    mPosition += static_cast<uint32_t>(n);
}

void ByteArray::writeByte(int32_t v) {
    const auto b = static_cast<uint8_t>(v);
    putBytes(&b, 1, false);
}

void ByteArray::writeBoolean(bool v) {
    writeByte(v ? 1 : 0);
}

void ByteArray::writeShort(int32_t v) {
    // Only the low 16 bits are kept: 70000 is written as 4464.
    const auto s = static_cast<uint16_t>(v);
    putBytes(&s, 2, swapOrder());
}

void ByteArray::writeInt(int32_t v) {
    putBytes(&v, 4, swapOrder());
}

void ByteArray::writeUnsignedInt(uint32_t v) {
    putBytes(&v, 4, swapOrder());
}

void ByteArray::writeFloat(double v) {
    const auto f = static_cast<float>(v);
    putBytes(&f, 4, swapOrder());
}

void ByteArray::writeDouble(double v) {
    putBytes(&v, 8, swapOrder());
}

void ByteArray::writeUTF(std::string_view s) {
    // The length prefix has 16 bits and counts bytes, not characters.
    if (s.size() > 0xFFFF) outOfBounds();
    // Room for the prefix and the text first, so that a failure leaves nothing half written.
    ensure(2 + s.size());
    writeShort(static_cast<int32_t>(s.size()));
    writeUTFBytes(s);
}

void ByteArray::writeUTFBytes(std::string_view s) {
    putBytes(s.data(), s.size(), false);
}

// A length of 0 means everything from offset on. An offset equal to the source's length is
// accepted and writes nothing.
void ByteArray::writeBytes(const ByteArray& bytes, uint32_t offset, uint32_t length) {
    if (offset > bytes.length()) outOfBounds();
    const uint32_t available = bytes.length() - offset;
    if (length == 0) length = available;
    if (length > available) outOfBounds();
    if (length == 0) return;
    if (&bytes == this) {
        // Growing the buffer would move the source under us.
        const std::vector<uint8_t> copy(mData.begin() + offset, mData.begin() + offset + length);
        putBytes(copy.data(), copy.size(), false);
    } else {
        putBytes(bytes.data() + offset, length, false);
    }
}

void ByteArray::writeRaw(std::span<const uint8_t> bytes) {
    putBytes(bytes.data(), bytes.size(), false);
}

int32_t ByteArray::readByte() {
    // The signed type extends the sign, so byte 0xFF reads as -1 here and as 255 in
    // readUnsignedByte.
    int8_t b;
    getBytes(&b, 1, false);
    return b;
}

uint32_t ByteArray::readUnsignedByte() {
    uint8_t b;
    getBytes(&b, 1, false);
    return b;
}

bool ByteArray::readBoolean() {
    return readUnsignedByte() != 0;
}

int32_t ByteArray::readShort() {
    int16_t s;
    getBytes(&s, 2, swapOrder());
    return s;
}

uint32_t ByteArray::readUnsignedShort() {
    uint16_t s;
    getBytes(&s, 2, swapOrder());
    return s;
}

int32_t ByteArray::readInt() {
    int32_t v;
    getBytes(&v, 4, swapOrder());
    return v;
}

uint32_t ByteArray::readUnsignedInt() {
    uint32_t v;
    getBytes(&v, 4, swapOrder());
    return v;
}

double ByteArray::readFloat() {
    float f;
    getBytes(&f, 4, swapOrder());
    return f;
}

double ByteArray::readDouble() {
    double d;
    getBytes(&d, 8, swapOrder());
    return d;
}

std::string ByteArray::readUTF() {
    const uint32_t start = mPosition;
    const uint32_t n = readUnsignedShort();
    if (n > bytesAvailable()) {
        // The prefix has already been consumed, so the position goes back to it and the call can
        // be repeated once more data has arrived.
        mPosition = start;
        throw EOFError();
    }
    return readUTFBytes(n);
}

std::string ByteArray::readUTFBytes(uint32_t length) {
    need(length);
    // An empty array may have no storage to point into.
    if (length == 0) return {};
    const char* p = reinterpret_cast<const char*>(mData.data() + mPosition);
    // The position moves by the full length even if the text is cut short below: six bytes holding
    // "ab", a NUL and three more return "ab" and still advance by 6.
    mPosition += length;
    std::string_view text(p, length);
    // Text ends at a NUL byte, and a byte order mark is not part of it.
    text = text.substr(0, text.find('\0'));
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    return std::string(text);
}

// offset is a place in the destination, whose own position does not change; a length of 0 reads
// all that remains.
void ByteArray::readBytes(ByteArray& bytes, uint32_t offset, uint32_t length) {
    if (length == 0) length = bytesAvailable();
    need(length);
    if (size_t{offset} + length > kMaxLength) outOfBounds();
    if (length == 0) return;
    // The resize comes before the data pointers are taken, because bytes may be this same array
    // and growing can move its storage.
    if (bytes.mData.size() < size_t{offset} + length)
        bytes.mData.resize(size_t{offset} + length, 0);
    // memmove: reading an array into itself may overlap.
    std::memmove(bytes.mData.data() + offset, mData.data() + mPosition, length);
    mPosition += length;
}

void ByteArray::compress() {
    if (mData.empty()) return;
    // size goes in as the capacity for the worst case and comes back as the number of bytes really
    // written, to which out is then cut.
    uLongf size = compressBound(static_cast<uLong>(mData.size()));
    std::vector<uint8_t> out(size);
    if (::compress2(out.data(), &size, mData.data(), static_cast<uLong>(mData.size()),
                    Z_DEFAULT_COMPRESSION) != Z_OK) {
        throw IOError("Error #2058: There was an error compressing the data.", 2058);
    }
    out.resize(size);
    mData = std::move(out);
    // The position ends up after the compressed data, whereas uncompress sets it to the start.
    mPosition = length();
}

// Output is collected separately and replaces mData only after the stream has ended properly, so a
// failure leaves the contents and position unchanged.
void ByteArray::uncompress(size_t maxOutput) {
    if (mData.empty()) return;
    z_stream z{};
    if (inflateInit(&z) != Z_OK) inflateFailed();
    std::vector<uint8_t> out;
    uint8_t chunk[16384];
    z.next_in = mData.data();
    z.avail_in = static_cast<uInt>(mData.size());
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        z.next_out = chunk;
        z.avail_out = sizeof chunk;
        rc = inflate(&z, Z_NO_FLUSH);
        const size_t produced = sizeof chunk - z.avail_out;
        // No progress with input left means the stream is cut short.
        const bool stalled = rc == Z_BUF_ERROR || (rc == Z_OK && produced == 0 && z.avail_in == 0);
        if ((rc != Z_OK && rc != Z_STREAM_END) || stalled) {
            inflateEnd(&z);
            inflateFailed();
        }
        // The limit is tested before a chunk is added, so out never grows beyond it: with
        // maxOutput 20000, a first chunk of 16384 fits and a second of 5000 throws.
        if (out.size() + produced > maxOutput || out.size() + produced > kMaxLength) {
            inflateEnd(&z);
            throw IOError("Error #2058: There was an error decompressing the data (output over " +
                              std::to_string(maxOutput) + " bytes).",
                          2058);
        }
        out.insert(out.end(), chunk, chunk + produced);
    }
    // zlib's inflate state has no destructor, so it is released here and before each of the throws
    // in the loop.
    inflateEnd(&z);
    mData = std::move(out);
    mPosition = 0;
}

}  // namespace platform::utils
