/*
 * Decodes the font picture compiled into the program and hands it out as a bitmap, as a texture
 * that can refill itself, and together with the parsed font XML. Words become a byte stream, zlib
 * inflates it, and the bytes become pixels; each texture or restore repeats that path, while the
 * XML is parsed once.
 */
#include "engine/text/MiniBitmapFont.h"

#include <zlib.h>
#include <pugixml.hpp>

#include "engine/textures/ConcreteTexture.h"
#include "engine/textures/Texture.h"
#include "platform/Error.h"
#include "platform/display/BitmapData.h"

namespace engine::text {

std::vector<uint8_t> MiniBitmapFont::inflatedBytes() {
    std::vector<uint8_t> stream;
    stream.reserve(BITMAP_DATA_WORDS * 4);
    for (size_t i = 0; i < BITMAP_DATA_WORDS; ++i) {
        const uint32_t word = BITMAP_DATA[i];
        // The high byte goes first whatever the machine's byte order: 0x01020304 yields 1, 2, 3,
        // 4.
        stream.push_back(static_cast<uint8_t>(word >> 24));
        stream.push_back(static_cast<uint8_t>(word >> 16));
        stream.push_back(static_cast<uint8_t>(word >> 8));
        stream.push_back(static_cast<uint8_t>(word));
    }
    // The picture's size is known; the words may carry padding after the stream's end.
    std::vector<uint8_t> bytes(static_cast<size_t>(BITMAP_WIDTH) * BITMAP_HEIGHT * 4 + 1);
    z_stream z{};
    z.next_in = stream.data();
    z.avail_in = static_cast<uInt>(stream.size());
    z.next_out = bytes.data();
    z.avail_out = static_cast<uInt>(bytes.size());
    if (inflateInit(&z) != Z_OK)
        throw platform::Error("Error #2058: There was an error decompressing the data.", 2058);
    // Z_FINISH expects to finish in one call, so the buffer must hold the whole picture: 128 * 64
    // * 4 = 32768 bytes, plus one. Another result than Z_STREAM_END is an error, raised after
    // inflateEnd has freed the state.
    const int result = inflate(&z, Z_FINISH);
    bytes.resize(z.total_out);
    inflateEnd(&z);
    if (result != Z_STREAM_END) {
        throw platform::Error("Error #2058: There was an error decompressing the data.", 2058);
    }
    return bytes;
}

platform::Ref<platform::display::BitmapData> MiniBitmapFont::getBitmapData() {
    auto bitmap = platform::make<platform::display::BitmapData>(BITMAP_WIDTH, BITMAP_HEIGHT);
    const std::vector<uint8_t> bytes = inflatedBytes();
    for (int32_t y = 0; y < BITMAP_HEIGHT; ++y) {
        for (int32_t x = 0; x < BITMAP_WIDTH; ++x) {
            const size_t at = (static_cast<size_t>(y) * BITMAP_WIDTH + x) * 4;
            // A shorter picture leaves the remaining pixels as the bitmap was created.
            if (at + 3 >= bytes.size()) return bitmap;
            bitmap->setPixel32(x, y,
                               uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 |
                                   uint32_t(bytes[at + 2]) << 8 | uint32_t(bytes[at + 3]));
        }
    }
    return bitmap;
}

platform::Ref<textures::Texture> MiniBitmapFont::texture() {
    auto bitmap = getBitmapData();
    auto texture = textures::Texture::fromBitmapData(bitmap.get(), false, false, 1, "bgra");
    bitmap->dispose();
    textures::ConcreteTexture* root = texture->root();
    // The callback is stored on the root it points to, so a plain pointer is enough; an owning one
    // would keep the root alive through itself.
    root->setOnRestore([root] {
        auto picture = getBitmapData();
        root->uploadBitmapData(picture.get());
        picture->dispose();
    });
    return texture;
}

const pugi::xml_document& MiniBitmapFont::xml() {
    // Parsed at the first call and kept until the program ends, so callers may hold its address.
    static const pugi::xml_document document = [] {
        pugi::xml_document d;
        d.load_string(XML_DATA);
        return d;
    }();
    return document;
}

}  // namespace engine::text
