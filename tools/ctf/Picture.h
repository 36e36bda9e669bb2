#pragma once

#include <cstdint>
#include <vector>

namespace tools::ctf {

// A picture as BGRA bytes with straight alpha, 4 a pixel, top row first.
struct Picture {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> bgra;

    uint8_t* pixel(int32_t x, int32_t y) { return bgra.data() + (size_t(y) * width + x) * 4; }
    const uint8_t* pixel(int32_t x, int32_t y) const {
        return bgra.data() + (size_t(y) * width + x) * 4;
    }
};

}  // namespace tools::ctf
