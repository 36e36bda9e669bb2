/*
 * Decodes the fixed header of a CTF file and keeps a reference to the whole file beside the
 * decoded values. The constructor checks the signature, picks one of two layouts, then reads
 * format, width, height and texture count in that order, moving the array's own read position.
 */
#include "engine/textures/CtfData.h"

#include <cmath>

#include "platform/Convert.h"
#include "platform/Error.h"
#include "platform/utils/ByteArray.h"

namespace engine::textures {

namespace {

constexpr uint32_t LONG_LAYOUT = 0xFF;

}  // namespace

bool CtfData::isCtfData(const platform::utils::ByteArray* data) {
    return data && data->length() > 2 && (*data)[0] == 'C' && (*data)[1] == 'T' &&
           (*data)[2] == 'F';
}

CtfData::CtfData(platform::utils::ByteArray* data) {
    if (!isCtfData(data)) throw platform::ArgumentError("Invalid CTF data");
    // A byte past the end reads as no layout marker; the read below then meets the end.
    const bool longLayout = data->length() > 6 && (*data)[6] == LONG_LAYOUT;
    data->setPosition(longLayout ? 12 : 6);

    const uint32_t format = data->readUnsignedByte();
    if (format <= 1) {
        mFormat = "bgra";
    } else if (format <= 3) {
        mFormat = "compressed";
    } else if (format <= 5) {
        mFormat = "compressedAlpha";
    } else {
        throw platform::Error("Invalid CTF format");
    }
    // The sides are stored as exponents of two: a byte of 10 gives 1024 pixels.
    mWidth = platform::toInt32(std::pow(2.0, data->readUnsignedByte()));
    mHeight = platform::toInt32(std::pow(2.0, data->readUnsignedByte()));
    mNumTextures = int32_t(data->readUnsignedByte());
    mData = data;

    // In the long layout a non-zero byte 5 replaces the count just read: 1 gives one texture, 10
    // gives 10 >> 1 = 5.
    const uint8_t countOverride = (*data)[5];
    if (longLayout && countOverride != 0) {
        mNumTextures = (countOverride & 1) ? 1 : (countOverride >> 1) & 0x7F;
    }
}

}  // namespace engine::textures
