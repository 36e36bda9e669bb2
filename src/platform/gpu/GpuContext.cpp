/*
 * Drives OpenGL on behalf of a GPU context: it checks arguments, keeps the chosen target, scissor,
 * program, textures and vertex attributes, and issues the GL calls. Everything shared with the
 * resources it creates sits in a ContextCore held by shared pointer, and a resource is accepted
 * only if its core is the same one. Program, textures and constants are merely recorded when set
 * and reach GL at the draw, after checkDraw has passed; blend, depth, culling and attribute state
 * goes to GL at once. bindTarget and applyScissor turn the recorded target and scissor into GL
 * state and run again whenever either may have changed.
 */
#include "platform/gpu/GpuContext.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/Error.h"
#include "platform/display/BitmapData.h"
#include "platform/display/GpuStage.h"
#include "platform/display/PremultipliedPixels.h"
#include "platform/gpu/ContextCore.h"
#include "platform/gpu/GpuContextBlendFactor.h"
#include "platform/gpu/GpuContextBufferUsage.h"
#include "platform/gpu/GpuContextCompareMode.h"
#include "platform/gpu/GpuContextProgramType.h"
#include "platform/gpu/GpuContextTextureFormat.h"
#include "platform/gpu/GpuContextTriangleFace.h"
#include "platform/gpu/GpuContextVertexBufferFormat.h"
#include "platform/gpu/GpuIndexBuffer.h"
#include "platform/gpu/GpuProgram.h"
#include "platform/gpu/GpuVertexBuffer.h"
#include "platform/gpu/textures/RectangleTexture.h"
#include "platform/gpu/textures/Texture.h"

