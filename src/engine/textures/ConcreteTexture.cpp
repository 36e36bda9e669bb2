/*
 * Fills a GPU texture from a bitmap, a compressed file or a flat colour, and rebuilds it after a
 * lost context. The uploads and clear() set mDataUploaded, while createBase() resets it with each
 * new GPU texture; onContextCreated() reads it to learn whether the restore callback supplied
 * contents. Two listeners can be active, one on the engine for new contexts and one on the GPU
 * texture for a finished upload. Each is stored with the object it was added to, so it is removed
 * from that same object even if the current engine or mBase has changed.
 */
#include "engine/textures/ConcreteTexture.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/RenderSupport.h"
#include "engine/errors/MissingContextError.h"
#include "engine/events/Event.h"
#include "platform/Error.h"
#include "platform/FunctionObject.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/events/Event.h"
#include "platform/gpu/GpuContext.h"
#include "platform/gpu/textures/RectangleTexture.h"
#include "platform/gpu/textures/Texture.h"

namespace engine::textures {

using platform::display::BitmapData;
using platform::geom::Matrix;
using platform::geom::Point;
using platform::geom::Rectangle;

// The scale divides width() and height(), so it must be above 0: 256 native pixels at scale 2
// measure 128.
ConcreteTexture::ConcreteTexture(platform::Ref<platform::gpu::textures::TextureBase> base,
                                 std::string format, int32_t width, int32_t height, bool mipMapping,
                                 bool premultipliedAlpha, bool optimizedForRenderTexture,
                                 double scale, bool repeat)
    : mBase(std::move(base)),
      mFormat(std::move(format)),
      mWidth(width),
      mHeight(height),
      mMipMapping(mipMapping),
      mPremultipliedAlpha(premultipliedAlpha),
      mOptimizedForRenderTexture(optimizedForRenderTexture),
      mScale(scale > 0 ? scale : 1.0),
      mRepeat(repeat) {}

ConcreteTexture::~ConcreteTexture() {
    stopListening();
    stopWaitingForUpload();
}

// mBase stays set but disposed. Clearing the restore callback also removes the engine listener, so
// a later context does not re-create the texture.
void ConcreteTexture::dispose() {
    if (mBase) mBase->dispose();
    setOnRestore(nullptr);
    Texture::dispose();
}

void ConcreteTexture::uploadBitmap(platform::display::Bitmap* bitmap) {
    if (!bitmap) throw platform::NullReferenceError();
    uploadBitmapData(bitmap->bitmapData());
}

void ConcreteTexture::uploadBitmapData(BitmapData* data) {
    if (!data) throw platform::NullReferenceError();
    platform::Ref<BitmapData> padded;
    // A 100 x 60 picture for a 128 x 64 texture gains 28 transparent columns at the right and 4
    // rows at the bottom; a larger picture is cropped. From here on data points at the padded
    // copy, which must live until the uploads are done.
    if (data->width() != mWidth || data->height() != mHeight) {
        padded = platform::make<BitmapData>(mWidth, mHeight, true, 0);
        padded->copyPixels(data, data->rect(), Point(0, 0));
        data = padded.get();
    }

    if (auto* texture = dynamic_cast<platform::gpu::textures::Texture*>(mBase.get())) {
        // Both sides must exceed 1, so an 8 x 1 picture uploads level 0 only.
        const bool mipLevels = mMipMapping && data->width() > 1 && data->height() > 1;
        // The driver makes the storage once, with the whole chain, before level 0 arrives.
        if (mipLevels) texture->reserveLevels(31);
        texture->uploadFromBitmapData(data, 0);
        if (mipLevels) {
            int32_t currentWidth = data->width() >> 1;
            int32_t currentHeight = data->height() >> 1;
            uint32_t level = 1;
            auto canvas = platform::make<BitmapData>(currentWidth, currentHeight, true, 0);
            Matrix transform;
            transform.scale(0.5, 0.5);
            Rectangle bounds;
            // Each level is drawn from the full picture, never from the level above it.
            while (currentWidth >= 1 || currentHeight >= 1) {
                // A side that has reached 0 still holds one pixel of the level: clearing
                // nothing would leave the previous level's pixels under the new drawing.
                bounds.width = std::max(1, currentWidth);
                bounds.height = std::max(1, currentHeight);
                canvas->fillRect(bounds, 0);
                canvas->draw(data, &transform, nullptr, true);
                const int32_t levelWidth = std::max(1, data->width() >> level);
                const int32_t levelHeight = std::max(1, data->height() >> level);
                auto levelData = platform::make<BitmapData>(levelWidth, levelHeight, true, 0);
                levelData->copyPixels(canvas, Rectangle(0, 0, levelWidth, levelHeight),
                                      Point(0, 0));
                texture->uploadFromBitmapData(levelData, level);
                levelData->dispose();
                ++level;
                // The scale accumulates: 0.5 for level 1, 0.25 for level 2, and so on, always
                // relative to the full picture.
                transform.scale(0.5, 0.5);
                currentWidth >>= 1;
                currentHeight >>= 1;
            }
            canvas->dispose();
        }
    } else if (auto* rectangle =
                   dynamic_cast<platform::gpu::textures::RectangleTexture*>(mBase.get())) {
        rectangle->uploadFromBitmapData(data);
    }

    if (padded) padded->dispose();
    mDataUploaded = true;
}

void ConcreteTexture::uploadCtfData(platform::utils::ByteArray* data, int32_t offset,
                                    const platform::Value& async) {
    // A function implies an asynchronous upload; without one, only a true boolean does.
    const platform::Function callback = platform::toFunction(async);
    const bool asynchronous = callback || (async.isBool() && async.asBool());
    auto* texture = dynamic_cast<platform::gpu::textures::Texture*>(mBase.get());
    if (!texture) throw platform::Error("This texture type does not support CTF data");
    // Checked before the cast below, which would turn -1 into 4294967295.
    if (offset < 0) throw platform::RangeError("The offset is negative.");
    if (callback) {
        // A new upload with a callback replaces a pending one, whose callback is then not called.
        stopWaitingForUpload();
        mUploadingBase = mBase;
        mOnReady = callback;
        mReadyListener = platform::Function::weak(this, &ConcreteTexture::onTextureReady);
        texture->addEventListener(platform::events::Event::TEXTURE_READY, mReadyListener);
    }
    try {
        texture->uploadCompressedTextureFromByteArray(data, uint32_t(offset), asynchronous);
    } catch (...) {
        // Refused data brings no "textureReady": the listener would wait for ever.
        if (callback) stopWaitingForUpload();
        throw;
    }
    // Set once the upload call returns, even if an asynchronous upload is still running, so
    // onContextCreated() does not clear over it.
    mDataUploaded = true;
}

void ConcreteTexture::onTextureReady() {
    // The callback may drop the last outside reference to this texture; keep holds it until the
    // call returns.
    const platform::Ref<ConcreteTexture> keep(this);
    // Copied first because stopWaitingForUpload() empties mOnReady. Waiting ends before the call,
    // so a callback that starts another upload keeps its new listener.
    const platform::Function callback = mOnReady;
    stopWaitingForUpload();
    if (callback.length() == 1) {
        callback(this);
    } else {
        callback();
    }
}

void ConcreteTexture::stopWaitingForUpload() {
    if (mUploadingBase) {
        mUploadingBase->removeEventListener(platform::events::Event::TEXTURE_READY, mReadyListener);
    }
    mUploadingBase = nullptr;
    mReadyListener = nullptr;
    mOnReady = nullptr;
}

void ConcreteTexture::clear(uint32_t color, double alpha) {
    platform::gpu::GpuContext* context = core::Engine::currentContext();
    if (!context) throw errors::MissingContextError();
    // Channels are multiplied by alpha and truncated: 0xFF8040 at alpha 0.5 becomes 0x7F4020.
    if (mPremultipliedAlpha && alpha < 1.0) {
        const auto red = static_cast<uint32_t>(((color >> 16) & 0xFF) * alpha);
        const auto green = static_cast<uint32_t>(((color >> 8) & 0xFF) * alpha);
        const auto blue = static_cast<uint32_t>((color & 0xFF) * alpha);
        color = red << 16 | green << 8 | blue;
    }
    context->setRenderToTexture(mBase, false, 0, 0, 0);
    try {
        core::RenderSupport::clear(color, alpha);
    } catch (const platform::Error&) {
        // A clear the driver refuses leaves the texture as it was; the target is reset anyway.
    }
    context->setRenderToBackBuffer();
    mDataUploaded = true;
}

// The old mBase is read only to pick the kind of its replacement, so it must still be set here,
// though it may already be disposed.
void ConcreteTexture::createBase() {
    platform::gpu::GpuContext* context = core::Engine::currentContext();
    if (!context) throw errors::MissingContextError();
    if (dynamic_cast<platform::gpu::textures::RectangleTexture*>(mBase.get())) {
        mBase =
            context->createRectangleTexture(mWidth, mHeight, mFormat, mOptimizedForRenderTexture);
    } else if (mBase && mBase->takesTopRows()) {
        // Every upload after a release or a lost context crops the file as the first did.
        mBase = context->createTopRowsTexture(mWidth, mHeight, mFormat);
    } else {
        mBase = context->createTexture(mWidth, mHeight, mFormat, mOptimizedForRenderTexture, 0);
    }
    mDataUploaded = false;
}

void ConcreteTexture::releaseStorage() {
    // The pending upload belongs to the GPU texture about to go, so its callback is dropped.
    stopWaitingForUpload();
    if (mBase) mBase->dispose();
    createBase();
}

void ConcreteTexture::setOnRestore(platform::Function callback) {
    // Removing the earlier listener first keeps at most one registered, however often the callback
    // is replaced.
    stopListening();
    core::Engine* engine = core::Engine::current();
    if (core::Engine::handleLostContext() && callback && engine) {
        mOnRestore = std::move(callback);
        mRestoreEngine = engine;
        mContextListener = platform::Function::weak(this, &ConcreteTexture::onContextCreated);
        engine->addEventListener(events::Event::GPU_CONTEXT_CREATE, mContextListener);
    } else {
        mOnRestore = nullptr;
    }
}

void ConcreteTexture::stopListening() {
    if (core::Engine* engine = mRestoreEngine.get()) {
        engine->removeEventListener(events::Event::GPU_CONTEXT_CREATE, mContextListener);
    }
    mRestoreEngine = nullptr;
    mContextListener = nullptr;
}

// The GPU texture must exist before the callback uploads into it. If the callback uploads nothing,
// the flag reset by createBase() is still false and the texture is cleared to transparent black.
void ConcreteTexture::onContextCreated() {
    createBase();
    mOnRestore();
    if (!mDataUploaded) clear();
}

}  // namespace engine::textures
