/*
 * Owns one GL texture name and moves pictures into and out of it. Storage is made late: reserve
 * may only note a level count, and the first upload or storageName call allocates, with
 * mStorageFormat at 0 until then. A change of format or a larger level count makes new storage
 * under a new name, so mName is not stable across uploads. Uploads of level 0 also refresh the
 * opacity mask, the content version and, when sKeepPictures is set, a copy in main memory that
 * keptTexel and keptTexels read without GL. GL work needs the core's context current and goes
 * through its upload unit.
 */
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

// Levels of the full mip chain of a size: down to 1 x 1.
int32_t fullChain(int32_t width, int32_t height) {
    // The longer side decides, as its highest bit survives in the OR: 256 x 64 gives 320, which is
    // 1 after 8 shifts and 0 after 9, hence 9 levels.
    int32_t levels = 1;
    while (levels < 31 && ((width | height) >> levels) != 0) ++levels;
    return levels;
}

bool blockCompressed(GLenum internal) {
    return internal == GL_COMPRESSED_RGBA_S3TC_DXT1_EXT ||
           internal == GL_COMPRESSED_RGBA_S3TC_DXT5_EXT;
}

}  // namespace

TextureBase::TextureBase(std::shared_ptr<ContextCore> core, int32_t width, int32_t height,
                         std::string format, bool optimizeForRenderToTexture, bool topRows)
    : mCore(std::move(core)),
      mWidth(width),
      mHeight(height),
      mFormat(std::move(format)),
      mOptimizeForRenderToTexture(optimizeForRenderToTexture),
      mTopRows(topRows) {
    // The name must be generated in the core's context, so that one is made current first. No
    // storage is made here, only the name.
    mCore->makeCurrent();
    glGenTextures(1, &mName);
    mCore->check("createTexture");
    ++mCore->counts.textures;
}

TextureBase::~TextureBase() {
    dispose();
}

void TextureBase::dispose() {
    // The destructor calls dispose again after an explicit call; the flag keeps the name from
    // being deleted and the count from being lowered twice.
    if (mDisposed) return;
    mDisposed = true;
    forgetKeptPicture();
    // Without a current context there is nothing to delete the name from, so the name and the
    // count are then left alone. The main-memory copy above is released in either case.
    if (mCore->makeCurrent()) {
        glDeleteTextures(1, &mName);
        --mCore->counts.textures;
    }
}

void TextureBase::checkLive() const {
    // A dead core counts like a disposed texture, since the name means nothing without its
    // context.
    if (mDisposed || !mCore->alive()) throw Error("The texture was disposed.");
}

int32_t TextureBase::levelWidth(uint32_t level) const {
    // The shorter side reaches 1 before the longer one and stays there: 256 x 64 at level 7 is 2 x
    // 1. `level` must be below 32 for the shift to be defined.
    return std::max(1, mWidth >> level);
}
int32_t TextureBase::levelHeight(uint32_t level) const {
    return std::max(1, mHeight >> level);
}

uint32_t TextureBase::uncompressedFormat() const {
    // Half floats are the one format that needs its own storage here; the block-compressed formats
    // too fall back to 8 bits a channel when they get plain pixels.
    return mFormat == GpuContextTextureFormat::RGBA_HALF_FLOAT ? GL_RGBA16F : GL_RGBA8;
}

