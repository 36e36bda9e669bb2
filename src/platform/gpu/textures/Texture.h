#pragma once

#include "platform/gpu/textures/TextureBase.h"

namespace platform::gpu::textures {

// A texture whose sides are powers of two, with mip levels. Made by GpuContext::createTexture.
class Texture : public TextureBase {
public:
    PLATFORM_CLASS_NAME("platform.gpu.textures::Texture")

    // Uploads the picture (premultiplied) as level miplevel, whose size it must have:
    // width >> miplevel by height >> miplevel, each at least 1. ArgumentError otherwise.
    void uploadFromBitmapData(const display::BitmapData* source, uint32_t miplevel = 0);
    // Uploads raw BGRA bytes (4 a pixel, top row first) from byteArrayOffset.
    void uploadFromByteArray(utils::ByteArray* data, uint32_t byteArrayOffset,
                             uint32_t miplevel = 0);

private:
    friend class gpu::GpuContext;
    using TextureBase::TextureBase;
    void checkLevel(uint32_t miplevel) const;
};

}  // namespace platform::gpu::textures