namespace platform::gpu {

namespace {

// Scans the table for an exact, case-sensitive match and throws ArgumentError naming the bad value
// when there is none, so callers never see an unknown name turned into a default. The array is
// taken by reference so that its length N is deduced.
template <size_t N>
GLenum lookup(std::string_view name, const std::pair<const char*, GLenum> (&table)[N],
              const char* what) {
    for (const auto& [key, value] : table) {
        if (name == key) return value;
    }
    throw ArgumentError(std::string("Invalid ") + what + ": " + std::string(name));
}

GLenum blendFactor(std::string_view name) {
    using F = GpuContextBlendFactor;
    static const std::pair<const char*, GLenum> table[] = {
        {F::ONE, GL_ONE},
        {F::ZERO, GL_ZERO},
        {F::SOURCE_ALPHA, GL_SRC_ALPHA},
        {F::SOURCE_COLOR, GL_SRC_COLOR},
        {F::ONE_MINUS_SOURCE_ALPHA, GL_ONE_MINUS_SRC_ALPHA},
        {F::ONE_MINUS_SOURCE_COLOR, GL_ONE_MINUS_SRC_COLOR},
        {F::DESTINATION_ALPHA, GL_DST_ALPHA},
        {F::DESTINATION_COLOR, GL_DST_COLOR},
        {F::ONE_MINUS_DESTINATION_ALPHA, GL_ONE_MINUS_DST_ALPHA},
        {F::ONE_MINUS_DESTINATION_COLOR, GL_ONE_MINUS_DST_COLOR}};
    return lookup(name, table, "blend factor");
}

GLenum compareMode(std::string_view name) {
    using C = GpuContextCompareMode;
    static const std::pair<const char*, GLenum> table[] = {
        {C::ALWAYS, GL_ALWAYS},        {C::EQUAL, GL_EQUAL},       {C::GREATER, GL_GREATER},
        {C::GREATER_EQUAL, GL_GEQUAL}, {C::LESS, GL_LESS},         {C::LESS_EQUAL, GL_LEQUAL},
        {C::NEVER, GL_NEVER},          {C::NOT_EQUAL, GL_NOTEQUAL}};
    return lookup(name, table, "compare mode");
}

GLenum triangleFace(std::string_view name) {
    using T = GpuContextTriangleFace;
    static const std::pair<const char*, GLenum> table[] = {{T::NONE, GL_NONE},
                                                           {T::BACK, GL_BACK},
                                                           {T::FRONT, GL_FRONT},
                                                           {T::FRONT_AND_BACK, GL_FRONT_AND_BACK}};
    return lookup(name, table, "triangle face");
}

// Goes through lookup rather than comparing with one name, so that a name that is neither usage is
// refused instead of passing as static.
bool dynamicUsage(std::string_view name) {
    static const std::pair<const char*, GLenum> table[] = {
        {GpuContextBufferUsage::STATIC_DRAW, GL_STATIC_DRAW},
        {GpuContextBufferUsage::DYNAMIC_DRAW, GL_DYNAMIC_DRAW}};
    return lookup(name, table, "buffer usage") == GL_DYNAMIC_DRAW;
}

// A power of two has a single bit set, which v & (v - 1) clears: 64 & 63 is 0, while 96 & 95
// leaves 64. Zero and negative values are ruled out first, since 0 would pass the bit test.
bool isPowerOfTwo(int32_t v) {
    return v > 0 && (v & (v - 1)) == 0;
}

// The first pixel whose centre lies at or after v.
GLint pixelEdge(double v) {
    // Written as a negated comparison so that NaN also ends up at 0, as negative values do.
    if (!(v > 0)) return 0;
    // Pixel n has its centre at n + 0.5, so 2.5 gives 2 and 2.6 gives 3. The cap of 1e9 keeps huge
    // or infinite values inside GLint, and leaves room for the difference of two edges.
    return GLint(std::min(std::ceil(v - 0.5), 1e9));
}

}  // namespace

// The core is built from the device in the initialiser list, before the body makes its first GL
// call. One framebuffer object serves the back buffer and the other is reused for every texture
// drawn into.
GpuContext::GpuContext(std::unique_ptr<GpuDevice> device, std::string profile)
    : mCore(std::make_shared<ContextCore>(std::move(device))), mProfile(std::move(profile)) {
    glGenFramebuffers(1, &mBackFramebuffer);
    glGenFramebuffers(1, &mTextureFramebuffer);
    // Starting state that matches the recorded one: no blending, depth test, culling or scissor
    // until a setter asks for them.
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
}

// Passes false so that a context being destroyed does not ask the stage for a successor. After an
// explicit dispose this does nothing.
GpuContext::~GpuContext() {
    dispose(false);
}

const std::string& GpuContext::driverInfo() const {
    // Static because the method returns a reference, which has to outlive the call.
    static const std::string disposed = DISPOSED;
    return mCore->alive() ? mCore->driverInfo() : disposed;
}

bool GpuContext::enableErrorChecking() const {
    return mCore->errorChecking;
}
void GpuContext::setEnableErrorChecking(bool value) {
    mCore->errorChecking = value;
}
int32_t GpuContext::maxTextureSize() const {
    return mCore->maxTextureSize();
}

// Matches exact operation names against a fixed list, so an operation added to the class is not
// reported until its name is added here too.
bool GpuContext::offers(std::string_view operation) const {
    static constexpr std::string_view kOperations[] = {"clear",
                                                       "configureBackBuffer",
                                                       "createIndexBuffer",
                                                       "createProgram",
                                                       "createRectangleTexture",
                                                       "createTexture",
                                                       "createVertexBuffer",
                                                       "dispose",
                                                       "drawToBitmapData",
                                                       "drawTriangles",
                                                       "driverInfo",
                                                       "enableErrorChecking",
                                                       "present",
                                                       "profile",
                                                       "setBlendFactors",
                                                       "setColorMask",
                                                       "setCulling",
                                                       "setDepthTest",
                                                       "setProgram",
                                                       "setProgramConstantsFromMatrix",
                                                       "setProgramConstantsFromVector",
                                                       "setRenderToBackBuffer",
                                                       "setRenderToTexture",
                                                       "setScissorRectangle",
                                                       "setTextureAt",
                                                       "setVertexBufferAt"};
    return std::find(std::begin(kOperations), std::end(kOperations), operation) !=
           std::end(kOperations);
}

// Makes the context current as well as testing it, so it has to come before the GL calls of each
// method that uses it. Methods that must report a disposed context call this; the state setters
// call makeCurrent themselves and return silently instead.
void GpuContext::requireLive() const {
    if (!mCore->makeCurrent()) throw Error("The GPU context was disposed.");
}

// Binds the framebuffer of the current target with its viewport, clip origin and scissor. There
// are three cases: a texture, the window's own framebuffer, or the separate back framebuffer. It
// reads the recorded state and can be called again at any time to restore the bindings after other
// code has changed them.
void GpuContext::bindTarget() {
    bool inWindow = false;
    if (mRenderTarget) {
        glBindFramebuffer(GL_FRAMEBUFFER, mTextureFramebuffer);
        glViewport(0, 0, mRenderTarget->width(), mRenderTarget->height());
    } else if (mBackInWindow) {
        // The GpuStage's place, from the window's top left, in the window's bottom-up rows.
        Ref<display::GpuStage> stage = mStage.lock();
        // The stage is held weakly; once it is gone the area falls back to the window's top left
        // corner.
        mWindowX = stage ? GLint(std::lround(stage->x())) : 0;
        const GLint top = stage ? GLint(std::lround(stage->y())) : 0;
        // Converts a distance from the top into one from the bottom. With a framebuffer 800 high,
        // the stage at y 50 and a back buffer 600 high, the area starts at row 800 - 50 - 600 =
        // 150.
        mWindowY = mCore->device().windowFramebufferHeight() - top - mBackHeight;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(mWindowX, mWindowY, mBackWidth, mBackHeight);
        inWindow = true;
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, mBackFramebuffer);
        glViewport(0, 0, mBackWidth, mBackHeight);
    }
    if (mCore->clipControl) {
        // The translated vertex programs flip y so that row 0 is the top row. That suits textures,
        // but the window's row 0 is at the bottom, so there the upper left origin turns the
        // picture back. Depth stays in OpenGL's -1 to 1 range, which those programs produce.
        glClipControl(inWindow ? GL_UPPER_LEFT : GL_LOWER_LEFT, GL_NEGATIVE_ONE_TO_ONE);
    }
    // Has to come last, because the window case of applyScissor uses the mWindowX and mWindowY
    // worked out above.
    applyScissor();
}

void GpuContext::applyScissor() {
    // A negative width means that no scissor is set. Zero is a real, empty scissor that lets
    // nothing through.
    if (mScissorWidth < 0) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    glEnable(GL_SCISSOR_TEST);
    if (!mRenderTarget && mBackInWindow) {
        // The recorded scissor counts from the area's top, GL's from the window's bottom. With
        // mWindowY 150, a back buffer 600 high and a scissor at y 10, 100 high, the lower edge is
        // 150 + 600 - 10 - 100 = 640.
        glScissor(mWindowX + mScissorX, mWindowY + mBackHeight - mScissorY - mScissorHeight,
                  mScissorWidth, mScissorHeight);
    } else {
        glScissor(mScissorX, mScissorY, mScissorWidth, mScissorHeight);
    }
}

