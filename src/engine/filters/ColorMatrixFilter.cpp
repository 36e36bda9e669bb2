/*
 * Recolours an object through a colour matrix held in two forms: mUserMatrix, which adjustments
 * build on, and mShaderMatrix, the layout sent to the GPU. Adjustments multiply onto the current
 * matrix and accumulate in call order until reset or setMatrix replaces it. Both routes end in
 * updateShaderMatrix, so activate only has to upload; new code that changes mUserMatrix must do
 * the same.
 */
#include "engine/filters/ColorMatrixFilter.h"

#include <array>

#include "engine/core/Engine.h"
#include "platform/Error.h"
#include "platform/gpu/GpuContext.h"
#include "platform/gpu/GpuProgram.h"

namespace engine::filters {

namespace {

constexpr std::array<double, 4> MIN_COLOR = {0, 0, 0, 0.0001};

}  // namespace

ColorMatrixFilter::ColorMatrixFilter(const std::vector<double>* matrix) {
    createPrograms();
    mUserMatrix.reserve(ColorMatrix::LENGTH);
    // A null matrix starts the filter as the identity; a wrong length makes the constructor throw.
    setMatrix(matrix);
}

void ColorMatrixFilter::createPrograms() {
    core::Engine* engine = core::Engine::current();
    if (platform::gpu::GpuProgram* program = engine->getProgram(PROGRAM_NAME)) {
        mShaderProgram = program;
    } else {
        mShaderProgram =
            engine->registerProgramFromSource(PROGRAM_NAME, STD_VERTEX_SHADER, FRAGMENT_SHADER);
    }
}

void ColorMatrixFilter::activate(int32_t pass, platform::gpu::GpuContext& context,
                                 textures::Texture& texture) {
    context.setProgramConstantsFromVector("fragment", 0, mShaderMatrix);
    // The matrix fills registers 0 to 4, four numbers each, so this constant goes in 5.
    context.setProgramConstantsFromVector("fragment", 5, MIN_COLOR);
    context.setProgram(mShaderProgram.get());
}

void ColorMatrixFilter::invert() {
    concat(ColorMatrix::inversion());
}

void ColorMatrixFilter::adjustSaturation(double sat) {
    concat(ColorMatrix::saturation(sat));
}

void ColorMatrixFilter::adjustContrast(double value) {
    concat(ColorMatrix::contrast(value));
}

void ColorMatrixFilter::adjustBrightness(double value) {
    concat(ColorMatrix::brightness(value));
}

void ColorMatrixFilter::adjustHue(double value) {
    concat(ColorMatrix::hue(value));
}

void ColorMatrixFilter::tint(uint32_t color, double amount) {
    concat(ColorMatrix::tint(color, amount));
}

void ColorMatrixFilter::reset() {
    setMatrix(nullptr);
}

void ColorMatrixFilter::concat(std::span<const double> matrix) {
    // The existing matrix goes first, so the new adjustment acts on already adjusted colours. Two
    // calls to invert therefore cancel out: the offset is -255 + 255 = 0.
    const ColorMatrix::Values result = ColorMatrix::concat(mUserMatrix, matrix);
    mUserMatrix.assign(result.begin(), result.end());
    updateShaderMatrix();
}

void ColorMatrixFilter::setMatrix(const std::vector<double>* value) {
    // Checked before anything is assigned, so a rejected matrix leaves the old one in effect.
    // Exactly 20 numbers are required here, whereas ColorMatrix accepts longer input.
    if (value && value->size() != ColorMatrix::LENGTH)
        throw platform::ArgumentError("Invalid matrix length: must be 20");
    if (value)
        mUserMatrix.assign(value->begin(), value->end());
    else
        mUserMatrix.assign(ColorMatrix::IDENTITY.begin(), ColorMatrix::IDENTITY.end());
    updateShaderMatrix();
}

void ColorMatrixFilter::updateShaderMatrix() {
    ColorMatrix::toShaderConstants(mUserMatrix, mShaderMatrix);
}

}  // namespace engine::filters
