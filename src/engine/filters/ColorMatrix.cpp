/*
 * Builds colour adjustments as 20-number arrays, chains them by matrix multiplication and repacks
 * them for the shader. The functions keep no state, so a caller stores the running matrix and
 * passes it back to concat. The adjustment matrices leave the alpha row as 0 0 0 1 0, so they
 * don't alter alpha.
 */
#include "engine/filters/ColorMatrix.h"

#include <cmath>
#include <numbers>

#include "platform/Error.h"

namespace engine::filters {

namespace {

void requireLength(std::span<const double> matrix) {
    // A lower bound only: longer input passes and its surplus is ignored.
    if (matrix.size() < ColorMatrix::LENGTH)
        throw platform::ArgumentError("Invalid matrix length: must be 20");
}

}  // namespace

ColorMatrix::Values ColorMatrix::inversion() {
    return {-1, 0, 0, 0, 255, 0, -1, 0, 0, 255, 0, 0, -1, 0, 255, 0, 0, 0, 1, 0};
}

ColorMatrix::Values ColorMatrix::saturation(double sat) {
    // Each colour row sums to k + s = 1, so greys stay as they are. At sat -1, s is 0 and all
    // three rows hold the luma factors: pure red 255 becomes a grey of about 76.
    const double s = sat + 1;
    const double k = 1 - s;
    const double kR = k * LUMA_R;
    const double kG = k * LUMA_G;
    const double kB = k * LUMA_B;
    return {kR + s, kG, kB, 0, 0, kR, kG + s, kB, 0, 0, kR, kG, kB + s, 0, 0, 0, 0, 0, 1, 0};
}

ColorMatrix::Values ColorMatrix::contrast(double value) {
    const double s = value + 1;
    // Cancels the scaling at 128. For value 0.5, s is 1.5 and o is -64, so 128 stays 128 while 200
    // becomes 236.
    const double o = 128 * (1 - s);
    return {s, 0, 0, 0, o, 0, s, 0, 0, o, 0, 0, s, 0, o, 0, 0, 0, 1, 0};
}

ColorMatrix::Values ColorMatrix::brightness(double value) {
    const double v = value * 255;
    return {1, 0, 0, 0, v, 0, 1, 0, 0, v, 0, 0, 1, 0, v, 0, 0, 0, 1, 0};
}

ColorMatrix::Values ColorMatrix::hue(double value) {
    // At value 0 the cosine is 1 and the sine 0, which yields the identity. The sine factors in
    // each row add up to 0, including 0.143 + 0.14 - 0.283, so greys keep their value; change
    // those three only together.
    const double a = value * std::numbers::pi;
    const double c = std::cos(a);
    const double s = std::sin(a);
    return {LUMA_R + c * (1 - LUMA_R) - s * LUMA_R,
            LUMA_G - c * LUMA_G - s * LUMA_G,
            LUMA_B - c * LUMA_B + s * (1 - LUMA_B),
            0,
            0,
            LUMA_R - c * LUMA_R + 0.143 * s,
            LUMA_G + c * (1 - LUMA_G) + 0.14 * s,
            LUMA_B - c * LUMA_B - 0.283 * s,
            0,
            0,
            LUMA_R - c * LUMA_R - s * (1 - LUMA_R),
            LUMA_G - c * LUMA_G + s * LUMA_G,
            LUMA_B + c * (1 - LUMA_B) + s * LUMA_B,
            0,
            0,
            0,
            0,
            0,
            1,
            0};
}

ColorMatrix::Values ColorMatrix::tint(uint32_t color, double amount) {
    const double r = ((color >> 16) & 0xFF) / 255.0;
    const double g = ((color >> 8) & 0xFF) / 255.0;
    const double b = (color & 0xFF) / 255.0;
    // The rest of the original colour that is kept. White tinted with 0xFF0000 by 0.5 becomes
    // (255, 127.5, 127.5).
    const double q = 1 - amount;
    const double rA = amount * r;
    const double gA = amount * g;
    const double bA = amount * b;
    return {q + rA * LUMA_R,
            rA * LUMA_G,
            rA * LUMA_B,
            0,
            0,
            gA * LUMA_R,
            q + gA * LUMA_G,
            gA * LUMA_B,
            0,
            0,
            bA * LUMA_R,
            bA * LUMA_G,
            q + bA * LUMA_B,
            0,
            0,
            0,
            0,
            0,
            1,
            0};
}

ColorMatrix::Values ColorMatrix::concat(std::span<const double> current,
                                        std::span<const double> matrix) {
    requireLength(current);
    requireLength(matrix);
    Values result{};
    for (int r = 0; r < 4; ++r) {
        const int i = 5 * r;
        for (int c = 0; c < 5; ++c) {
            // The offset column takes the current offsets through the new factors and then adds
            // the new offset. Brightness 0.2 followed by inversion gives -51 + 255 = 204, the
            // reverse order 255 + 51 = 306, so order matters.
            result[i + c] = matrix[i] * current[c] + matrix[i + 1] * current[c + 5] +
                            matrix[i + 2] * current[c + 10] + matrix[i + 3] * current[c + 15] +
                            (c == 4 ? matrix[i + 4] : 0.0);
        }
    }
    return result;
}

void ColorMatrix::toShaderConstants(std::span<const double> matrix, std::span<double, LENGTH> out) {
    requireLength(matrix);
    int n = 0;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) out[n++] = matrix[5 * r + c];
    // Shader colours run from 0 to 1, so inversion's offset of 255 becomes 1.
    for (int r = 0; r < 4; ++r) out[n++] = matrix[5 * r + 4] / 255.0;
}

}  // namespace engine::filters