// Chooses between drawing straight into the window and drawing into a texture of its own, then
// allocates storage for the second case. A back buffer width of 0 means not configured elsewhere
// in the class, hence the refusal of sizes below 1. If a texture is the current target it stays
// so, since bindTarget runs at the end.
void GpuContext::configureBackBuffer(int32_t width, int32_t height, int32_t antiAlias,
                                     bool enableDepthAndStencil, bool wantsBestResolution) {
    requireLive();
    if (width < 1 || height < 1 || width > maxTextureSize() || height > maxTextureSize()) {
        throw ArgumentError("Invalid back buffer size.");
    }
    mBackWidth = width;
    mBackHeight = height;
    // In a window a back buffer without depth and stencil is the window's own framebuffer
    // (which has neither): presenting then copies nothing. It needs the clip origin turned to
    // the top (the window's rows run bottom up).
    mBackInWindow = !enableDepthAndStencil && mCore->clipControl &&
                    mCore->device().windowFramebufferHeight() >= 0;
    if (mBackInWindow) {
        bindTarget();
        mCore->check("configureBackBuffer");
        return;
    }
    // A texture, not a renderbuffer: only a texture's storage takes the hint that keeps its
    // channels in the order blue, green, red, alpha, the one target the software rasteriser
    // fills by its fast paths (as it does the window's framebuffer).
    if (!mBackColor) glGenTextures(1, &mBackColor);
    // glBindTexture acts on the active unit, and bindTextures leaves whichever unit it used last
    // active, so the unit is chosen explicitly.
    glActiveTexture(GL_TEXTURE0 + ContextCore::UPLOAD_UNIT);
    glBindTexture(GL_TEXTURE_2D, mBackColor);
    // The texture has a single level, so sampling and completeness rules must not look for further
    // ones.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    // The null pointer allocates storage without filling it, so the contents are undefined until
    // the first clear.
    glTexImage2D(GL_TEXTURE_2D, 0, mCore->bgraStorage ? GL_RGBA : GL_RGBA8, width, height, 0,
                 GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    glBindFramebuffer(GL_FRAMEBUFFER, mBackFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, mBackColor, 0);
    if (enableDepthAndStencil) {
        if (!mBackDepth) glGenRenderbuffers(1, &mBackDepth);
        glBindRenderbuffer(GL_RENDERBUFFER, mBackDepth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    }
    // Attaching 0 detaches a depth buffer left from an earlier configuration, whose size could
    // differ from the new colour texture's.
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              enableDepthAndStencil ? mBackDepth : 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        throw Error("The driver cannot make a back buffer of that size.");
    }
    bindTarget();
    mCore->check("configureBackBuffer");
}

// Clears the whole target whatever the scissor is, by switching off the state that would limit
// glClear and putting it back afterwards.
void GpuContext::clear(double red, double green, double blue, double alpha, double depth,
                       uint32_t stencil, uint32_t mask) {
    requireLive();
    // A texture can be disposed while it is still the recorded target, so that is tested here as
    // well as at each draw.
    if (mRenderTarget ? mRenderTarget->disposed() : mBackWidth == 0) {
        throw Error("There is no target to clear.");
    }
    GLboolean depthMask = GL_TRUE;
    // glClear obeys the depth write mask, so with writes off a depth clear would do nothing. The
    // mask is read here, forced on and restored at the end.
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
    // In the window the whole window framebuffer: the bars beside the back buffer's area are
    // cleared again when presenting, and a software renderer clears a whole framebuffer far
    // faster than a part. The area's place may have moved since the last frame.
    if (!mRenderTarget && mBackInWindow) bindTarget();
    // Only after bindTarget, which ends in applyScissor and could switch the scissor back on.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(GLfloat(red), GLfloat(green), GLfloat(blue), GLfloat(alpha));
    glClearDepth(depth);
    glClearStencil(GLint(stencil));
    GLbitfield bits = 0;
    if (mask & GpuContextClearMask::COLOR) bits |= GL_COLOR_BUFFER_BIT;
    if (mask & GpuContextClearMask::DEPTH) bits |= GL_DEPTH_BUFFER_BIT;
    if (mask & GpuContextClearMask::STENCIL) bits |= GL_STENCIL_BUFFER_BIT;
    glClear(bits);
    // A colour clear makes the back buffer's contents known again, which lifts the refusal in
    // drawToBitmapData. Clearing depth or stencil alone does not.
    if (!mRenderTarget && (mask & GpuContextClearMask::COLOR)) mBackMissedDraw = false;
    if (mRenderTarget && (mask & GpuContextClearMask::COLOR)) {
        // Rounds to the nearest byte: 0.5 gives 127.5 + 0.5 = 128. The channels are packed as
        // alpha, red, green, blue from the top byte, so opaque half red becomes 0xFF800000.
        auto channel = [](double v) { return uint32_t(std::clamp(v, 0.0, 1.0) * 255 + 0.5); };
        mRenderTarget->keepClearColor(channel(alpha) << 24 | channel(red) << 16 |
                                      channel(green) << 8 | channel(blue));
    }
    glDepthMask(depthMask);
    applyScissor();
    mCore->check("clear");
}

void GpuContext::present() {
    requireLive();
    if (mBackWidth == 0) throw Error("The back buffer is not configured.");
    // The window draws its bars and overlay with the usual clip origin.
    if (mCore->clipControl) glClipControl(GL_LOWER_LEFT, GL_NEGATIVE_ONE_TO_ONE);
    // Framebuffer 0 stands for the case where the picture is already in the window's own
    // framebuffer.
    mCore->device().present(mBackInWindow ? 0 : mBackFramebuffer, mBackWidth, mBackHeight);
    // Puts back the clip origin changed above, along with the framebuffer, viewport and scissor. A
    // texture set as target before presenting is still the target afterwards.
    bindTarget();
    mCore->check("present");
}

void GpuContext::flush() {
    requireLive();
    glFlush();
}

// Reads the back buffer, not the current target, and copies the overlap with the bitmap from the
// top left corner; pixels of a larger bitmap outside that overlap are not written. The read leaves
// other bindings behind, so bindTarget runs again before returning to the caller.
void GpuContext::drawToBitmapData(display::BitmapData* destination) {
    if (!destination) throw TypeError("Parameter destination must be non-null.", 2007);
    requireLive();
    if (mBackWidth == 0) throw Error("The back buffer is not configured.");
    // Draws to the back buffer may have been skipped by drawElements, in which case its pixels
    // would not show what was asked for.
    if (mBackMissedDraw) throw Error("The back buffer was not drawn since its last clear.");
    const int32_t w = std::min(destination->width(), mBackWidth);
    const int32_t h = std::min(destination->height(), mBackHeight);
    // The core's scratch vector is reused between calls, so its old contents and size mean nothing
    // here. Rows of four-byte pixels need no padding under GL's default pack alignment.
    std::vector<uint8_t>& rgba = mCore->scratch;
    rgba.resize(size_t(w) * size_t(h) * 4);
    if (mBackInWindow) {
        // The area's top rows, bottom up: turned over below.
        bindTarget();
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glReadBuffer(GL_BACK);
        // The top h rows are the highest ones in the window. With mWindowY 150, a back buffer 600
        // high and h 200, reading starts at row 550. bindTarget just above has refreshed mWindowX
        // and mWindowY.
        glReadPixels(mWindowX, mWindowY + mBackHeight - h, w, h, GL_RGBA, GL_UNSIGNED_BYTE,
                     rgba.data());
        const size_t row = size_t(w) * 4;
        // Swaps each row of the upper half with its mirror; with an odd height the middle row is
        // already in place.
        for (int32_t y = 0; y < h / 2; ++y) {
            std::swap_ranges(rgba.begin() + std::ptrdiff_t(row * y),
                             rgba.begin() + std::ptrdiff_t(row * (y + 1)),
                             rgba.begin() + std::ptrdiff_t(row * (h - 1 - y)));
        }
    } else {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, mBackFramebuffer);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    }
    bindTarget();
    mCore->check("drawToBitmapData");
    std::vector<uint32_t> pixels(size_t(w) * size_t(h));
    const bool straight = destination->transparent();
    // An opaque bitmap takes the colour bytes as they are with alpha forced to 255, so bytes 16,
    // 32, 48 become 0xFF102030. A transparent one has its pixels converted by fromRgba.
    for (size_t i = 0; i < pixels.size(); ++i) {
        const uint8_t* p = &rgba[i * 4];
        pixels[i] = straight ? display::PremultipliedPixels::fromRgba(p)
                             : 0xFF000000u | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    }
    destination->setVector(geom::Rectangle(0, 0, w, h), pixels);
}

