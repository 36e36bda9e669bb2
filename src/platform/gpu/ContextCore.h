#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/gpu/ConstantBank.h"
#include "platform/gpu/GpuDevice.h"
#include "platform/gpu/GpuResourceCounts.h"
#include "platform/gpu/LinkedProgram.h"

namespace platform::gpu {

// What a GpuContext shares with the objects it creates: the device, the shadow constants, the
// caches of linked programs and sampler objects, and the counts of live objects. Objects keep it
// (not the context) so that a context can go away before them; once destroyed, their dispose
// has nothing left to release.
class ContextCore {
public:
    // Texture unit used for uploads, above every unit a program samples from.
    static constexpr uint32_t UPLOAD_UNIT = 16;
    static constexpr uint32_t MAX_PROGRAM_UNITS = 16;

    explicit ContextCore(std::unique_ptr<GpuDevice> device);
    ~ContextCore();
    ContextCore(const ContextCore&) = delete;
    ContextCore& operator=(const ContextCore&) = delete;

    bool alive() const { return mDevice != nullptr; }
    // Makes the GL context current; false once the context is destroyed.
    bool makeCurrent();
    // Releases the GL context and with it every GL object of this context.
    void destroy();
    GpuDevice& device() { return *mDevice; }

    const std::string& driverInfo() const { return mDriverInfo; }
    int32_t maxTextureSize() const { return mMaxTextureSize; }
    // Whether block-compressed (S3TC) data goes to the driver as it is; otherwise it is decoded
    // in software first, into `decodedBlocks`.
    bool blockCompression = false;
    bool driverBlockCompression = false;
    // What decoded blocks are stored as: four bytes a pixel, or two (BC1 as 5:5:5:1, BC3 as
    // 4:4:4:4), which halves the memory of a decoded picture.
    enum class DecodedBlocks { Rgba8, Packed16 };
    DecodedBlocks decodedBlocks = DecodedBlocks::Rgba8;
    // Set while pictures drawn enlarged are uploaded: those keep four bytes a pixel.
    bool fullDepthDecodes = false;
    // Set while pictures seldom drawn, or drawn small, are uploaded: those stay block-compressed
    // (one byte a pixel) where the driver takes the blocks, whatever the storage of the others.
    bool compressedUploads = false;
    // A software rasteriser (it decodes a block-compressed texture on every fetch).
    bool softwareRenderer = false;
    // How block-compressed pictures are stored, as traced at start: "compressed", "rgba8" or
    // "packed16".
    const char* blockStorageName() const;
    // Pictures and targets of eight bits a channel are stored blue, green, red, alpha (the
    // order the software rasteriser's fast paths take); off, in the driver's own order, which
    // draws through its general path (for tests that compare the two).
    bool bgraStorage = true;
    // The driver can turn the clip origin (OpenGL 4.5 or ARB_clip_control).
    bool clipControl = false;
    // The driver makes a texture's storage with all its levels in one call (OpenGL 4.2 or
    // ARB_texture_storage).
    bool textureStorage = false;

    // With error checking on, throws Error when GL reports one after `operation`.
    bool errorChecking = false;
    void check(const char* operation) const;

    // The linked program for these bytes, from the cache or checked, translated and linked now.
    // Bad byte code throws Error before anything reaches the driver.
    std::shared_ptr<LinkedProgram> program(std::span<const uint8_t> vertex,
                                           std::span<const uint8_t> fragment);
    size_t compiledProgramCount() const { return mPrograms.size(); }
    // Programs the driver compiled and linked: translated pairs of the same GLSL share one.
    size_t driverProgramCount() const { return mDriverPrograms.size(); }
    // A sampler object for the filter, mipmap and wrap fields of a sampler flags word.
    uint32_t sampler(uint32_t flags);
    // Makes the program current and uploads the constants it has not seen yet.
    void useProgram(LinkedProgram& program);

    GpuResourceCounts counts;
    ConstantBank vertexConstants{128};
    ConstantBank fragmentConstants{28};
    // Reused for pixel conversions on upload and read-back; `trimScratch` gives a large one back
    // after a one-off upload, so that a picture's conversion does not stay resident.
    std::vector<uint8_t> scratch;
    static constexpr size_t SCRATCH_KEEP_BYTES = 256 * 1024;
    void trimScratch() {
        if (scratch.capacity() > SCRATCH_KEEP_BYTES) std::vector<uint8_t>().swap(scratch);
    }

private:
    void chooseBlockStorage();
    // Compiles and links the translated pair; the driver's refusal throws Error.
    std::shared_ptr<DriverProgram> link(const GlslProgram& code);

    std::unique_ptr<GpuDevice> mDevice;
    std::string mDriverInfo;
    int32_t mMaxTextureSize = 0;
    uint32_t mVertexArray = 0;
    uint32_t mCurrentProgram = 0;
    std::unordered_map<std::string, std::shared_ptr<LinkedProgram>> mPrograms;
    // By the vertex and the fragment GLSL.
    std::unordered_map<std::string, std::shared_ptr<DriverProgram>> mDriverPrograms;
    std::unordered_map<uint32_t, uint32_t> mSamplers;
};

}  // namespace platform::gpu
