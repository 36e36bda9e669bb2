#include "platform/gpu/textures/Texture.h"

#include "platform/Error.h"

namespace platform::gpu::textures {

void Texture::checkLevel(uint32_t miplevel) const {
    if (miplevel >= 31 || ((width() | height()) >> miplevel) == 0) {
        throw ArgumentError("The mip level is out of range.");
    }
}

void Texture::uploadFromBitmapData(const display::BitmapData* source, uint32_t miplevel) {
    checkLevel(miplevel);
    uploadBitmap(source, miplevel);
}

void Texture::uploadFromByteArray(utils::ByteArray* data, uint32_t byteArrayOffset,
                                  uint32_t miplevel) {
    checkLevel(miplevel);
    uploadBytes(data, byteArrayOffset, miplevel);
}

}  // namespace platform::gpu::textures