// Can be called repeatedly: once the core is no longer alive it returns at once, so a later call
// with recreate set schedules nothing.
void GpuContext::dispose(bool recreate) {
    if (!mCore->alive()) return;
    // Bound objects let go first, while the context can still release what they hold.
    mRenderTarget.reset();
    mProgram.reset();
    for (Attribute& a : mAttributes) a = Attribute();
    for (auto& t : mTextures) t.reset();
    mCore->destroy();
    // Returns the size to the not configured state.
    mBackWidth = mBackHeight = 0;
    mBackInWindow = false;
    if (recreate) {
        // The stage is asked for a context of the same profile, and only if it still exists.
        if (Ref<display::GpuStage> stage = mStage.lock()) stage->scheduleCreation(mProfile);
    }
}

// The names are resolved before the context is tested, so a bad name throws even on a disposed
// context, while good names are then ignored. setDepthTest and setCulling keep the same order.
void GpuContext::setBlendFactors(std::string_view sourceFactor,
                                 std::string_view destinationFactor) {
    const GLenum source = blendFactor(sourceFactor);
    const GLenum destination = blendFactor(destinationFactor);
    if (!mCore->makeCurrent()) return;
    // Source times one plus destination times zero is the source itself, so switching blending off
    // gives the same picture.
    if (source == GL_ONE && destination == GL_ZERO) {
        glDisable(GL_BLEND);
    } else {
        glEnable(GL_BLEND);
        glBlendFunc(source, destination);
    }
    mCore->check("setBlendFactors");
}

void GpuContext::setColorMask(bool red, bool green, bool blue, bool alpha) {
    if (!mCore->makeCurrent()) return;
    glColorMask(red, green, blue, alpha);
}

void GpuContext::setDepthTest(bool depthMask, std::string_view passCompareMode) {
    const GLenum mode = compareMode(passCompareMode);
    if (!mCore->makeCurrent()) return;
    // Writes need the test enabled; "always" without writes needs neither.
    if (mode == GL_ALWAYS && !depthMask) {
        glDisable(GL_DEPTH_TEST);
    } else {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(mode);
    }
    glDepthMask(depthMask);
    mCore->check("setDepthTest");
}

void GpuContext::setCulling(std::string_view triangleFaceToCull) {
    const GLenum face = triangleFace(triangleFaceToCull);
    if (!mCore->makeCurrent()) return;
    if (face == GL_NONE) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        glCullFace(face);
    }
}

