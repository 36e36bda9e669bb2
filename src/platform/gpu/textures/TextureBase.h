#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/events/EventDispatcher.h"
#include "platform/gpu/textures/OpacityMask.h"

namespace platform::display {
class BitmapData;
}
namespace platform::utils {
class ByteArray;
}

namespace platform::gpu {
class ContextCore;
class GpuContext;
}  // namespace platform::gpu

namespace platform::gpu::textures {

class CtfFile;

// A texture on the GPU, stored top row first. The levels up to the highest one uploaded are
// allocated and sampled, so a texture with one level never samples black under a sampler with
// mip-mapping. The storage is made once, with every level it will hold, when it is first
// needed (an upload, a draw into it or from it): the driver then never keeps a level-0 store
// beside the mip chain that replaces it. A mip-mapped picture reserves its level count before
// its first upload; a later upload of a level beyond the storage, or of data in another
// internal format, makes the storage anew and keeps the levels' content.
class TextureBase : public events::EventDispatcher {
public:
    ~TextureBase() override;
    PLATFORM_CLASS_NAME("platform.gpu.textures::TextureBase")

    // Releases the GPU texture; safe to call twice.
    void dispose();
    bool disposed() const { return mDisposed; }

    int32_t width() const { return mWidth; }
    int32_t height() const { return mHeight; }
    const std::string& format() const { return mFormat; }
    bool optimizeForRenderToTexture() const { return mOptimizeForRenderToTexture; }
    // Whether the texture holds the top rows of taller compressed texture files (see
    // GpuContext::createTopRowsTexture).
    bool takesTopRows() const { return mTopRows; }
    // Levels allocated on the GPU (1 until more are reserved or a smaller level is uploaded).
    int32_t levels() const { return mLevels; }
    // Whether the driver holds the storage yet.
    bool allocated() const { return mStorageFormat != 0; }
    // The bytes of every level the storage holds in its internal format (0 before it is made).
    size_t storageBytes() const;
    uint32_t glName() const { return mName; }
    // The GL name, with the storage made first when it is not yet (for drawing into the texture
    // or sampling it).
    uint32_t storageName();
    const ContextCore* core() const { return mCore.get(); }
    // The pixels of a level as the GPU holds them, 0xAARRGGBB, top row first (for checks that
    // compare what was uploaded).
    std::vector<uint32_t> readLevel(uint32_t level = 0) const;

    // With pictures kept (a switch for the whole process, set before the textures are made by
    // whoever checks what the screen shows), each texture keeps a copy of what its level 0 was
    // last given: a picture or bytes, a compressed level as it came (decoded block by block when
    // read), or the colour of a clear. Drawing into the texture forgets it. The copy serves on
    // any driver, also on one that draws nothing and reads back nothing.
    static void setKeepPictures(bool value) { sKeepPictures = value; }
    static bool keepPictures() { return sKeepPictures; }
    // The texel of level 0 as kept, 0xAARRGGBB (the coordinates clamped to the level); none
    // when nothing is kept.
    std::optional<uint32_t> keptTexel(int32_t x, int32_t y) const;
    // The texels of a rectangle of level 0 as kept, row by row (each block decoded once), into
    // `out`; false when nothing is kept. The rectangle is cut to the level.
    bool keptTexels(int32_t x, int32_t y, int32_t width, int32_t height,
                    std::vector<uint32_t>& out) const;
    // Whether every texel of level 0 in [x0, x1) x [y0, y1) is opaque as last uploaded (false
    // once the texture was drawn into or cleared, and for a picture never given).
    bool opaqueTexels(int32_t x0, int32_t y0, int32_t x1, int32_t y1) const {
        return mOpacity.opaque(x0, y0, x1, y1);
    }
    // Changes with every new content of level 0, so that an answer derived from
    // opaqueTexels can be kept until then.
    uint32_t contentVersion() const { return mContentVersion; }
    // For the context: the texture was drawn into, or cleared to one colour (0xAARRGGBB).
    void forgetKeptPicture();
    void keepClearColor(uint32_t argb);

protected:
    TextureBase(std::shared_ptr<ContextCore> core, int32_t width, int32_t height,
                std::string format, bool optimizeForRenderToTexture, bool topRows = false);
    // Uploads the picture, premultiplied, as mip level `level`. ArgumentError when its size is
    // not the level's.
    void uploadBitmap(const display::BitmapData* source, uint32_t level);
    // Uploads raw BGRA bytes from offset as mip level `level`.
    void uploadBytes(utils::ByteArray* data, uint32_t offset, uint32_t level);
    // Uploads every level of a compressed texture file whose size and format are the
    // texture's (ArgumentError otherwise); the levels it holds are the levels sampled. A
    // texture that takes top rows also takes a file of one level, of its width and format and
    // taller than it, and uploads the file's top rows alone.
    void uploadCtf(const CtfFile& file);
    // The storage will hold `count` levels (at most the full chain of the texture's size); a
    // texture whose storage is made already gets the missing levels.
    void reserve(uint32_t count);

private:
    void checkLive() const;
    void bindForUpload(uint32_t level);
    // Makes the storage with `levels` levels in `internal` format, or anew when the current one
    // has fewer levels or another format, keeping the content of the levels both hold when
    // `keepContent`.
    void ensureStorage(int32_t levels, uint32_t internal, bool keepContent);
    void makeStorage(int32_t levels, uint32_t internal);
    uint32_t uncompressedFormat() const;
    int32_t levelWidth(uint32_t level) const;
    int32_t levelHeight(uint32_t level) const;

    std::shared_ptr<ContextCore> mCore;
    uint32_t mName = 0;
    int32_t mWidth;
    int32_t mHeight;
    std::string mFormat;
    bool mOptimizeForRenderToTexture;
    bool mTopRows;
    int32_t mLevels = 1;
    uint32_t mStorageFormat = 0;
    bool mDisposed = false;
    enum class Kept { None, Bgra, Bc1, Bc3, Color };
    Kept mKept = Kept::None;
    std::vector<uint8_t> mKeptBytes;
    uint32_t mKeptColor = 0;
    OpacityMask mOpacity;
    uint32_t mContentVersion = 0;
    static inline bool sKeepPictures = false;
};

}  // namespace platform::gpu::textures
