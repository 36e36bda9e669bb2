#pragma once

#include "platform/gpu/textures/TextureBase.h"

namespace platform::gpu::textures {

// A texture whose sides are powers of two, with mip levels. Made by GpuContext::createTexture;
// one that takes the top rows of taller files (GpuContext::createTopRowsTexture) has one level
// and any height.
class Texture : public TextureBase {
public:
    PLATFORM_CLASS_NAME("platform.gpu.textures::Texture")

    // The storage will hold `count` mip levels (at most the full chain of the size). Called
    // before the first upload of a mip-mapped picture, it lets the driver make the storage once.
    void reserveLevels(uint32_t count) { reserve(count); }

    // Uploads the picture (premultiplied) as level miplevel, whose size it must have:
    // width >> miplevel by height >> miplevel, each at least 1. ArgumentError otherwise.
    void uploadFromBitmapData(const display::BitmapData* source, uint32_t miplevel = 0);
    // Uploads raw BGRA bytes (4 a pixel, top row first) from byteArrayOffset.
    void uploadFromByteArray(utils::ByteArray* data, uint32_t byteArrayOffset,
                             uint32_t miplevel = 0);

    // Uploads a compressed texture file (docs/ctf.md) read from byteArrayOffset on: every level
    // it holds, block-compressed data as it is where the driver takes it and decoded otherwise.
    // The whole file is checked first (Error "Invalid CTF data: ..."); its size and format
    // must be the texture's (ArgumentError), or, for a texture that takes top rows, a one-level
    // file of its width may be taller (its top rows are uploaded). With async, "textureReady"
    // follows on a later turn of the main loop.
    void uploadCompressedTextureFromByteArray(utils::ByteArray* data, uint32_t byteArrayOffset,
                                              bool async = false);

private:
    friend class gpu::GpuContext;
    using TextureBase::TextureBase;
    void checkLevel(uint32_t miplevel) const;
};

}  // namespace platform::gpu::textures