// Turns the rectangle into whole pixels by rounding its edges, not its size, so rectangles sharing
// an edge neither overlap nor leave a gap. From x 10.2 with width 5 the edges are 10 and 15. A
// part left of or above the target is cut off: x -5 with width 10 gives 0 to 5. Null removes the
// scissor.
void GpuContext::setScissorRectangle(const geom::Rectangle* rectangle) {
    if (!mCore->makeCurrent()) return;
    if (!rectangle) {
        mScissorWidth = -1;
        applyScissor();
        return;
    }
    const GLint x0 = pixelEdge(rectangle->x), y0 = pixelEdge(rectangle->y);
    // The max keeps a negative width from yielding a negative size, which applyScissor would read
    // as no scissor.
    const GLint x1 = std::max(x0, pixelEdge(rectangle->x + rectangle->width));
    const GLint y1 = std::max(y0, pixelEdge(rectangle->y + rectangle->height));
    mScissorX = x0;
    mScissorY = y0;
    mScissorWidth = x1 - x0;
    mScissorHeight = y1 - y0;
    applyScissor();
}

// Attaches the texture to the shared texture framebuffer and makes it the target for later clears
// and draws. mRenderTarget is assigned only after the completeness check, so a refused texture is
// not recorded.
void GpuContext::setRenderToTexture(textures::TextureBase* texture, bool enableDepthAndStencil,
                                    int32_t antiAlias, int32_t surfaceSelector,
                                    int32_t colorOutputIndex) {
    if (!texture) throw TypeError("Parameter texture must be non-null.", 2007);
    if (!mCore->makeCurrent()) return;
    if (texture->core() != mCore.get()) throw Error("The texture belongs to another context.");
    if (texture->disposed()) throw Error("The texture was disposed.");
    glBindFramebuffer(GL_FRAMEBUFFER, mTextureFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                           texture->storageName(), 0);
    // One depth and stencil buffer serves all texture targets and is reallocated only when the
    // size changes. Its contents therefore carry over between textures of equal size unless they
    // are cleared.
    if (enableDepthAndStencil &&
        (texture->width() != mTextureDepthWidth || texture->height() != mTextureDepthHeight)) {
        if (!mTextureDepth) glGenRenderbuffers(1, &mTextureDepth);
        glBindRenderbuffer(GL_RENDERBUFFER, mTextureDepth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, texture->width(),
                              texture->height());
        mTextureDepthWidth = texture->width();
        mTextureDepthHeight = texture->height();
    }
    // The framebuffer is reused, so without depth the earlier attachment has to be removed
    // explicitly.
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              enableDepthAndStencil ? mTextureDepth : 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        bindTarget();
        throw Error("The texture cannot be drawn into.");
    }
    mRenderTarget = texture;
    texture->forgetKeptPicture();
    bindTarget();
    mCore->check("setRenderToTexture");
}

// Forgets the texture even when the context is disposed; only the GL binding depends on a live
// context.
void GpuContext::setRenderToBackBuffer() {
    mRenderTarget.reset();
    if (mCore->makeCurrent()) bindTarget();
}

int32_t GpuContext::targetWidth() const {
    return mRenderTarget ? mRenderTarget->width() : mBackWidth;
}

int32_t GpuContext::targetHeight() const {
    return mRenderTarget ? mRenderTarget->height() : mBackHeight;
}

// The part of the target that drawing can reach, in pixels from its top left. A scissor may extend
// past the target, so both edges are clamped: on a target 100 wide, x 80 with width 50 gives 80 to
// 100. One wholly outside gives an empty rectangle.
geom::Rectangle GpuContext::drawArea() const {
    const double w = targetWidth(), h = targetHeight();
    if (mScissorWidth < 0) return geom::Rectangle(0, 0, w, h);
    const double x0 = std::clamp<double>(mScissorX, 0, w), y0 = std::clamp<double>(mScissorY, 0, h);
    const double x1 = std::clamp<double>(mScissorX + mScissorWidth, 0, w);
    const double y1 = std::clamp<double>(mScissorY + mScissorHeight, 0, h);
    return geom::Rectangle(x0, y0, x1 - x0, y1 - y0);
}

Ref<GpuProgram> GpuContext::createProgram() {
    requireLive();
    return Ref<GpuProgram>::adopt(new GpuProgram(mCore));
}

// Usage and size are checked before the context, so wrong arguments are reported as such even
// after disposal. createIndexBuffer does the same.
Ref<GpuVertexBuffer> GpuContext::createVertexBuffer(int32_t numVertices, int32_t data32PerVertex,
                                                    std::string_view bufferUsage) {
    const bool dynamic = dynamicUsage(bufferUsage);
    if (numVertices < 1 || numVertices > GpuVertexBuffer::MAX_VERTICES || data32PerVertex < 1 ||
        data32PerVertex > GpuVertexBuffer::MAX_DATA_PER_VERTEX) {
        throw ArgumentError("Invalid vertex buffer size.");
    }
    requireLive();
    return Ref<GpuVertexBuffer>::adopt(
        new GpuVertexBuffer(mCore, numVertices, data32PerVertex, dynamic));
}

Ref<GpuIndexBuffer> GpuContext::createIndexBuffer(int32_t numIndices,
                                                  std::string_view bufferUsage) {
    const bool dynamic = dynamicUsage(bufferUsage);
    if (numIndices < 1 || numIndices > GpuIndexBuffer::MAX_INDICES) {
        throw ArgumentError("Invalid index buffer size.");
    }
    requireLive();
    return Ref<GpuIndexBuffer>::adopt(new GpuIndexBuffer(mCore, numIndices, dynamic));
}

