/*
 * Blurs a texture in several one-axis passes and, on request, paints the last one in a single
 * colour. The constructor and the blur setters clamp the amounts, then derive the pass count and
 * margins from them. When a pass is activated, its weights and offsets come from BlurPass, go
 * through member arrays that the next pass overwrites, and are uploaded before one of two programs
 * is chosen. The pass count must match the way BlurPass::forPass divides passes between the axes.
 */
#include "engine/filters/BlurFilter.h"

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/filters/FragmentFilterMode.h"
#include "engine/textures/Texture.h"
#include "platform/gpu/GpuContext.h"
#include "platform/gpu/GpuProgram.h"

namespace engine::filters {

namespace {

// Stops with the fifth weighted sample still in ft4, so whichever ending is appended has to add it
// to the sum in ft5.
constexpr const char* FRAGMENT_SHADER_COMMON =
    "tex ft0,  v0, fs0 <2d, clamp, linear, mipnone>  \n"
    "mul ft5, ft0, fc0.xxxx                          \n"
    "tex ft1,  v1, fs0 <2d, clamp, linear, mipnone>  \n"
    "mul ft1, ft1, fc0.zzzz                          \n"
    "add ft5, ft5, ft1                               \n"
    "tex ft2,  v2, fs0 <2d, clamp, linear, mipnone>  \n"
    "mul ft2, ft2, fc0.yyyy                          \n"
    "add ft5, ft5, ft2                               \n"
    "tex ft3,  v3, fs0 <2d, clamp, linear, mipnone>  \n"
    "mul ft3, ft3, fc0.yyyy                          \n"
    "add ft5, ft5, ft3                               \n"
    "tex ft4,  v4, fs0 <2d, clamp, linear, mipnone>  \n"
    "mul ft4, ft4, fc0.zzzz                          \n";

constexpr const char* NORMAL_FRAGMENT_END = "add  oc, ft5, ft4                               \n";

// Discards the blurred RGB and rebuilds it from alpha. With a blurred alpha of 0.5, a uniform red
// of 1 and a uniform alpha of 0.5, red and alpha both come out as 0.25.
constexpr const char* TINTED_FRAGMENT_END =
    "add ft5, ft5, ft4                               \n"
    "mul ft5.xyz, fc1.xyz, ft5.www                   \n"
    "mul oc, ft5, fc1.wwww                           \n";

// A blur has no negative amount.
double blurAmount(double value) {
    // NaN fails the comparison and becomes 0 too, which keeps it out of the ceil and integer cast
    // that give the pass count.
    return value > 0 ? value : 0.0;
}

}  // namespace

const std::string& BlurFilter::fragmentShader(bool tinted) {
    static const std::string normal = std::string(FRAGMENT_SHADER_COMMON) + NORMAL_FRAGMENT_END;
    static const std::string tintedShader =
        std::string(FRAGMENT_SHADER_COMMON) + TINTED_FRAGMENT_END;
    return tinted ? tintedShader : normal;
}

BlurFilter::BlurFilter(double blurX, double blurY, double resolution)
    : FragmentFilter(1, resolution), mBlurX(blurAmount(blurX)), mBlurY(blurAmount(blurY)) {
    // Inside the constructor this virtual call runs BlurFilter's own version.
    createPrograms();
    updateMarginsAndPasses();
}

platform::Ref<BlurFilter> BlurFilter::createDropShadow(double distance, double angle,
                                                       uint32_t color, double alpha, double blur,
                                                       double resolution) {
    auto dropShadow = platform::make<BlurFilter>(blur, blur, resolution);
    // With the default distance 4 and angle 0.785 both offsets are about 2.83.
    dropShadow->setOffsetX(std::cos(angle) * distance);
    dropShadow->setOffsetY(std::sin(angle) * distance);
    dropShadow->setMode(FragmentFilterMode::BELOW);
    dropShadow->setUniformColor(true, color, alpha);
    return dropShadow;
}

platform::Ref<BlurFilter> BlurFilter::createGlow(uint32_t color, double alpha, double blur,
                                                 double resolution) {
    auto glow = platform::make<BlurFilter>(blur, blur, resolution);
    glow->setMode(FragmentFilterMode::BELOW);
    glow->setUniformColor(true, color, alpha);
    return glow;
}

void BlurFilter::createPrograms() {
    mNormalProgram = createProgram(false);
    mTintedProgram = createProgram(true);
}

platform::Ref<platform::gpu::GpuProgram> BlurFilter::createProgram(bool tinted) {
    const char* name = tinted ? TINTED_PROGRAM_NAME : NORMAL_PROGRAM_NAME;
    core::Engine* engine = core::Engine::current();
    // Filters share the programs by name; the source is registered only when the current engine
    // has none yet. An engine must therefore be current when a filter is constructed.
    if (platform::gpu::GpuProgram* program = engine->getProgram(name)) return program;
    return engine->registerProgramFromSource(name, VERTEX_SHADER, fragmentShader(tinted));
}

void BlurFilter::activate(int32_t pass, platform::gpu::GpuContext& context,
                          textures::Texture& texture) {
    // Has to precede the uploads, since it fills mOffsets and mWeights for this pass.
    updateParameters(pass, static_cast<int32_t>(texture.nativeWidth()),
                     static_cast<int32_t>(texture.nativeHeight()));
    context.setProgramConstantsFromVector("vertex", 4, mOffsets);
    context.setProgramConstantsFromVector("fragment", 0, mWeights);
    // Tinting in earlier passes as well would apply the uniform alpha repeatedly: 0.5 over two
    // passes would leave 0.25.
    if (mUniformColor && pass == numPasses() - 1) {
        context.setProgramConstantsFromVector("fragment", 1, mColor);
        context.setProgram(mTintedProgram.get());
    } else {
        context.setProgram(mNormalProgram.get());
    }
}

void BlurFilter::updateParameters(int32_t pass, int32_t textureWidth, int32_t textureHeight) {
    BlurPass::forPass(pass, mBlurX, mBlurY)
        .constants(textureWidth, textureHeight, mWeights, mOffsets);
}

void BlurFilter::updateMarginsAndPasses() {
    if (mBlurX == 0 && mBlurY == 0) mBlurX = 0.001;
    // A started unit of blur costs a whole pass: blurX 1.5 and blurY 1 give 2 + 1 = 3 passes. The
    // x margin is then 3 + 2 = 5 at resolution 1, or 10 at resolution 0.5.
    setNumPasses(static_cast<int32_t>(std::ceil(mBlurX) + std::ceil(mBlurY)));
    setMarginX((3 + std::ceil(mBlurX)) / resolution());
    setMarginY((3 + std::ceil(mBlurY)) / resolution());
}

void BlurFilter::setUniformColor(bool enable, uint32_t color, double alpha) {
    // 0xFF8000 becomes (1, 0.502, 0). The colour is stored even when enable is false, so switching
    // the tint off with the default arguments replaces the previous colour.
    mColor = {((color >> 16) & 0xFF) / 255.0, ((color >> 8) & 0xFF) / 255.0, (color & 0xFF) / 255.0,
              alpha};
    mUniformColor = enable;
}

void BlurFilter::setBlurX(double value) {
    mBlurX = blurAmount(value);
    updateMarginsAndPasses();
}

void BlurFilter::setBlurY(double value) {
    mBlurY = blurAmount(value);
    updateMarginsAndPasses();
}

}  // namespace engine::filters
