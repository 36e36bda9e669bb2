#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/filters/ColorMatrix.h"
#include "engine/filters/FragmentFilter.h"
#include "platform/gpu/GpuProgram.h"

namespace engine::filters {

// One pass that multiplies every pixel's un-premultiplied colour by a 4 x 5 colour matrix
// (rows for red, green, blue and alpha: factors of the incoming red, green, blue and alpha and
// an offset in colour units of 0 ... 255) and premultiplies the result again. The adjustments
// concatenate a standard matrix onto the current one; reset() starts again.
class ColorMatrixFilter : public FragmentFilter {
public:
    static constexpr const char* PROGRAM_NAME = "CMF";
    // Un-premultiplies (alpha kept above 0 so that it never divides by 0), applies the 4 x 4 part
    // (fc0-fc3) and the offsets (fc4), and premultiplies by the new alpha.
    static constexpr const char* FRAGMENT_SHADER =
        "tex ft0, v0,  fs0 <2d, clamp, linear, mipnone>  \n"
        "max ft0, ft0, fc5                               \n"
        "div ft0.xyz, ft0.xyz, ft0.www                   \n"
        "m44 ft0, ft0, fc0                               \n"
        "add ft0, ft0, fc4                               \n"
        "mul ft0.xyz, ft0.xyz, ft0.www                   \n"
        "mov oc, ft0                                     \n";

    // Null is the identity. ArgumentError "Invalid matrix length: must be 20" otherwise when
    // the matrix does not hold 20 numbers.
    explicit ColorMatrixFilter(const std::vector<double>* matrix = nullptr);
    PLATFORM_CLASS_NAME("engine.filters::ColorMatrixFilter")

    void invert();
    // -1 grey, 0 unchanged, 1 stronger.
    void adjustSaturation(double sat);
    // -1 ... 1.
    void adjustContrast(double value);
    // -1 ... 1.
    void adjustBrightness(double value);
    // -1 ... 1, half a turn each way.
    void adjustHue(double value);
    // Towards the colour 0xRRGGBB by amount (0 ... 1).
    void tint(uint32_t color, double amount = 1.0);
    void reset();
    // Applies `matrix` after the current one; reads its first 20 numbers (ArgumentError when
    // it holds fewer, with nothing changed).
    void concat(std::span<const double> matrix);

    // The matrix as set and concatenated, 20 numbers.
    const std::vector<double>& matrix() const { return mUserMatrix; }
    void setMatrix(const std::vector<double>* value);

protected:
    void createPrograms() override;
    void activate(int32_t pass, platform::gpu::GpuContext& context,
                  textures::Texture& texture) override;

private:
    void updateShaderMatrix();

    platform::Ref<platform::gpu::GpuProgram> mShaderProgram;
    std::vector<double> mUserMatrix;
    ColorMatrix::Values mShaderMatrix{};
};

}  // namespace engine::filters
