#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/filters/BlurPass.h"
#include "engine/filters/FragmentFilter.h"
#include "platform/gpu/GpuProgram.h"

namespace engine::filters {

// A separable Gaussian blur: the horizontal passes first, then the vertical ones, each along
// one axis with at most MAX_SIGMA pixels of spread. With a uniform colour the last pass paints
// the blurred shape in one colour and alpha, which drawn below the object with an offset makes
// a drop shadow or a glow.
class BlurFilter : public FragmentFilter {
public:
    static constexpr const char* NORMAL_PROGRAM_NAME = "BF_n";
    static constexpr const char* TINTED_PROGRAM_NAME = "BF_t";
    static constexpr double MAX_SIGMA = BlurPass::MAX_SIGMA;

    // Shared by both programs: the texel and, with vc4 = (inner x, inner y, outer x, outer y),
    // the outer and inner sample on each side.
    static constexpr const char* VERTEX_SHADER =
        "m44 op, va0, vc0       \n"
        "mov v0, va1            \n"
        "sub v1, va1, vc4.zwxx  \n"
        "sub v2, va1, vc4.xyxx  \n"
        "add v3, va1, vc4.xyxx  \n"
        "add v4, va1, vc4.zwxx  \n";
    // The weighted sum of the five samples (fc0: centre, inner and outer weight); tinted, the
    // colour becomes the uniform colour (fc1) times the blurred alpha, all of it times the
    // uniform alpha: still premultiplied.
    static const std::string& fragmentShader(bool tinted);

    // Amounts of blur: 1 is one full pass on that axis. A blur of 0 on both axes becomes
    // 0.001 on x, so that there is always a pass; a negative or NaN amount counts as 0.
    explicit BlurFilter(double blurX = 1, double blurY = 1, double resolution = 1);
    PLATFORM_CLASS_NAME("engine.filters::BlurFilter")

    // Below the object, offset by distance along angle (radians), in one colour.
    static platform::Ref<BlurFilter> createDropShadow(double distance = 4.0, double angle = 0.785,
                                                      uint32_t color = 0, double alpha = 0.5,
                                                      double blur = 1.0, double resolution = 0.5);
    // Below the object, in one colour, without offset.
    static platform::Ref<BlurFilter> createGlow(uint32_t color = 0xFFFF00, double alpha = 1.0,
                                                double blur = 1.0, double resolution = 0.5);

    // The last pass paints everything in the colour 0xRRGGBB times the blurred alpha, times
    // alpha.
    void setUniformColor(bool enable, uint32_t color = 0, double alpha = 1.0);

    double blurX() const { return mBlurX; }
    void setBlurX(double value);
    double blurY() const { return mBlurY; }
    void setBlurY(double value);

protected:
    void createPrograms() override;
    void activate(int32_t pass, platform::gpu::GpuContext& context,
                  textures::Texture& texture) override;

private:
    platform::Ref<platform::gpu::GpuProgram> createProgram(bool tinted);
    void updateParameters(int32_t pass, int32_t textureWidth, int32_t textureHeight);
    void updateMarginsAndPasses();

    platform::Ref<platform::gpu::GpuProgram> mNormalProgram;
    platform::Ref<platform::gpu::GpuProgram> mTintedProgram;
    std::array<double, 4> mOffsets = {0, 0, 0, 0};
    std::array<double, 4> mWeights = {0, 0, 0, 0};
    std::array<double, 4> mColor = {1, 1, 1, 1};
    double mBlurX = 1;
    double mBlurY = 1;
    bool mUniformColor = false;
};

}  // namespace engine::filters
