#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/Object.h"
#include "platform/events/EventDispatcher.h"
#include "platform/geom/Matrix3D.h"
#include "platform/geom/Rectangle.h"
#include "platform/gpu/GpuContextClearMask.h"
#include "platform/gpu/GpuDevice.h"
#include "platform/gpu/GpuResourceCounts.h"

namespace platform::display {
class BitmapData;
class GpuStage;
}  // namespace platform::display

namespace platform::gpu {

class ContextCore;
class GpuIndexBuffer;
class GpuProgram;
class GpuVertexBuffer;
namespace textures {
class RectangleTexture;
class Texture;
class TextureBase;
}  // namespace textures

// The GPU as the engine draws with it, on OpenGL 3.3 core. The back buffer is a framebuffer
// object; every target (back buffer, textures) and every read-back has its top row first, and
// only a window's present flips. Program constants are context state (a shadow uploaded at
// draw). Names are the strings of the GpuContext* constant classes; a wrong one throws
// ArgumentError. Once disposed, drawing throws Error and driverInfo is "Disposed".
class GpuContext : public events::EventDispatcher {
public:
    static constexpr const char* DISPOSED = "Disposed";
    static constexpr int32_t MAX_VERTEX_CONSTANTS = 128;
    static constexpr int32_t MAX_FRAGMENT_CONSTANTS = 28;
    static constexpr int32_t MAX_ATTRIBUTES = 8;
    static constexpr int32_t MAX_SAMPLERS = 8;

    GpuContext(std::unique_ptr<GpuDevice> device, std::string profile);
    ~GpuContext() override;
    PLATFORM_CLASS_NAME("platform.gpu::GpuContext")

    // "OpenGL <version> (<renderer>)", or "Disposed".
    const std::string& driverInfo() const;
    const std::string& profile() const { return mProfile; }
    bool enableErrorChecking() const;
    // When on, each call checks the driver for errors and throws Error on one.
    void setEnableErrorChecking(bool value);
    int32_t backBufferWidth() const { return mBackWidth; }
    int32_t backBufferHeight() const { return mBackHeight; }
    int32_t maxTextureSize() const;
    // Whether the context has the named operation (code that probes for optional operations
    // such as "createRectangleTexture" asks this).
    bool offers(std::string_view operation) const;

    // Sizes from 1 to maxTextureSize(); ArgumentError otherwise. Anti-aliasing is not offered
    // and is ignored; depth and stencil buffers exist only when asked for.
    void configureBackBuffer(int32_t width, int32_t height, int32_t antiAlias,
                             bool enableDepthAndStencil = true, bool wantsBestResolution = false);
    // Clears the whole target, whatever the scissor rectangle.
    void clear(double red = 0.0, double green = 0.0, double blue = 0.0, double alpha = 1.0,
               double depth = 1.0, uint32_t stencil = 0, uint32_t mask = GpuContextClearMask::ALL);
    void present();
    // Hands the commands given so far to the driver: a software rasteriser starts drawing them
    // while the frame goes on.
    void flush();
    // Copies the back buffer into the picture from its top left (straight alpha for a
    // transparent picture, opaque colours otherwise).
    void drawToBitmapData(display::BitmapData* destination);
    // Releases the GPU. With recreate, the GpuStage makes a new context and announces it with
    // "gpuContextCreate" on a later turn of the loop.
    void dispose(bool recreate = true);

    void setBlendFactors(std::string_view sourceFactor, std::string_view destinationFactor);
    void setColorMask(bool red, bool green, bool blue, bool alpha);
    void setDepthTest(bool depthMask, std::string_view passCompareMode);
    void setCulling(std::string_view triangleFaceToCull);
    // In pixels of the current target from its top left; nullptr draws everywhere. Edges are
    // rounded to whole pixels.
    void setScissorRectangle(const geom::Rectangle* rectangle);
    void setRenderToTexture(textures::TextureBase* texture, bool enableDepthAndStencil = false,
                            int32_t antiAlias = 0, int32_t surfaceSelector = 0,
                            int32_t colorOutputIndex = 0);
    void setRenderToBackBuffer();
    // The pixels a draw may fill now: the scissor rectangle in force, else the whole target
    // (from its top left).
    geom::Rectangle drawArea() const;
    // The size in pixels of the current target (a texture or the back buffer).
    int32_t targetWidth() const;
    int32_t targetHeight() const;

