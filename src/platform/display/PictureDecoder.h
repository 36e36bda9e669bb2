#pragma once

#include <cstdint>
#include <span>

#include "platform/Object.h"

namespace platform::display {

class BitmapData;

// Decodes PNG and JPEG pictures, recognised by their signatures, into bitmap data.
class PictureDecoder {
public:
    PictureDecoder() = delete;
    static bool isPng(std::span<const uint8_t> bytes);
    static bool isJpeg(std::span<const uint8_t> bytes);
    // IOError for anything that is not a whole PNG or JPEG picture of a size BitmapData takes.
    static Ref<BitmapData> decode(std::span<const uint8_t> bytes);
    static Ref<BitmapData> decodePng(std::span<const uint8_t> bytes);
    static Ref<BitmapData> decodeJpeg(std::span<const uint8_t> bytes);
};

}  // namespace platform::display
