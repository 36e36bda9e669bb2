#pragma once

#include <cstdint>
#include <string>

#include "engine/textures/Texture.h"
#include "platform/Function.h"
#include "platform/Value.h"

namespace platform::events {
class Event;
}
namespace engine::core {
class Engine;
}

namespace engine::textures {

// The one kind of texture that owns a GPU texture: a power-of-two texture with mip levels, one
// that holds the top rows of a compressed texture file, or a rectangle texture of any size. It
// uploads pictures (padded to its native size, mip levels made from the full picture), clears
// itself to a colour, and, while the engine handles lost contexts, re-creates its GPU texture on a
// new context and calls its restore callback.
class ConcreteTexture : public Texture {
public:
    // width and height are the native size in pixels; a scale not above 0 becomes 1.
    ConcreteTexture(platform::Ref<platform::gpu::textures::TextureBase> base, std::string format,
                    int32_t width, int32_t height, bool mipMapping, bool premultipliedAlpha,
                    bool optimizedForRenderTexture = false, double scale = 1, bool repeat = false);
    ~ConcreteTexture() override;
    PLATFORM_CLASS_NAME("engine.textures::ConcreteTexture")

    // Releases the GPU texture and forgets the restore callback.
    void dispose() override;
    // The picture a bitmap shows.
    void uploadBitmap(platform::display::Bitmap* bitmap);
    // Level 0 and, for a power-of-two texture with mip maps and a picture wider and taller than
    // one pixel, every smaller level down to 1 x 1. A picture of another size than the native
    // one is placed at the top left of a transparent one of that size first.
    void uploadBitmapData(platform::display::BitmapData* data);
    // Uploads a compressed texture file from offset on into the power-of-two GPU texture
    // (Error "This texture type does not support CTF data" for a rectangle texture). `async` a
    // function or true: the upload completes on a later turn; a function is then called with
    // this texture when it declares one parameter, else with none. Anything else: synchronous.
    // Errors of the upload reach the caller.
    void uploadCtfData(platform::utils::ByteArray* data, int32_t offset = 0,
                       const platform::Value& async = nullptr);
    // Fills the texture with one colour (premultiplied here when the texture is). Needs a
    // context (MissingContextError).
    void clear(uint32_t color = 0, double alpha = 0.0);
    // Makes a fresh GPU texture of the same kind, size, format and render-target option on the
    // current context (after a loss: the old one went with its context).
    void createBase();
    // Lets the GPU texture and its storage go and puts an empty one of the same kind in its
    // place: its textures stay valid and show the next upload (until then, nothing to show).
    // For a texture that is cheap to upload again and not shown for a while.
    void releaseStorage();

    bool optimizedForRenderTexture() const { return mOptimizedForRenderTexture; }
    const platform::Function& onRestore() const { return mOnRestore; }
    // Kept, and called after a new context was set up, only while the engine handles lost
    // contexts; otherwise nothing is kept.
    void setOnRestore(platform::Function callback);

    platform::gpu::textures::TextureBase* base() const override { return mBase.get(); }
    ConcreteTexture* root() const override { return const_cast<ConcreteTexture*>(this); }
    const std::string& format() const override { return mFormat; }
    double width() const override { return mWidth / mScale; }
    double height() const override { return mHeight / mScale; }
    double nativeWidth() const override { return mWidth; }
    double nativeHeight() const override { return mHeight; }
    double scale() const override { return mScale; }
    bool mipMapping() const override { return mMipMapping; }
    bool premultipliedAlpha() const override { return mPremultipliedAlpha; }
    bool repeat() const override { return mRepeat; }

private:
    void onContextCreated();
    void onTextureReady();
    void stopWaitingForUpload();
    void stopListening();

    platform::Ref<platform::gpu::textures::TextureBase> mBase;
    std::string mFormat;
    int32_t mWidth;
    int32_t mHeight;
    bool mMipMapping;
    bool mPremultipliedAlpha;
    bool mOptimizedForRenderTexture;
    double mScale;
    bool mRepeat;
    platform::Function mOnRestore;
    bool mDataUploaded = false;
    // The engine whose "gpuContextCreate" this texture listens to, while it does.
    platform::WeakRef<core::Engine> mRestoreEngine;
    platform::Function mContextListener;
    // While an asynchronous upload with a callback runs: the GPU texture listened to, the
    // listener and the callback.
    platform::Ref<platform::gpu::textures::TextureBase> mUploadingBase;
    platform::Function mReadyListener;
    platform::Function mOnReady;
};

}  // namespace engine::textures
