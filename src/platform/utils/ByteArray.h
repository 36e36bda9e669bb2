#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Object.h"
#include "platform/utils/Endian.h"

namespace platform::utils {

// A growable byte buffer with a read/write position, as the runtime's byte arrays work: writes
// at the position grow the length as needed; reads past the end throw EOFError. Multi-byte
// values use `endian` (Endian::BIG by default, or Endian::LITTLE).
class ByteArray : public Object {
public:
    ByteArray() = default;
    explicit ByteArray(std::vector<uint8_t> bytes) : mData(std::move(bytes)) {}
    PLATFORM_CLASS_NAME("platform.utils::ByteArray")

    uint32_t length() const { return static_cast<uint32_t>(mData.size()); }
    // Shrinking cuts the data; growing pads with zeros. The position is kept.
    void setLength(uint32_t n);
    uint32_t position() const { return mPosition; }
    void setPosition(uint32_t p) { mPosition = p; }
    uint32_t bytesAvailable() const {
        return mPosition < mData.size() ? static_cast<uint32_t>(mData.size() - mPosition) : 0;
    }
    const std::string& endian() const { return mEndian; }
    // Anything but "bigEndian" or "littleEndian" throws ArgumentError.
    void setEndian(const std::string& e);

    const uint8_t* data() const { return mData.data(); }
    uint8_t* data() { return mData.data(); }
    std::span<const uint8_t> bytes() const { return mData; }
    const std::vector<uint8_t>& vector() const { return mData; }
    uint8_t operator[](size_t i) const { return mData[i]; }
    void clear();

    void writeByte(int32_t v);
    void writeBoolean(bool v);
    void writeShort(int32_t v);
    void writeInt(int32_t v);
    void writeUnsignedInt(uint32_t v);
    void writeFloat(double v);
    void writeDouble(double v);
    // UTF-8 with a 16-bit length prefix (RangeError over 65535 bytes).
    void writeUTF(std::string_view s);
    void writeUTFBytes(std::string_view s);
    // Writes `length` bytes of `bytes` from `offset` (length 0: all after offset).
    void writeBytes(const ByteArray& bytes, uint32_t offset = 0, uint32_t length = 0);
    void writeRaw(std::span<const uint8_t> bytes);

    int32_t readByte();
    uint32_t readUnsignedByte();
    bool readBoolean();
    int32_t readShort();
    uint32_t readUnsignedShort();
    int32_t readInt();
    uint32_t readUnsignedInt();
    double readFloat();
    double readDouble();
    std::string readUTF();
    // Reads `length` bytes as UTF-8; the text stops at a NUL byte and a leading byte order mark
    // is dropped.
    std::string readUTFBytes(uint32_t length);
    // Reads `length` bytes (0: all available) into `bytes` at `offset`.
    void readBytes(ByteArray& bytes, uint32_t offset = 0, uint32_t length = 0);

    // zlib ("deflate" in the zlib wrapper) over the whole array. compress leaves the position at
    // the end. uncompress throws IOError on bad or cut data and when the output would pass
    // maxOutput bytes, leaving the array as it was; afterwards the position is 0. An empty array
    // stays empty.
    void compress();
    void uncompress(size_t maxOutput = 256u << 20);

private:
    void ensure(size_t n);  // room for n bytes at the position
    void need(size_t n);    // n bytes readable or EOFError
    void putBytes(const void* p, size_t n, bool swap);
    void getBytes(void* p, size_t n, bool swap);
    bool swapOrder() const;

    std::vector<uint8_t> mData;
    uint32_t mPosition = 0;
    std::string mEndian = Endian::BIG;
};

}  // namespace platform::utils
