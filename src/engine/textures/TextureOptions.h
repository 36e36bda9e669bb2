#pragma once

#include <string>
#include <string_view>

#include "platform/Function.h"
#include "platform/Object.h"

namespace engine::textures {

// The options of Texture::fromData, kept by the asset manager for each texture it makes.
class TextureOptions : public platform::Object {
public:
    // Stores the values as given (a scale of -1 stays -1 here).
    explicit TextureOptions(double scale = 1.0, bool mipMapping = false,
                            std::string_view format = "bgra", bool repeat = false);
    PLATFORM_CLASS_NAME("engine.textures::TextureOptions")

    platform::Ref<TextureOptions> clone() const;

    double scale() const { return mScale; }
    // A value not above 0 stores the engine's content scale factor.
    void setScale(double value);
    const std::string& format() const { return mFormat; }
    void setFormat(std::string_view value) { mFormat = value; }
    bool mipMapping() const { return mMipMapping; }
    void setMipMapping(bool value) { mMipMapping = value; }
    bool optimizeForRenderToTexture() const { return mOptimizeForRenderToTexture; }
    void setOptimizeForRenderToTexture(bool value) { mOptimizeForRenderToTexture = value; }
    bool repeat() const { return mRepeat; }
    void setRepeat(bool value) { mRepeat = value; }
    // Called when an asynchronous upload is complete.
    const platform::Function& onReady() const { return mOnReady; }
    void setOnReady(platform::Function value) { mOnReady = std::move(value); }

private:
    double mScale;
    std::string mFormat;
    bool mMipMapping;
    bool mOptimizeForRenderToTexture = false;
    platform::Function mOnReady;
    bool mRepeat;
};

}  // namespace engine::textures
