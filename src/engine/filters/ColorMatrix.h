#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace engine::filters {

// The arithmetic of 4 x 5 colour matrices: 20 numbers, row by row for red, green, blue and
// alpha, each row the factors of the incoming red, green, blue and alpha and an offset in colour
// units of 0 ... 255. Kept apart from the filter so that it needs no GPU.
class ColorMatrix {
public:
    static constexpr int LENGTH = 20;
    using Values = std::array<double, LENGTH>;

    static constexpr double LUMA_R = 0.299;
    static constexpr double LUMA_G = 0.587;
    static constexpr double LUMA_B = 0.114;
    static constexpr Values IDENTITY = {1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0};

    ColorMatrix() = delete;

    static Values inversion();
    // -1 grey, 0 unchanged, 1 stronger.
    static Values saturation(double sat);
    // -1 ... 1, around the middle grey 128.
    static Values contrast(double value);
    // -1 ... 1, a shift of up to 255 colour units.
    static Values brightness(double value);
    // -1 ... 1, half a turn each way.
    static Values hue(double value);
    // Towards the luminance-weighted colour 0xRRGGBB by amount (0 ... 1).
    static Values tint(uint32_t color, double amount);

    // The matrix that applies `current` first, then `matrix`. Reads the first 20 numbers of
    // each; ArgumentError when either holds fewer.
    static Values concat(std::span<const double> current, std::span<const double> matrix);

    // The layout the colour-matrix program reads: the four rows without their offsets (fc0-fc3),
    // then the four offsets scaled to 0 ... 1 (fc4).
    static void toShaderConstants(std::span<const double> matrix, std::span<double, LENGTH> out);
};

}  // namespace engine::filters