    Ref<GpuProgram> createProgram();
    Ref<GpuVertexBuffer> createVertexBuffer(int32_t numVertices, int32_t data32PerVertex,
                                            std::string_view bufferUsage = "staticDraw");
    Ref<GpuIndexBuffer> createIndexBuffer(int32_t numIndices,
                                          std::string_view bufferUsage = "staticDraw");
    // Sides must be powers of two up to maxTextureSize() (ArgumentError otherwise).
    Ref<textures::Texture> createTexture(int32_t width, int32_t height, std::string_view format,
                                         bool optimizeForRenderToTexture,
                                         int32_t streamingLevels = 0);
    // A texture of one level for the top `rows` rows of compressed texture files `width` wide
    // (a power of two up to maxTextureSize(); rows from 1 up to it: ArgumentError otherwise).
    // Its compressed uploads also take a one-level file of its width and format taller than
    // it and upload the file's top rows; a file of any other size is refused as by any
    // texture. For an atlas whose pictures leave the sheet's lower rows empty.
    Ref<textures::Texture> createTopRowsTexture(int32_t width, int32_t rows,
                                                std::string_view format);
    Ref<textures::RectangleTexture> createRectangleTexture(int32_t width, int32_t height,
                                                           std::string_view format,
                                                           bool optimizeForRenderToTexture);

    void setProgram(GpuProgram* program);
    // numRegisters -1 takes the whole vector, whose length must then be a multiple of 4.
    // RangeError when the registers pass the end of the bank or the data is too short.
    void setProgramConstantsFromVector(std::string_view programType, int32_t firstRegister,
                                       std::span<const double> data, int32_t numRegisters = -1);
    // Four registers. Transposed, register first + i receives row i, so that m44 computes the
    // matrix times the vector; otherwise it receives column i.
    void setProgramConstantsFromMatrix(std::string_view programType, int32_t firstRegister,
                                       const geom::Matrix3D& matrix, bool transposedMatrix = false);
    // bufferOffset counts 32-bit values into each vertex; a null buffer clears the attribute.
    void setVertexBufferAt(int32_t index, GpuVertexBuffer* buffer, int32_t bufferOffset = 0,
                           std::string_view format = "float4");
    void setTextureAt(int32_t sampler, textures::TextureBase* texture);
    // Checks the draw first (program, attributes, textures, index ranges) and throws Error or
    // RangeError instead of handing the driver anything it could read out of bounds.
    void drawTriangles(GpuIndexBuffer* indexBuffer, int32_t firstIndex = 0,
                       int32_t numTriangles = -1);
    // The same for a triangle strip of numIndices indices (-1: to the end of the buffer). The
    // software rasteriser fills strips by its general path only: quads are drawn as triangle
    // pairs (`drawTriangles`), which its fast paths take as rectangles.
    void drawTriangleStrip(GpuIndexBuffer* indexBuffer, int32_t firstIndex = 0,
                           int32_t numIndices = -1);

    // Whether block-compressed textures go to the driver as they are (else they are decoded in
    // software on upload); tests switch it off to take the software path.
    bool blockCompression() const;
    // Whether the driver takes block-compressed (S3TC) data at all.
    bool driverBlockCompression() const;
    // Switches between the driver's blocks and pictures decoded into four bytes a pixel.
    void setBlockCompressionForTesting(bool value);
    // How block-compressed pictures are stored, chosen once from the driver when the context
    // is made: "compressed" (sampled by the GPU), "packed16" (decoded into two bytes a pixel,
    // for a software rasteriser) or "rgba8" (decoded into four).
    std::string_view blockStorage() const;
    // Decoded pictures in two bytes a pixel (true) or four.
    void setPackedBlocksForTesting(bool value);
    // Block-compressed pictures decoded while it lives keep four bytes a pixel, whatever the
    // storage chosen for the others: a picture drawn enlarged (a nine-slice sheet's middle
    // stretched over a row) would show the 4 x 4 dither of two bytes a pixel as stripes.
    class FullDepthDecodes {
    public:
        explicit FullDepthDecodes(GpuContext* context);
        ~FullDepthDecodes();
        FullDepthDecodes(const FullDepthDecodes&) = delete;
        FullDepthDecodes& operator=(const FullDepthDecodes&) = delete;

