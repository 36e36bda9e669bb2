/*
 * Keeps the settings for making a texture and copies them for each user.
 */
#include "engine/textures/TextureOptions.h"

#include "engine/core/Engine.h"

namespace engine::textures {

TextureOptions::TextureOptions(double scale, bool mipMapping, std::string_view format, bool repeat)
    : mScale(scale), mFormat(format), mMipMapping(mipMapping), mRepeat(repeat) {}

platform::Ref<TextureOptions> TextureOptions::clone() const {
    auto copy = platform::make<TextureOptions>(mScale, mMipMapping, mFormat, mRepeat);
    // The constructor takes only four of the fields, so the other two are copied here; a clone
    // loses any field left out.
    copy->mOptimizeForRenderToTexture = mOptimizeForRenderToTexture;
    copy->mOnReady = mOnReady;
    return copy;
}

void TextureOptions::setScale(double value) {
    mScale = value > 0 ? value : core::Engine::currentContentScaleFactor();
}

}  // namespace engine::textures