// The format is checked first, but the size only after requireLive, since its upper limit comes
// from the core.
Ref<textures::Texture> GpuContext::createTexture(int32_t width, int32_t height,
                                                 std::string_view format,
                                                 bool optimizeForRenderToTexture,
                                                 int32_t streamingLevels) {
    if (!GpuContextTextureFormat::isValid(format)) {
        throw ArgumentError("Invalid texture format: " + std::string(format));
    }
    requireLive();
    if (!isPowerOfTwo(width) || !isPowerOfTwo(height) || width > maxTextureSize() ||
        height > maxTextureSize()) {
        throw ArgumentError("Invalid texture size: sides must be powers of two up to " +
                            std::to_string(maxTextureSize()) + ".");
    }
    return Ref<textures::Texture>::adopt(new textures::Texture(
        mCore, width, height, std::string(format), optimizeForRenderToTexture));
}

// Like createTexture, but only the width must be a power of two; 512 by 300 is accepted. The last
// constructor argument marks the texture as this kind.
Ref<textures::Texture> GpuContext::createTopRowsTexture(int32_t width, int32_t rows,
                                                        std::string_view format) {
    if (!GpuContextTextureFormat::isValid(format)) {
        throw ArgumentError("Invalid texture format: " + std::string(format));
    }
    requireLive();
    if (!isPowerOfTwo(width) || width > maxTextureSize() || rows < 1 || rows > maxTextureSize()) {
        throw ArgumentError(
            "Invalid texture size: the width must be a power of two and the rows "
            "from 1 up to " +
            std::to_string(maxTextureSize()) + ".");
    }
    return Ref<textures::Texture>::adopt(
        new textures::Texture(mCore, width, rows, std::string(format), false, true));
}

Ref<textures::RectangleTexture> GpuContext::createRectangleTexture(
    int32_t width, int32_t height, std::string_view format, bool optimizeForRenderToTexture) {
    if (!GpuContextTextureFormat::isValid(format)) {
        throw ArgumentError("Invalid texture format: " + std::string(format));
    }
    requireLive();
    if (width < 1 || height < 1 || width > maxTextureSize() || height > maxTextureSize()) {
        throw ArgumentError("Invalid texture size: sides must be from 1 to " +
                            std::to_string(maxTextureSize()) + ".");
    }
    return Ref<textures::RectangleTexture>::adopt(new textures::RectangleTexture(
        mCore, width, height, std::string(format), optimizeForRenderToTexture));
}

// Makes no GL call, so it needs no live context. Null is allowed and leaves no program, which
// checkDraw then refuses.
void GpuContext::setProgram(GpuProgram* program) {
    if (program && program->core() != mCore.get()) {
        throw Error("The program belongs to another context.");
    }
    mProgram = program;
}

// Returns the place in the chosen bank where the caller must write four floats for each of the
// numRegisters registers. Both callers finish their own checks first and then fill the whole
// range.
float* GpuContext::constants(std::string_view programType, int32_t firstRegister,
                             int32_t numRegisters) {
    ConstantBank* bank = nullptr;
    if (programType == GpuContextProgramType::VERTEX) bank = &mCore->vertexConstants;
    if (programType == GpuContextProgramType::FRAGMENT) bank = &mCore->fragmentConstants;
    if (!bank) throw ArgumentError("Invalid program type: " + std::string(programType));
    // The sum is taken in 64 bits so that large arguments cannot wrap past the test. In a bank of
    // 128 registers, 4 registers from 126 end at 130 and are refused, while 4 from 124 fit
    // exactly.
    if (firstRegister < 0 || numRegisters < 0 ||
        int64_t(firstRegister) + numRegisters > int64_t(bank->registers())) {
        throw RangeError("The constants pass the end of the " + std::string(programType) +
                         " bank.");
    }
    return bank->write(uint32_t(firstRegister), uint32_t(numRegisters));
}

void GpuContext::setProgramConstantsFromVector(std::string_view programType, int32_t firstRegister,
                                               std::span<const double> data, int32_t numRegisters) {
    // -1 takes the count from the data: 8 values make 2 registers, 10 are refused. With an
    // explicit count the data may be longer, and the surplus is ignored.
    if (numRegisters == -1) {
        if (data.size() % 4 != 0)
            throw RangeError("The vector is not a whole number of registers.");
        numRegisters = int32_t(data.size() / 4);
    }
    if (numRegisters < 0 || data.size() < size_t(numRegisters) * 4) {
        throw RangeError("The vector is shorter than the registers.");
    }
    float* out = constants(programType, firstRegister, numRegisters);
    for (size_t i = 0; i < size_t(numRegisters) * 4; ++i) out[i] = float(data[i]);
}

// Fills four registers, one for each row of the matrix when transposedMatrix is set, and one for
// each column otherwise.
void GpuContext::setProgramConstantsFromMatrix(std::string_view programType, int32_t firstRegister,
                                               const geom::Matrix3D& matrix,
                                               bool transposedMatrix) {
    float* out = constants(programType, firstRegister, 4);
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            // rawData is column by column: element (row, column) at 4 * column + row.
            out[r * 4 + c] = float(transposedMatrix ? matrix.rawData[size_t(4 * c + r)]
                                                    : matrix.rawData[size_t(4 * r + c)]);
        }
    }
}

