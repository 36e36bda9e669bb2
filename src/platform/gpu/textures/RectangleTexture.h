#pragma once

#include "platform/gpu/textures/TextureBase.h"

namespace platform::gpu::textures {

// A texture of any size with one level. Made by GpuContext::createRectangleTexture.
class RectangleTexture : public TextureBase {
public:
    PLATFORM_CLASS_NAME("platform.gpu.textures::RectangleTexture")

    // Uploads the picture (premultiplied); it must have the texture's size (ArgumentError).
    void uploadFromBitmapData(const display::BitmapData* source) { uploadBitmap(source, 0); }
    // Uploads raw BGRA bytes (4 a pixel, top row first) from byteArrayOffset.
    void uploadFromByteArray(utils::ByteArray* data, uint32_t byteArrayOffset) {
        uploadBytes(data, byteArrayOffset, 0);
    }

private:
    friend class gpu::GpuContext;
    using TextureBase::TextureBase;
};

}  // namespace platform::gpu::textures
