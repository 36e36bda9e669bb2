#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/Value.h"
#include "platform/geom/Rectangle.h"
#include "toolkit/core/ToolkitControl.h"

namespace engine::display {
class Image;
}
namespace engine::textures {
class Texture;
}
namespace platform::display {
class BitmapData;
class Loader;
}  // namespace platform::display
namespace platform::events {
class Event;
}
namespace platform::net {
class URLLoader;
}

namespace toolkit::controls {

// A control that shows one picture: a texture the caller has, or a PNG or JPEG picture it loads
// from a URL and turns into a texture of its own. Without an explicit size it measures itself
// from the picture (times `textureScale`, plus the padding); the picture is fitted into the
// box inside the padding, keeping its aspect ratio unless told otherwise. A finished load sends
// "complete", a failed one "error" with the loader's error event as data; a texture source sends
// nothing. Changing the source releases what the control made and stops a load under way.
class ImageLoader : public core::ToolkitControl {
public:
    ImageLoader();
    ~ImageLoader() override;
    PLATFORM_CLASS_NAME("toolkit.controls::ImageLoader")

    const platform::PropertyTable* properties() const override;
    static const platform::PropertyTable& propertyTable();

    // A texture, or a URL string; anything else shows nothing.
    const platform::Value& source() const { return mSource; }
    virtual void setSource(const platform::Value& value);
    // A texture is committed for the present source.
    bool isLoaded() const { return mIsLoaded; }
    double textureScale() const { return mTextureScale; }
    void setTextureScale(double value);
    const std::string& smoothing() const { return mSmoothing; }
    // Checked by the image when the styles are applied ("none", "bilinear", "trilinear").
    void setSmoothing(const std::string& value);
    uint32_t color() const { return mColor; }
    void setColor(uint32_t value);
    // Draw at whole stage pixels.
    bool snapToPixels() const { return mSnapToPixels; }
    void setSnapToPixels(bool value) { mSnapToPixels = value; }
    bool maintainAspectRatio() const { return mMaintainAspectRatio; }
    void setMaintainAspectRatio(bool value);
    // The shown texture's frame size, 0 without one.
    double originalSourceWidth() const;
    double originalSourceHeight() const;
    // While true, a loaded picture waits instead of becoming a texture; setting it back to
    // false makes the texture of a waiting picture at once.
    bool delayTextureCreation() const { return mDelayTextureCreation; }
    void setDelayTextureCreation(bool value);
    // Reads the top padding; writes all four.
    double padding() const { return mPaddingTop; }
    void setPadding(double value);
    double paddingTop() const { return mPaddingTop; }
    void setPaddingTop(double value);
    double paddingRight() const { return mPaddingRight; }
    void setPaddingRight(double value);
    double paddingBottom() const { return mPaddingBottom; }
    void setPaddingBottom(double value);
    double paddingLeft() const { return mPaddingLeft; }
    void setPaddingLeft(double value);

    // Stops a load under way and releases what the control made.
    void dispose() override;
    void render(engine::core::RenderSupport& support, double parentAlpha) override;
    // Not while snapping moves the picture to whole pixels.
    bool drawsChildrenAsPlaced() const override;

    engine::display::Image* imageForTesting() const { return image.get(); }
    bool isLoadingForTesting() const { return static_cast<bool>(loader); }

protected:
    void draw() override;
    virtual bool autoSizeIfNeeded();
    virtual void commitData();
    virtual void commitStyles();
    virtual void layout();
    virtual void commitTexture();
    virtual void cleanupTexture();
    virtual void replaceTexture(platform::display::BitmapData* bitmapData);
    // The picture is decoded: it becomes the texture (or waits while creation is delayed).
    virtual void loader_completeHandler(platform::events::Event* event);
    // "ioError" or "securityError" of the download or the decoding: nothing is shown.
    virtual void loader_errorHandler(platform::events::Event* event);

    platform::Ref<engine::display::Image> image;
    // Decodes the downloaded bytes; set while a load runs.
    platform::Ref<platform::display::Loader> loader;

private:
    // The bytes are in: a reply outside the HTTP success range is an error, anything else goes
    // to the decoder.
    void download_completeHandler(platform::events::Event* event);
    void download_statusHandler(platform::events::Event* event);
    void startLoading(const std::string& url);
    // Removes the control's listeners and closes the loader (errors of closing ignored).
    void stopLoading();
    void setPaddingSide(double& field, double value);

    // Null while no URL was committed.
    std::optional<std::string> mLastURL;
    std::optional<platform::geom::Rectangle> mTextureFrame;
    platform::Ref<engine::textures::Texture> mTexture;
    platform::Ref<platform::display::BitmapData> mTextureBitmapData;
    bool mIsTextureOwner = false;
    platform::Value mSource = nullptr;
    bool mIsLoaded = false;
    double mTextureScale = 1;
    std::string mSmoothing = "bilinear";
    uint32_t mColor = 0xffffff;
    bool mSnapToPixels = false;
    bool mMaintainAspectRatio = true;
    platform::Ref<platform::display::BitmapData> mPendingTexture;
    bool mDelayTextureCreation = false;
    double mPaddingTop = 0;
    double mPaddingRight = 0;
    double mPaddingBottom = 0;
    double mPaddingLeft = 0;
    // Fetches the bytes of the URL; set while a load runs.
    platform::Ref<platform::net::URLLoader> mDownload;
    int mDownloadStatus = 0;
    platform::Function mCompleteListener;
    platform::Function mErrorListener;
    platform::Function mDownloadCompleteListener;
    platform::Function mDownloadStatusListener;
};

}  // namespace toolkit::controls
