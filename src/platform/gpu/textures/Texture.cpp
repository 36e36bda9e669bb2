/*
 * Checks the arguments of texture uploads and hands them to TextureBase, which does the GL work. A
 * compressed file is parsed in full before uploadCtf runs, so a malformed one leaves the texture
 * as it was.
 */
#include "platform/gpu/textures/Texture.h"

#include "platform/Error.h"
#include "platform/MainLoop.h"
#include "platform/events/Event.h"
#include "platform/gpu/textures/CtfFile.h"
#include "platform/utils/ByteArray.h"

namespace platform::gpu::textures {

void Texture::checkLevel(uint32_t miplevel) const {
    // A level exists while the longer side has a bit left after the shift: 256 x 64 has levels 0
    // to 8. The test against 31 comes first to keep the shift in range.
    if (miplevel >= 31 || ((width() | height()) >> miplevel) == 0 ||
        (takesTopRows() && miplevel > 0)) {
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

void Texture::uploadCompressedTextureFromByteArray(utils::ByteArray* data, uint32_t byteArrayOffset,
                                                   bool async) {
    if (!data) throw TypeError("Parameter data must be non-null.", 2007);
    if (byteArrayOffset > data->length()) throw RangeError("The offset is past the data.");
    uploadCtf(CtfFile(data->bytes().subspan(byteArrayOffset)));
    if (async) {
        Ref<Texture> self(this);
        MainLoop::current().post([self] {
            // The texture may be disposed between the post and this turn of the loop, so the test
            // belongs here.
            if (!self->disposed()) self->dispatchEventType(events::Event::TEXTURE_READY);
        });
    }
}

}  // namespace platform::gpu::textures
