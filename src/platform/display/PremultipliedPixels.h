#pragma once

#include <cstdint>

namespace platform::display {

// Conversions between the straight 0xAARRGGBB pixels of a BitmapData and premultiplied RGBA
// bytes, as the GPU stores them, rounding to the nearest value.
class PremultipliedPixels {
public:
    // a * b / 255, rounded.
    static uint32_t multiply(uint32_t a, uint32_t b) {
        const uint32_t x = a * b + 128;
        return (x + (x >> 8)) >> 8;
    }

    // Premultiplied bytes in the order blue, green, red, alpha: the order textures are stored
    // in, so that an upload is a plain copy.
    static void toBgra(uint32_t argb, uint8_t* out) {
        const uint32_t a = argb >> 24;
        out[0] = uint8_t(multiply(argb & 0xFF, a));
        out[1] = uint8_t(multiply(argb >> 8 & 0xFF, a));
        out[2] = uint8_t(multiply(argb >> 16 & 0xFF, a));
        out[3] = uint8_t(a);
    }

    // Straight ARGB from premultiplied RGBA; a colour above its alpha is clamped.
    static uint32_t fromRgba(const uint8_t* in) {
        const uint32_t a = in[3];
        if (a == 0) return 0;
        auto channel = [a](uint32_t c) {
            const uint32_t v = (c * 255 + a / 2) / a;
            return v > 255 ? 255u : v;
        };
        return a << 24 | channel(in[0]) << 16 | channel(in[1]) << 8 | channel(in[2]);
    }
};

}  // namespace platform::display
