#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/Object.h"

namespace pugi {
class xml_document;
}
namespace platform::display {
class BitmapData;
}
namespace engine::textures {
class Texture;
}

namespace engine::text {

// The small bitmap font built into the program: a 128 x 64 picture of white glyphs, kept as a
// zlib stream in 32-bit words, and its font XML. Both are generated at build time by
// tools/minifont from the glyph pictures in tools/minifont/glyphs.txt.
class MiniBitmapFont {
public:
    MiniBitmapFont() = default;

    // A new texture of the picture at every call, owned by the caller; it decodes the picture
    // again when the GPU context is restored.
    static platform::Ref<textures::Texture> texture();
    static const pugi::xml_document& xml();

    // The decoded picture; exposed for tests.
    static platform::Ref<platform::display::BitmapData> getBitmapData();
    // The inflated picture bytes (alpha, red, green, blue per pixel, row by row).
    static std::vector<uint8_t> inflatedBytes();

private:
    static constexpr int32_t BITMAP_WIDTH = 128;
    static constexpr int32_t BITMAP_HEIGHT = 64;
    static const uint32_t BITMAP_DATA[];
    static const size_t BITMAP_DATA_WORDS;
    static const char* const XML_DATA;
};

}  // namespace engine::text