    private:
        std::shared_ptr<ContextCore> mCore;
        bool mWas = false;
    };
    // Block-compressed pictures uploaded while it lives stay compressed where the driver takes
    // the blocks (one byte a pixel instead of the two or four of a decoded one), whatever the
    // storage chosen for the others: for pictures seldom drawn or drawn small (popups, buttons),
    // where a software rasteriser's decoding on every texel fetched costs little. A picture
    // asked for at full depth inside it (FullDepthDecodes) is decoded at full depth.
    class CompressedUploads {
    public:
        explicit CompressedUploads(GpuContext* context);
        ~CompressedUploads();
        CompressedUploads(const CompressedUploads&) = delete;
        CompressedUploads& operator=(const CompressedUploads&) = delete;

    private:
        std::shared_ptr<ContextCore> mCore;
        bool mWas = false;
    };
    // Off, draws into the back buffer are checked and set up as usual but not rasterised:
    // tests that step a whole game through thousands of frames look at a few of them, and
    // turn drawing on for those (`BackBufferDrawn`). Reading back a back buffer that missed a
    // draw since its last clear throws Error rather than hand out a picture never drawn.
    // Render textures are always drawn (they keep what was drawn into them).
    bool backBufferDrawn() const { return mBackDrawn; }
    void setBackBufferDrawnForTesting(bool value) { mBackDrawn = value; }
    // Draws into the back buffer while it lives, whatever the setting.
    class BackBufferDrawn {
    public:
        explicit BackBufferDrawn(GpuContext* context)
            : mContext(context), mWas(context && context->mBackDrawn) {
            if (mContext) mContext->mBackDrawn = true;
        }
        ~BackBufferDrawn() {
            if (mContext) mContext->mBackDrawn = mWas;
        }
        BackBufferDrawn(const BackBufferDrawn&) = delete;
        BackBufferDrawn& operator=(const BackBufferDrawn&) = delete;

    private:
        GpuContext* mContext;
        bool mWas;
    };
    // Pictures and targets made from now on (the back buffer when configured again) in the
    // order blue, green, red, alpha (the default) or in the driver's own.
    void setBgraStorageForTesting(bool value);

    GpuResourceCounts resourceCounts() const;
    // Distinct programs translated so far (uploads of the same bytes share one).
    size_t compiledProgramCount() const;
    // Programs the driver compiled and linked so far: translations of the same GLSL (byte code
    // that differs only in its sampler flags) share one.
    size_t driverProgramCount() const;

private:
    friend class display::GpuStage;
    struct Attribute {
        Ref<GpuVertexBuffer> buffer;
        int32_t offset = 0;
        int32_t components = 0;
    };
    void requireLive() const;
    // Binds the current target: a render texture, the back buffer's framebuffer object, or the
    // back buffer's area of the window framebuffer, whose rows run bottom up: there the clip
    // origin is turned to the top, so drawings, culling and scissor come out as elsewhere.
    void bindTarget();
    void applyScissor();
    void checkDraw(GpuIndexBuffer* indexBuffer, int32_t firstIndex, int32_t count) const;
    void drawElements(uint32_t mode, GpuIndexBuffer* indexBuffer, int32_t firstIndex,
                      int32_t count);
    void bindTextures();
    float* constants(std::string_view programType, int32_t firstRegister, int32_t numRegisters);

    std::shared_ptr<ContextCore> mCore;
    std::string mProfile;
    WeakRef<display::GpuStage> mStage;
    int32_t mBackWidth = 0;
    int32_t mBackHeight = 0;
    uint32_t mBackFramebuffer = 0;
    uint32_t mBackColor = 0;
    uint32_t mBackDepth = 0;
    uint32_t mTextureFramebuffer = 0;
    uint32_t mTextureDepth = 0;
    int32_t mTextureDepthWidth = 0;
    int32_t mTextureDepthHeight = 0;
    // The back buffer lies in the window framebuffer, its lower left corner at this place.
    bool mBackInWindow = false;
    bool mBackDrawn = true;
    // A draw into the back buffer was left out since its last clear.
    bool mBackMissedDraw = false;
    int32_t mWindowX = 0;
    int32_t mWindowY = 0;
    // The scissor rectangle in pixels of the target from its top left (none: mScissorWidth < 0).
    int32_t mScissorX = 0;
    int32_t mScissorY = 0;
    int32_t mScissorWidth = -1;
    int32_t mScissorHeight = 0;
    Ref<textures::TextureBase> mRenderTarget;
    Ref<GpuProgram> mProgram;
    std::array<Attribute, MAX_ATTRIBUTES> mAttributes;
    std::array<Ref<textures::TextureBase>, MAX_SAMPLERS> mTextures;
};

}  // namespace platform::gpu