// Records the buffer for checkDraw and sets the GL attribute at once. The offset counts 32-bit
// values, not bytes. A null buffer switches the attribute off, but the format name must be valid
// even then.
void GpuContext::setVertexBufferAt(int32_t index, GpuVertexBuffer* buffer, int32_t bufferOffset,
                                   std::string_view format) {
    if (index < 0 || index >= MAX_ATTRIBUTES) throw RangeError("Invalid vertex attribute index.");
    using F = GpuContextVertexBufferFormat;
    static const std::pair<const char*, GLenum> table[] = {
        {F::BYTES_4, 0}, {F::FLOAT_1, 1}, {F::FLOAT_2, 2}, {F::FLOAT_3, 3}, {F::FLOAT_4, 4}};
    // The table's numbers are component counts, not GL names; 0 marks the format of four bytes,
    // which together fill one 32-bit value of the vertex.
    const int32_t components = int32_t(lookup(format, table, "vertex buffer format"));
    const int32_t values = components == 0 ? 1 : components;
    if (buffer) {
        if (buffer->core() != mCore.get()) throw Error("The buffer belongs to another context.");
        if (buffer->disposed()) throw Error("The vertex buffer was disposed.");
        // With 8 values per vertex, three floats at offset 3 end at 6 and fit; at offset 6 they
        // would run into the next vertex and are refused.
        if (bufferOffset < 0 || bufferOffset + values > buffer->data32PerVertex()) {
            throw RangeError("The attribute passes the end of the vertex.");
        }
    }
    if (!mCore->makeCurrent()) return;
    const GLuint at = GLuint(index);
    if (!buffer) {
        mAttributes[size_t(index)] = Attribute();
        glDisableVertexAttribArray(at);
        return;
    }
    mAttributes[size_t(index)] = Attribute{buffer, bufferOffset, values};
    // glVertexAttribPointer takes the buffer bound at that moment, so the binding has to come
    // first.
    glBindBuffer(GL_ARRAY_BUFFER, buffer->glName());
    const GLsizei stride = GLsizei(buffer->data32PerVertex() * 4);
    const void* offset = reinterpret_cast<const void*>(uintptr_t(bufferOffset) * 4);
    if (components == 0) {
        // GL_TRUE normalises the bytes, so 255 reaches the program as 1.0.
        glVertexAttribPointer(at, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, offset);
    } else {
        glVertexAttribPointer(at, components, GL_FLOAT, GL_FALSE, stride, offset);
    }
    glEnableVertexAttribArray(at);
    mCore->check("setVertexBufferAt");
}

// Only records the texture; a disposed one is noticed at the draw. The sampler number is the one
// in the shader code, not a GL texture unit, and bindTextures maps between them.
void GpuContext::setTextureAt(int32_t sampler, textures::TextureBase* texture) {
    if (sampler < 0 || sampler >= MAX_SAMPLERS) throw RangeError("Invalid sampler index.");
    if (texture && texture->core() != mCore.get()) {
        throw Error("The texture belongs to another context.");
    }
    mTextures[size_t(sampler)] = texture;
}

// Tests everything a draw depends on before any GL call is made for it, since OpenGL leaves reads
// past a buffer's end undefined. Buffers and textures can be disposed after being set, so they are
// tested again here.
void GpuContext::checkDraw(GpuIndexBuffer* indexBuffer, int32_t firstIndex, int32_t count) const {
    if (indexBuffer->core() != mCore.get() || indexBuffer->disposed()) {
        throw Error("The index buffer was disposed or belongs to another context.");
    }
    if (firstIndex < 0 || count < 0 || int64_t(firstIndex) + count > indexBuffer->numIndices()) {
        throw RangeError("The triangles pass the end of the index buffer.");
    }
    if (!mProgram || mProgram->disposed() || !mProgram->linked()) {
        throw Error("No program with code is set.");
    }
    if (mRenderTarget ? mRenderTarget->disposed() : mBackWidth == 0) {
        throw Error("There is no target to draw into.");
    }
    const GlslProgram& code = mProgram->linked()->code;
    // The highest index in the drawn range is found once and compared with each attribute's
    // buffer: index 99 needs at least 100 vertices.
    const uint32_t highest = indexBuffer->maxIndex(firstIndex, count);
    for (int32_t i = 0; i < MAX_ATTRIBUTES; ++i) {
        // Attributes the program does not read may be missing or too short without harm.
        if (!(code.attributeMask & 1u << i)) continue;
        const Attribute& a = mAttributes[size_t(i)];
        if (!a.buffer || a.buffer->disposed()) {
            throw Error("Vertex attribute va" + std::to_string(i) + " has no buffer.");
        }
        // An empty range reads no vertex, so its highest index says nothing.
        if (count > 0 && highest >= uint32_t(a.buffer->numVertices())) {
            throw RangeError("An index passes the end of the vertex buffer of va" +
                             std::to_string(i) + ".");
        }
    }
    for (const GlslProgram::SamplerUnit& unit : code.units) {
        const textures::TextureBase* t = mTextures[unit.sampler].get();
        // Sampling a texture while drawing into it is a feedback loop, whose result OpenGL leaves
        // undefined.
        const char* fault = !t || t->disposed()        ? " has no texture."
                            : t == mRenderTarget.get() ? " samples the texture being drawn into."
                                                       : nullptr;
        if (fault) throw Error("Sampler fs" + std::to_string(unit.sampler) + fault);
    }
}

// Relies on checkDraw having found a live texture for every unit. Units follow the program's list,
// not the sampler numbers: if sampler 0 is used with two sets of flags, its texture is bound to
// two units. The sampler objects override the texture's own filter and wrap settings, so one
// texture can be read in both ways.
void GpuContext::bindTextures() {
    const GlslProgram& code = mProgram->linked()->code;
    for (size_t i = 0; i < code.units.size(); ++i) {
        glActiveTexture(GLenum(GL_TEXTURE0 + i));
        glBindTexture(GL_TEXTURE_2D, mTextures[code.units[i].sampler]->storageName());
        glBindSampler(GLuint(i), mCore->sampler(code.units[i].flags));
    }
}

