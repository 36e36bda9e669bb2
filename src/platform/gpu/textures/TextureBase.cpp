#include "platform/gpu/textures/TextureBase.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>

#include "platform/Error.h"
#include "platform/display/BitmapData.h"
#include "platform/display/PremultipliedPixels.h"
#include "platform/gpu/ContextCore.h"
#include "platform/gpu/GpuContextTextureFormat.h"
#include "platform/gpu/textures/BlockDecoder.h"
#include "platform/gpu/textures/CtfFile.h"
#include "platform/utils/ByteArray.h"

namespace platform::gpu::textures {

namespace {
GLint internalFormat(const std::string& format) {
    return format == GpuContextTextureFormat::RGBA_HALF_FLOAT ? GL_RGBA16F : GL_RGBA8;
}
}  // namespace

TextureBase::TextureBase(std::shared_ptr<ContextCore> core, int32_t width, int32_t height,
                         std::string format, bool optimizeForRenderToTexture)
    : mCore(std::move(core)),
      mWidth(width),
      mHeight(height),
      mFormat(std::move(format)),
      mOptimizeForRenderToTexture(optimizeForRenderToTexture) {
    mCore->makeCurrent();
    glGenTextures(1, &mName);
    glActiveTexture(GL_TEXTURE0 + ContextCore::UPLOAD_UNIT);
    glBindTexture(GL_TEXTURE_2D, mName);
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat(mFormat), width, height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    mCore->check("createTexture");
    ++mCore->counts.textures;
}

TextureBase::~TextureBase() {
    dispose();
}

void TextureBase::dispose() {
    if (mDisposed) return;
    mDisposed = true;
    if (mCore->makeCurrent()) {
        glDeleteTextures(1, &mName);
        --mCore->counts.textures;
    }
}

void TextureBase::checkLive() const {
    if (mDisposed || !mCore->alive()) throw Error("The texture was disposed.");
}

int32_t TextureBase::levelWidth(uint32_t level) const {
    return std::max(1, mWidth >> level);
}
int32_t TextureBase::levelHeight(uint32_t level) const {
    return std::max(1, mHeight >> level);
}

void TextureBase::bindForUpload(uint32_t level) {
    mCore->makeCurrent();
    glActiveTexture(GL_TEXTURE0 + ContextCore::UPLOAD_UNIT);
    glBindTexture(GL_TEXTURE_2D, mName);
    // Levels below the uploaded one must exist for the texture to be complete.
    if (int32_t(level) >= mLevels) {
        for (uint32_t l = uint32_t(mLevels); l <= level; ++l) {
            glTexImage2D(GL_TEXTURE_2D, GLint(l), internalFormat(mFormat), levelWidth(l),
                         levelHeight(l), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        }
        mLevels = int32_t(level) + 1;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, GLint(level));
    }
}

void TextureBase::uploadBitmap(const display::BitmapData* source, uint32_t level) {
    if (!source) throw TypeError("Parameter source must be non-null.", 2007);
    checkLive();
    const int32_t w = levelWidth(level), h = levelHeight(level);
    if (source->width() != w || source->height() != h) {
        throw ArgumentError("The picture's size does not match the texture level.");
    }
    std::vector<uint8_t>& rgba = mCore->scratch;
    rgba.resize(size_t(w) * size_t(h) * 4);
    const std::span<const uint32_t> pixels = source->pixels();
    for (size_t i = 0; i < pixels.size(); ++i) {
        display::PremultipliedPixels::toRgba(pixels[i], &rgba[i * 4]);
    }
    bindForUpload(level);
    glTexSubImage2D(GL_TEXTURE_2D, GLint(level), 0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE,
                    rgba.data());
    mCore->check("uploadFromBitmapData");
}

void TextureBase::uploadBytes(utils::ByteArray* data, uint32_t offset, uint32_t level) {
    if (!data) throw TypeError("Parameter data must be non-null.", 2007);
    checkLive();
    const int32_t w = levelWidth(level), h = levelHeight(level);
    const size_t needed = size_t(w) * size_t(h) * 4;
    if (offset > data->length() || data->length() - offset < needed) {
        throw RangeError("The byte array is shorter than the texture level.");
    }
    bindForUpload(level);
    glTexSubImage2D(GL_TEXTURE_2D, GLint(level), 0, 0, w, h, GL_BGRA, GL_UNSIGNED_BYTE,
                    data->data() + offset);
    mCore->check("uploadFromByteArray");
}

void TextureBase::uploadCtf(const CtfFile& file) {
    checkLive();
    if (file.width() != mWidth || file.height() != mHeight) {
        throw ArgumentError("The CTF picture's size does not match the texture's.");
    }
    if (mFormat != file.format()) {
        throw ArgumentError("The CTF data's format does not match the texture's.");
    }
    const auto& levels = file.levels();
    mCore->makeCurrent();
    glActiveTexture(GL_TEXTURE0 + ContextCore::UPLOAD_UNIT);
    glBindTexture(GL_TEXTURE_2D, mName);
    for (uint32_t level = 0; level < levels.size(); ++level) {
        const int32_t w = levelWidth(level), h = levelHeight(level);
        const std::span<const uint8_t> data = levels[level];
        if (file.encoding() == CtfFile::Encoding::Bgra) {
            glTexImage2D(GL_TEXTURE_2D, GLint(level), GL_RGBA8, w, h, 0, GL_BGRA, GL_UNSIGNED_BYTE,
                         data.data());
        } else if (mCore->blockCompression) {
            const GLenum internal = file.encoding() == CtfFile::Encoding::Bc1
                                        ? GL_COMPRESSED_RGBA_S3TC_DXT1_EXT
                                        : GL_COMPRESSED_RGBA_S3TC_DXT5_EXT;
            glCompressedTexImage2D(GL_TEXTURE_2D, GLint(level), internal, w, h, 0,
                                   GLsizei(data.size()), data.data());
        } else {
            std::vector<uint8_t>& bgra = mCore->scratch;
            bgra.resize(size_t(w) * size_t(h) * 4);
            if (file.encoding() == CtfFile::Encoding::Bc1) {
                BlockDecoder::decodeBc1(data, w, h, bgra);
            } else {
                BlockDecoder::decodeBc3(data, w, h, bgra);
            }
            glTexImage2D(GL_TEXTURE_2D, GLint(level), GL_RGBA8, w, h, 0, GL_BGRA, GL_UNSIGNED_BYTE,
                         bgra.data());
        }
    }
    mLevels = int32_t(levels.size());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, GLint(levels.size() - 1));
    mCore->check("uploadCompressedTextureFromByteArray");
}

std::vector<uint32_t> TextureBase::readLevel(uint32_t level) const {
    checkLive();
    if (int32_t(level) >= mLevels) throw ArgumentError("The mip level is out of range.");
    std::vector<uint32_t> pixels(size_t(levelWidth(level)) * size_t(levelHeight(level)));
    mCore->makeCurrent();
    glActiveTexture(GL_TEXTURE0 + ContextCore::UPLOAD_UNIT);
    glBindTexture(GL_TEXTURE_2D, mName);
    glGetTexImage(GL_TEXTURE_2D, GLint(level), GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, pixels.data());
    return pixels;
}

}  // namespace platform::gpu::textures