void TextureBase::makeStorage(int32_t levels, uint32_t internal) {
    // The texture stays bound on the upload unit after the return; ensureStorage relies on that
    // when it writes the kept levels back.
    glActiveTexture(GL_TEXTURE0 + ContextCore::UPLOAD_UNIT);
    glBindTexture(GL_TEXTURE_2D, mName);
    if (internal == GL_RGBA8 && mCore->bgraStorage) {
        // Eight bits a channel are stored in the order blue, green, red, alpha: an unsized
        // format with a BGRA hint leaves the driver free to keep that order, and the software
        // rasteriser fills pixels from such a picture into such a target by its own fast
        // paths (a rectangle copied or mixed row by row), several times as fast as by its
        // general one. Immutable storage takes no such hint.
        for (int32_t l = 0; l < levels; ++l) {
            glTexImage2D(GL_TEXTURE_2D, l, GL_RGBA, levelWidth(uint32_t(l)),
                         levelHeight(uint32_t(l)), 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
        }
    } else if (mCore->textureStorage) {
        // One call makes all levels, and the result is immutable: later uploads may replace texels
        // but not the size, the format or the level count.
        glTexStorage2D(GL_TEXTURE_2D, levels, internal, mWidth, mHeight);
    } else {
        for (int32_t l = 0; l < levels; ++l) {
            const int32_t w = levelWidth(uint32_t(l)), h = levelHeight(uint32_t(l));
            if (blockCompressed(internal)) {
                const size_t blockBytes = internal == GL_COMPRESSED_RGBA_S3TC_DXT1_EXT ? 8 : 16;
                // GL checks this byte count against the size even though no data is passed. A 2 x
                // 2 level is one whole block, so 8 or 16 bytes.
                const size_t bytes = size_t((w + 3) / 4) * size_t((h + 3) / 4) * blockBytes;
                glCompressedTexImage2D(GL_TEXTURE_2D, l, internal, w, h, 0, GLsizei(bytes),
                                       nullptr);
            } else {
                // With a null pointer the format and type describe no data, but they must still be
                // a pair GL accepts.
                glTexImage2D(GL_TEXTURE_2D, l, GLint(internal), w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                             nullptr);
            }
        }
    }
    // GL's default maximum level is 1000, so a mutable texture with a shorter chain than its size
    // allows would be incomplete when sampled with a mipmap filter. The limit makes the levels
    // present the whole chain.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels - 1);
    mLevels = levels;
    mStorageFormat = internal;
}

void TextureBase::ensureStorage(int32_t levels, uint32_t internal, bool keepContent) {
    // Storage with more levels than asked for is kept as it is; this method never shrinks a
    // texture.
    if (mStorageFormat == internal && levels <= mLevels) return;
    if (mStorageFormat == 0) {
        // mLevels may already hold a larger count noted by reserve, and taking the larger of the
        // two lets later level uploads find their storage ready.
        makeStorage(std::max(levels, mLevels), internal);
        return;
    }
    // The storage is made anew under a new name: an immutable one can neither grow nor change
    // its format. What the old one held is read back first (compressed levels decompressed).
    const bool halfFloat = mStorageFormat == GL_RGBA16F;
    const int32_t kept = keepContent ? mLevels : 0;
    // Half-float texels are read back as four 32-bit floats, 16 bytes, so no precision is lost on
    // the way; the other formats are read as 4 bytes.
    const size_t pixelBytes = halfFloat ? 16 : 4;
    std::vector<std::vector<uint8_t>> content(static_cast<size_t>(kept));
    glActiveTexture(GL_TEXTURE0 + ContextCore::UPLOAD_UNIT);
    glBindTexture(GL_TEXTURE_2D, mName);
    for (int32_t l = 0; l < kept; ++l) {
        std::vector<uint8_t>& level = content[size_t(l)];
        const size_t pixels = size_t(levelWidth(uint32_t(l))) * size_t(levelHeight(uint32_t(l)));
        level.resize(pixels * pixelBytes);
        if (mStorageFormat == GL_R8) {
            // Read unswizzled: the alpha of white texels.
            glGetTexImage(GL_TEXTURE_2D, l, GL_RED, GL_UNSIGNED_BYTE, level.data());
            // One byte a texel grows to four in the same buffer, so the walk goes from the last
            // texel to the first. Going forwards, texel 0 would fill bytes 0 to 3 and destroy the
            // alphas of texels 1 to 3 before they were read.
            for (size_t i = pixels; i-- > 0;) {
                // Copied out first because texel 0 writes over its own source byte.
                const uint8_t a = level[i];
                level[i * 4] = level[i * 4 + 1] = level[i * 4 + 2] = 255;
                level[i * 4 + 3] = a;
            }
            continue;
        }
        glGetTexImage(GL_TEXTURE_2D, l, halfFloat ? GL_RGBA : GL_BGRA,
                      halfFloat ? GL_FLOAT : GL_UNSIGNED_BYTE, level.data());
    }
    // The old name is deleted only at the end, so the new one is certain to differ from it.
    const GLuint old = mName;
    glGenTextures(1, &mName);
    makeStorage(std::max(levels, mLevels), internal);
    for (int32_t l = 0; l < kept; ++l) {
        // These calls write to the new texture, which makeStorage left bound.
        glTexSubImage2D(GL_TEXTURE_2D, l, 0, 0, levelWidth(uint32_t(l)), levelHeight(uint32_t(l)),
                        halfFloat ? GL_RGBA : GL_BGRA, halfFloat ? GL_FLOAT : GL_UNSIGNED_BYTE,
                        content[size_t(l)].data());
    }
    glDeleteTextures(1, &old);
}

size_t TextureBase::storageBytes() const {
    size_t bytes = 0;
    // Texture memory is computed from format and size rather than asked of the driver, and is 0
    // before storage exists. A 4 x 4 level takes 8 bytes in DXT1, 16 in DXT5 and in GL_R8, 32 in
    // the 16-bit formats, 64 in RGBA8 and 128 in half floats.
    for (int32_t l = 0; allocated() && l < mLevels; ++l) {
        const size_t w = size_t(levelWidth(uint32_t(l))), h = size_t(levelHeight(uint32_t(l)));
        const size_t blocks = ((w + 3) / 4) * ((h + 3) / 4);
        switch (mStorageFormat) {
            case GL_COMPRESSED_RGBA_S3TC_DXT1_EXT:
                bytes += blocks * 8;
                break;
            case GL_COMPRESSED_RGBA_S3TC_DXT5_EXT:
                bytes += blocks * 16;
                break;
            case GL_R8:
                bytes += w * h;
                break;
            case GL_RGBA4:
            case GL_RGB5_A1:
                bytes += w * h * 2;
                break;
            case GL_RGBA16F:
                bytes += w * h * 8;
                break;
            default:
                bytes += w * h * 4;
        }
    }
    return bytes;
}

void TextureBase::reserve(uint32_t count) {
    checkLive();
    // Capping at 31 before the cast keeps a huge count from turning negative. A count of 0 becomes
    // 1, and a texture that takes top rows has one level whatever is asked.
    const int32_t levels =
        std::clamp(int32_t(std::min(count, 31u)), 1, mTopRows ? 1 : fullChain(mWidth, mHeight));
    if (!allocated()) {
        // Nothing is allocated yet because the format is only known at the first upload;
        // makeStorage gets this count then.
        mLevels = std::max(mLevels, levels);
        return;
    }
    mCore->makeCurrent();
    ensureStorage(levels, mStorageFormat, true);
    mCore->check("reserve");
}

uint32_t TextureBase::storageName() {
    // A texture that is used before any upload, as a render target for instance, gets its storage
    // here. For a disposed texture, or when the context can't be made current, the name comes back
    // unchanged.
    if (!allocated() && !mDisposed && mCore->makeCurrent()) {
        ensureStorage(mLevels, uncompressedFormat(), false);
        mCore->check("createTexture");
    }
    return mName;
}

void TextureBase::bindForUpload(uint32_t level) {
    mCore->makeCurrent();
    // Levels below the uploaded one must exist for the texture to be complete.
    const uint32_t internal = mStorageFormat == GL_RGBA8 || mStorageFormat == GL_RGBA16F
                                  ? mStorageFormat
                                  : uncompressedFormat();
    // Storage in a compressed, 16-bit or one-channel format can't take plain pixels at full depth,
    // so it is remade in the uncompressed format with its content carried over. If the levels grow
    // or the format changes, mName changes here, which is why the bind comes after it.
    ensureStorage(int32_t(level) + 1, internal, true);
    glActiveTexture(GL_TEXTURE0 + ContextCore::UPLOAD_UNIT);
    glBindTexture(GL_TEXTURE_2D, mName);
}

void TextureBase::uploadBitmap(const display::BitmapData* source, uint32_t level) {
    if (!source) throw TypeError("Parameter source must be non-null.", 2007);
    checkLive();
    const int32_t w = levelWidth(level), h = levelHeight(level);
    // The size must match exactly: the loop below writes one texel per source pixel into a buffer
    // made for the level's size.
    if (source->width() != w || source->height() != h) {
        throw ArgumentError("The picture's size does not match the texture level.");
    }
    // The buffer belongs to the core and is reused between uploads, so its content holds only
    // until the next use; trimScratch is called once GL has taken the bytes.
    std::vector<uint8_t>& bgra = mCore->scratch;
    bgra.resize(size_t(w) * size_t(h) * 4);
    const std::span<const uint32_t> pixels = source->pixels();
    for (size_t i = 0; i < pixels.size(); ++i) {
        display::PremultipliedPixels::toBgra(pixels[i], &bgra[i * 4]);
    }
    if (level == 0) {
        // A picture without transparency needs no scan of its alphas: all its tiles are opaque by
        // definition.
        if (source->transparent()) {
            mOpacity.fromPixels(bgra, w, h, 3);
        } else {
            mOpacity.allOpaque(w, h);
        }
        // Only level 0 moves the version and the mask, as both describe the picture at full size.
        ++mContentVersion;
    }
    if (level == 0 && sKeepPictures) {
        mKept = Kept::Bgra;
        // Copied before the upload, because the scratch buffer isn't the texture's own.
        mKeptBytes.assign(bgra.begin(), bgra.end());
    }
    bindForUpload(level);
    glTexSubImage2D(GL_TEXTURE_2D, GLint(level), 0, 0, w, h, GL_BGRA, GL_UNSIGNED_BYTE,
                    bgra.data());
    mCore->trimScratch();
    mCore->check("uploadFromBitmapData");
}

void TextureBase::uploadBytes(utils::ByteArray* data, uint32_t offset, uint32_t level) {
    if (!data) throw TypeError("Parameter data must be non-null.", 2007);
    checkLive();
    const int32_t w = levelWidth(level), h = levelHeight(level);
    const size_t needed = size_t(w) * size_t(h) * 4;
    // Testing the offset first keeps the subtraction from wrapping, and subtracting avoids the
    // overflow that offset + needed could bring.
    if (offset > data->length() || data->length() - offset < needed) {
        throw RangeError("The byte array is shorter than the texture level.");
    }
    if (level == 0) {
        mOpacity.fromPixels(std::span<const uint8_t>(data->data() + offset, needed), w, h, 3);
        ++mContentVersion;
    }
    if (level == 0 && sKeepPictures) {
        mKept = Kept::Bgra;
        mKeptBytes.assign(data->data() + offset, data->data() + offset + needed);
    }
    bindForUpload(level);
    // The bytes are already in BGRA order, so they go to GL straight from the byte array without
    // the scratch buffer.
    glTexSubImage2D(GL_TEXTURE_2D, GLint(level), 0, 0, w, h, GL_BGRA, GL_UNSIGNED_BYTE,
                    data->data() + offset);
    mCore->check("uploadFromByteArray");
}

void TextureBase::uploadCtf(const CtfFile& file) {
    checkLive();
    // A taller file is taken only if it has a single level: the smaller levels of a taller picture
    // would not be levels of this texture's size.
    const bool topRows =
        mTopRows && file.levels().size() == 1 && file.width() == mWidth && file.height() > mHeight;
    // Size and format are both checked before any state changes, so a refused file leaves mask,
    // copy and storage as they were.
    if (!topRows && (file.width() != mWidth || file.height() != mHeight)) {
        throw ArgumentError("The CTF picture's size does not match the texture's.");
    }
    if (mFormat != file.format()) {
        throw ArgumentError("The CTF data's format does not match the texture's.");
    }
    // The file's rows and block rows run top first: its top rows are where its level begins.
    // From here on every path reads the level as one of the texture's size.
    std::vector<std::span<const uint8_t>> cut;
    // An 8 x 6 texture with an 8 x 16 BC1 file keeps 2 x 2 blocks, the first 32 of the file's 64
    // bytes. Height 6 needs two block rows, and the lower one is cut to its upper half by the
    // texture's size.
    if (topRows)
        cut = {file.levels()[0].first(CtfFile::levelSize(file.encoding(), mWidth, mHeight))};
    const auto& levels = topRows ? cut : file.levels();
    if (!levels.empty()) {
        if (file.encoding() == CtfFile::Encoding::Bgra) {
            mOpacity.fromPixels(levels[0], mWidth, mHeight, 3);
        } else if (file.encoding() == CtfFile::Encoding::Bc1) {
            mOpacity.fromBc1(levels[0], mWidth, mHeight);
        } else {
            mOpacity.fromBc3(levels[0], mWidth, mHeight);
        }
        ++mContentVersion;
    }
    if (sKeepPictures && !levels.empty()) {
        // Blocks are kept as they came, which takes a quarter (BC3) or an eighth (BC1) of the
        // decoded size; keptTexel decodes the block it needs.
        mKept = file.encoding() == CtfFile::Encoding::Bgra  ? Kept::Bgra
                : file.encoding() == CtfFile::Encoding::Bc1 ? Kept::Bc1
                                                            : Kept::Bc3;
        mKeptBytes.assign(levels[0].begin(), levels[0].end());
    }
    // Three routes lead on from here: blocks handed to GL as they are, blocks decoded and packed
    // to 16 bits or to alpha alone, and blocks decoded to 32 bits. fullDepthDecodes rules out the
    // packed route and the second way into the direct one, but not blockCompression.
    const bool direct =
        file.encoding() != CtfFile::Encoding::Bgra &&
        (mCore->blockCompression ||
         (mCore->compressedUploads && mCore->driverBlockCompression && !mCore->fullDepthDecodes));
    const bool packed = file.encoding() != CtfFile::Encoding::Bgra && !direct &&
                        mCore->decodedBlocks == ContextCore::DecodedBlocks::Packed16 &&
                        !mCore->fullDepthDecodes;
    const bool bc1 = file.encoding() == CtfFile::Encoding::Bc1;
    std::vector<uint8_t>& bgra = mCore->scratch;
    // Decoded into 16 bits, a picture whose visible texels are all white (a font's glyphs) keeps
    // its alpha alone, at 8 bits in one byte a pixel: 4 bits would leave 16 steps of its edges.
    bool alphaOnly = false;
    if (packed && !bc1 && !levels.empty()) {
        bgra.resize(size_t(mWidth) * size_t(mHeight) * 4);
        // The result stays in the scratch buffer and is used again for level 0 in the loop below,
        // so nothing in between may write to that buffer.
        BlockDecoder::decodeBc3(levels[0], mWidth, mHeight, bgra);
        // Level 0 decides for the whole texture, since all levels share one storage format.
        alphaOnly = BlockDecoder::visibleWhite(bgra, size_t(mWidth) * size_t(mHeight));
    }
    const GLenum internal =
        direct      ? (bc1 ? GL_COMPRESSED_RGBA_S3TC_DXT1_EXT : GL_COMPRESSED_RGBA_S3TC_DXT5_EXT)
        : alphaOnly ? GL_R8
        : packed    ? (bc1 ? GL_RGB5_A1 : GL_RGBA4)
                    : GL_RGBA8;
    const int32_t count = int32_t(levels.size());
    mCore->makeCurrent();
    // Every level is replaced: the storage is made for exactly the file's levels.
    if (mStorageFormat != internal || mLevels != count) {
        if (allocated()) {
            // Immutable storage can't be redefined, so a fresh name replaces the old one. No
            // content is read back, unlike in ensureStorage, because the file supplies each level.
            const GLuint old = mName;
            glGenTextures(1, &mName);
            glDeleteTextures(1, &old);
        }
        // Marks the texture as unallocated until makeStorage has set the new format.
        mStorageFormat = 0;
        makeStorage(count, internal);
    }
    glActiveTexture(GL_TEXTURE0 + ContextCore::UPLOAD_UNIT);
    glBindTexture(GL_TEXTURE_2D, mName);
    // The one channel is the alpha of white texels.
    const GLint swizzle[4] = {alphaOnly ? GL_ONE : GL_RED, alphaOnly ? GL_ONE : GL_GREEN,
                              alphaOnly ? GL_ONE : GL_BLUE, alphaOnly ? GL_RED : GL_ALPHA};
    // The swizzle belongs to the texture name, so it has to be set after a new name may have been
    // made above. For the other formats it is the identity.
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    for (uint32_t level = 0; level < levels.size(); ++level) {
        const int32_t w = levelWidth(level), h = levelHeight(level);
        const std::span<const uint8_t> data = levels[level];
        if (file.encoding() == CtfFile::Encoding::Bgra) {
            glTexSubImage2D(GL_TEXTURE_2D, GLint(level), 0, 0, w, h, GL_BGRA, GL_UNSIGNED_BYTE,
                            data.data());
        } else if (direct) {
            // `internal` must be the format the storage was made with: GL refuses compressed data
            // of another format.
            glCompressedTexSubImage2D(GL_TEXTURE_2D, GLint(level), 0, 0, w, h, internal,
                                      GLsizei(data.size()), data.data());
        } else {
            // For a packed BC3 level 0 the buffer already has this size, so the call leaves the
            // decoded pixels in place.
            bgra.resize(size_t(w) * size_t(h) * 4);
            // Level 0 of a BC3 picture to be packed was decoded above already.
            if (bc1) {
                BlockDecoder::decodeBc1(data, w, h, bgra);
            } else if (level > 0 || !packed) {
                BlockDecoder::decodeBc3(data, w, h, bgra);
            }
            if (alphaOnly) {
                BlockDecoder::packAlpha8(bgra, size_t(w) * size_t(h));
                glTexSubImage2D(GL_TEXTURE_2D, GLint(level), 0, 0, w, h, GL_RED, GL_UNSIGNED_BYTE,
                                bgra.data());
            } else if (packed) {
                // Packed in place: the 16-bit pixels take the first half of the buffer.
                const auto pack = bc1 ? BlockDecoder::packRgb5A1 : BlockDecoder::packRgba4;
                // Dithering needs neighbouring positions, hence the width and height; packAlpha8
                // above treats each texel alone and takes just a count.
                pack(bgra, w, h);
                glTexSubImage2D(GL_TEXTURE_2D, GLint(level), 0, 0, w, h, GL_RGBA,
                                bc1 ? GL_UNSIGNED_SHORT_5_5_5_1 : GL_UNSIGNED_SHORT_4_4_4_4,
                                bgra.data());
            } else {
                glTexSubImage2D(GL_TEXTURE_2D, GLint(level), 0, 0, w, h, GL_BGRA, GL_UNSIGNED_BYTE,
                                bgra.data());
            }
        }
    }
    mCore->trimScratch();
    mCore->check("uploadCompressedTextureFromByteArray");
}

std::vector<uint32_t> TextureBase::readLevel(uint32_t level) const {
    checkLive();
    if (int32_t(level) >= mLevels) throw ArgumentError("The mip level is out of range.");
    std::vector<uint32_t> pixels(size_t(levelWidth(level)) * size_t(levelHeight(level)));
    mCore->makeCurrent();
    // storageName may have to allocate a texture that was never uploaded to, which changes
    // members; the cast allows it in a const method.
    const uint32_t name = const_cast<TextureBase*>(this)->storageName();
    glActiveTexture(GL_TEXTURE0 + ContextCore::UPLOAD_UNIT);
    glBindTexture(GL_TEXTURE_2D, name);
    if (mStorageFormat == GL_R8) {
        // Reading does not swizzle: the alpha of white texels is read and widened.
        std::vector<uint8_t> alpha(pixels.size());
        glGetTexImage(GL_TEXTURE_2D, GLint(level), GL_RED, GL_UNSIGNED_BYTE, alpha.data());
        // White with the stored alpha, the same texel that the swizzle shows a shader: an alpha of
        // 128 gives 0x80FFFFFF.
        for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint32_t(alpha[i]) << 24 | 0xFFFFFF;
        return pixels;
    }
    // BGRA with the reversed packed type puts blue in the lowest bits and alpha in the highest, so
    // each word is ARGB on machines of either byte order.
    glGetTexImage(GL_TEXTURE_2D, GLint(level), GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, pixels.data());
    return pixels;
}

std::optional<uint32_t> TextureBase::keptTexel(int32_t x, int32_t y) const {
    if (mKept == Kept::None) return std::nullopt;
    if (mKept == Kept::Color) return mKeptColor;
    // Positions outside the picture take the nearest edge texel.
    x = std::clamp(x, 0, mWidth - 1);
    y = std::clamp(y, 0, mHeight - 1);
    uint8_t block[4 * 4 * 4];
    const uint8_t* bgra = nullptr;
    if (mKept == Kept::Bgra) {
        const size_t at = (size_t(y) * size_t(mWidth) + size_t(x)) * 4;
        if (at + 4 > mKeptBytes.size()) return std::nullopt;
        bgra = &mKeptBytes[at];
    } else {
        const size_t blockBytes = mKept == Kept::Bc1 ? 8 : 16;
        // In a picture 10 wide there are 3 blocks to a row, so texel (5, 2) lies in block 1, at
        // byte 8 in BC1 data.
        const size_t at = (size_t(y / 4) * size_t((mWidth + 3) / 4) + size_t(x / 4)) * blockBytes;
        if (at + blockBytes > mKeptBytes.size()) return std::nullopt;
        const std::span<const uint8_t> one(&mKeptBytes[at], blockBytes);
        if (mKept == Kept::Bc1)
            BlockDecoder::decodeBc1(one, 4, 4, block);
        else
            BlockDecoder::decodeBc3(one, 4, 4, block);
        // Within its block, texel (5, 2) is column 1 of row 2: entry 9, at byte 36.
        bgra = &block[(size_t(y % 4) * 4 + size_t(x % 4)) * 4];
    }
    return uint32_t(bgra[3]) << 24 | uint32_t(bgra[2]) << 16 | uint32_t(bgra[1]) << 8 | bgra[0];
}

bool TextureBase::keptTexels(int32_t x, int32_t y, int32_t width, int32_t height,
                             std::vector<uint32_t>& out) const {
    out.clear();
    if (mKept == Kept::None) return false;
    // The rectangle is cut to the picture, not padded: x = -2 with width 5 gives columns 0 to 2.
    // `out` then has rows of the cut width, which the caller must use to index it.
    const int32_t x0 = std::clamp(x, 0, mWidth), y0 = std::clamp(y, 0, mHeight);
    const int32_t x1 = std::clamp(x + std::max(0, width), 0, mWidth);
    const int32_t y1 = std::clamp(y + std::max(0, height), 0, mHeight);
    const int32_t w = x1 - x0, h = y1 - y0;
    // For a cleared texture this fill is already the answer; for the other kinds every entry is
    // overwritten below.
    out.assign(size_t(w) * size_t(h), mKeptColor);
    // An empty cut is a success with an empty `out`; it must return here, since y1 - 1 below
    // assumes at least one row.
    if (mKept == Kept::Color || w == 0 || h == 0) return true;
    if (mKept == Kept::Bgra) {
        for (int32_t row = 0; row < h; ++row)
            for (int32_t col = 0; col < w; ++col)
                out[size_t(row) * size_t(w) + size_t(col)] = *keptTexel(x0 + col, y0 + row);
        return true;
    }
    const size_t blockBytes = mKept == Kept::Bc1 ? 8 : 16;
    const size_t blocksAcross = size_t((mWidth + 3) / 4);
    uint8_t block[4 * 4 * 4];
    // Going block by block decodes each one once, where calling keptTexel would decode it again
    // for each of its up to 16 texels.
    for (int32_t by = y0 / 4; by <= (y1 - 1) / 4; ++by)
        for (int32_t bx = x0 / 4; bx <= (x1 - 1) / 4; ++bx) {
            const size_t at = (size_t(by) * blocksAcross + size_t(bx)) * blockBytes;
            // On this return `out` keeps its full size but is only partly filled, so the result
            // must be checked before it is used.
            if (at + blockBytes > mKeptBytes.size()) return false;
            const std::span<const uint8_t> one(&mKeptBytes[at], blockBytes);
            if (mKept == Kept::Bc1)
                BlockDecoder::decodeBc1(one, 4, 4, block);
            else
                BlockDecoder::decodeBc3(one, 4, 4, block);
            // The part of the block inside the rectangle: for columns [5, 10) block 1 gives 5 to 7
            // and block 2 gives 8 and 9.
            for (int32_t py = std::max(y0, by * 4); py < std::min(y1, by * 4 + 4); ++py)
                for (int32_t px = std::max(x0, bx * 4); px < std::min(x1, bx * 4 + 4); ++px) {
                    const uint8_t* p = &block[(size_t(py % 4) * 4 + size_t(px % 4)) * 4];
                    out[size_t(py - y0) * size_t(w) + size_t(px - x0)] =
                        uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
                }
        }
    return true;
}

void TextureBase::forgetKeptPicture() {
    // Both the mask and the copy describe uploaded pixels, so they go together; a mask left behind
    // would let the renderer skip blending for texels that no longer are opaque.
    mOpacity.clear();
    ++mContentVersion;
    mKept = Kept::None;
    std::vector<uint8_t>().swap(mKeptBytes);
}

void TextureBase::keepClearColor(uint32_t argb) {
    // Comes first even when pictures aren't kept, because a clear makes the mask and the version
    // stale in either case. The mask stays empty afterwards, also for an opaque colour.
    forgetKeptPicture();
    if (!sKeepPictures) return;
    mKept = Kept::Color;
    // One word stands for the whole picture, so no bytes are stored; both readers return it for
    // Kept::Color without touching mKeptBytes.
    mKeptColor = argb;
}

}  // namespace platform::gpu::textures