void GpuContext::drawTriangles(GpuIndexBuffer* indexBuffer, int32_t firstIndex,
                               int32_t numTriangles) {
    if (!indexBuffer) throw TypeError("Parameter indexBuffer must be non-null.", 2007);
    requireLive();
    // -1 takes all whole triangles from firstIndex on: 100 indices from 0 give 99. An explicit
    // count is multiplied in 64 bits and capped, so that a huge number is refused by checkDraw
    // instead of wrapping to a small or negative one.
    const int32_t count = numTriangles == -1
                              ? (indexBuffer->numIndices() - firstIndex) / 3 * 3
                              : int32_t(std::min<int64_t>(int64_t(numTriangles) * 3, INT32_MAX));
    drawElements(GL_TRIANGLES, indexBuffer, firstIndex, count);
}

// Each index after the first two adds a triangle, so the count is in indices and needs no rounding
// to threes.
void GpuContext::drawTriangleStrip(GpuIndexBuffer* indexBuffer, int32_t firstIndex,
                                   int32_t numIndices) {
    if (!indexBuffer) throw TypeError("Parameter indexBuffer must be non-null.", 2007);
    requireLive();
    drawElements(GL_TRIANGLE_STRIP, indexBuffer, firstIndex,
                 numIndices == -1 ? indexBuffer->numIndices() - firstIndex : numIndices);
}

// The common end of both draw methods. The checks come first, even for an empty draw, so wrong
// arguments throw before any state changes.
void GpuContext::drawElements(uint32_t mode, GpuIndexBuffer* indexBuffer, int32_t firstIndex,
                              int32_t count) {
    checkDraw(indexBuffer, firstIndex, count);
    if (count == 0) return;
    // The draw changes the pixels, so a clear colour noted by clear no longer describes the
    // texture.
    if (mRenderTarget) mRenderTarget->forgetKeptPicture();
    bindTextures();
    mCore->useProgram(*mProgram->linked());
    // With mBackDrawn off, back buffer draws stop here after the checks and bindings, and the flag
    // makes drawToBitmapData refuse until the next colour clear. Draws into textures go on as
    // usual.
    if (!mRenderTarget && !mBackDrawn) {
        mBackMissedDraw = true;
        return;
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer->glName());
    // Indices are 16 bits wide, so the offset into the bound index buffer is two bytes for each:
    // index 30 starts at byte 60.
    glDrawElements(GLenum(mode), count, GL_UNSIGNED_SHORT,
                   reinterpret_cast<const void*>(uintptr_t(firstIndex) * 2));
    mCore->check("drawTriangles");
}

bool GpuContext::blockCompression() const {
    return mCore->blockCompression;
}

bool GpuContext::driverBlockCompression() const {
    return mCore->driverBlockCompression;
}

// Can switch compression off, but on only where the driver has it. Switching it off also selects
// Rgba8 for decoded blocks.
void GpuContext::setBlockCompressionForTesting(bool value) {
    mCore->blockCompression = value && mCore->driverBlockCompression;
    if (!value) mCore->decodedBlocks = ContextCore::DecodedBlocks::Rgba8;
}

// Sets the core's flag for the lifetime of this object and restores the earlier value, so nested
// scopes leave an outer one's setting intact. Sharing the core keeps the flag's storage valid even
// if the context goes first. A null context makes the object do nothing.
GpuContext::FullDepthDecodes::FullDepthDecodes(GpuContext* context)
    : mCore(context ? context->mCore : nullptr) {
    if (!mCore) return;
    mWas = mCore->fullDepthDecodes;
    mCore->fullDepthDecodes = true;
}

GpuContext::FullDepthDecodes::~FullDepthDecodes() {
    if (mCore) mCore->fullDepthDecodes = mWas;
}

// The same scoped pattern as FullDepthDecodes, for the compressedUploads flag: nested objects must
// end in reverse order for the first value to return.
GpuContext::CompressedUploads::CompressedUploads(GpuContext* context)
    : mCore(context ? context->mCore : nullptr) {
    if (!mCore) return;
    mWas = mCore->compressedUploads;
    mCore->compressedUploads = true;
}

GpuContext::CompressedUploads::~CompressedUploads() {
    if (mCore) mCore->compressedUploads = mWas;
}

std::string_view GpuContext::blockStorage() const {
    return mCore->blockStorageName();
}

// Affects storage allocated afterwards; a back buffer keeps its present format until
// configureBackBuffer runs again.
void GpuContext::setBgraStorageForTesting(bool value) {
    mCore->bgraStorage = value;
}

// Switches block compression off for either value, since the choice between Packed16 and Rgba8
// concerns decoded blocks. setBlockCompressionForTesting(true) turns compression on again where
// the driver has it.
void GpuContext::setPackedBlocksForTesting(bool value) {
    mCore->blockCompression = false;
    mCore->decodedBlocks =
        value ? ContextCore::DecodedBlocks::Packed16 : ContextCore::DecodedBlocks::Rgba8;
}

GpuResourceCounts GpuContext::resourceCounts() const {
    return mCore->counts;
}

size_t GpuContext::compiledProgramCount() const {
    return mCore->compiledProgramCount();
}

size_t GpuContext::driverProgramCount() const {
    return mCore->driverProgramCount();
}

}  // namespace platform::gpu
