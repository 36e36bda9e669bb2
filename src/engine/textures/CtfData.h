#pragma once

#include <cstdint>
#include <string>

#include "platform/Object.h"

namespace platform::utils {
class ByteArray;
}

namespace engine::textures {

// The header of a compressed texture file: format, size in pixels and number of textures (mip
// levels). The texture data behind it goes to the GPU texture's upload whole.
class CtfData : public platform::Object {
public:
    // ArgumentError "Invalid CTF data" without the signature; Error "Invalid CTF format" for a
    // format byte above 5; EOFError when the file ends inside the header.
    explicit CtfData(platform::utils::ByteArray* data);
    PLATFORM_CLASS_NAME("engine.textures::CtfData")

    // More than 2 bytes, the first three spelling "CTF".
    static bool isCtfData(const platform::utils::ByteArray* data);

    // "bgra", "compressed" or "compressedAlpha".
    const std::string& format() const { return mFormat; }
    int32_t width() const { return mWidth; }
    int32_t height() const { return mHeight; }
    int32_t numTextures() const { return mNumTextures; }
    // The whole file, unchanged.
    platform::utils::ByteArray* data() const { return mData.get(); }

private:
    std::string mFormat;
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    int32_t mNumTextures = 0;
    platform::Ref<platform::utils::ByteArray> mData;
};

}  // namespace engine::textures
