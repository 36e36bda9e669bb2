/*
 * Turns a source into a child image in two ways that meet in commitTexture. A caller's texture is
 * committed directly by commitData, while a URL passes through an asynchronous chain: startLoading
 * fetches bytes, download_completeHandler hands them to the decoder, and loader_completeHandler
 * passes the decoded bitmap to replaceTexture or parks it. Setters record values and raise
 * invalidation flags, and draw later answers the flags in a fixed order: data, styles, measuring,
 * layout. The present texture, its frame and the ownership flag belong together and are cleared
 * together by cleanupTexture. At any moment at most one load runs, because startLoading stops the
 * former one first.
 */
#include "toolkit/controls/ImageLoader.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/RenderSupport.h"
#include "engine/display/Image.h"
#include "engine/events/Event.h"
#include "engine/textures/Texture.h"
#include "engine/utils/RectangleUtil.h"
#include "engine/utils/ScaleMode.h"
#include "platform/Convert.h"
#include "platform/Error.h"
#include "platform/PropertyTable.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Loader.h"
#include "platform/display/LoaderInfo.h"
#include "platform/events/HTTPStatusEvent.h"
#include "platform/events/IOErrorEvent.h"
#include "platform/net/URLLoader.h"
#include "platform/net/URLLoaderDataFormat.h"
#include "platform/net/URLRequest.h"
#include "platform/system/LoaderContext.h"
#include "platform/utils/ByteArray.h"
#include "toolkit/events/ToolkitEventType.h"

namespace toolkit::controls {

using engine::display::Image;
using engine::textures::Texture;
using platform::Ref;
using platform::Value;
using platform::geom::Matrix;
using platform::geom::Rectangle;

namespace {

// Listened for on both the download and the decoder, and routed to the same handler as I/O errors.
constexpr const char* kSecurityError = "securityError";

// One context for every load: pictures are decoded when they arrive.
platform::system::LoaderContext* loaderContext() {
    // Built on first use and then shared, so a change made to this object would reach the loads of
    // every ImageLoader.
    static const Ref<platform::system::LoaderContext> context = [] {
        auto made = platform::make<platform::system::LoaderContext>(true);
        made->setImageDecodingPolicy("onLoad");
        return made;
    }();
    return context.get();
}

}  // namespace

// The listeners are built once and kept as members, so that stopLoading can remove the very
// function objects that startLoading added.
ImageLoader::ImageLoader()
    : mCompleteListener(platform::Function::weak(this, &ImageLoader::loader_completeHandler)),
      mErrorListener(platform::Function::weak(this, &ImageLoader::loader_errorHandler)),
      mDownloadCompleteListener(
          platform::Function::weak(this, &ImageLoader::download_completeHandler)),
      mDownloadStatusListener(
          platform::Function::weak(this, &ImageLoader::download_statusHandler)) {
    setIsQuickHitAreaEnabled(true);
}

// Defined here rather than in the header, which only forward-declares the types held by the Ref
// members; here they are complete.
ImageLoader::~ImageLoader() = default;

const platform::PropertyTable& ImageLoader::propertyTable() {
    static const platform::PropertyTable table = [] {
        // The table starts from the one of ToolkitControl, so this class adds only its own
        // properties.
        platform::PropertyTable t(&ToolkitControl::propertyTable());
        using C = ImageLoader;
        // Entries with a getter alone are read-only: isLoaded and the two original sizes follow
        // from the committed texture and cannot be set.
        t.add<C>("source", &C::source, &C::setSource)
            .add<C>("isLoaded", &C::isLoaded)
            .add<C>("textureScale", &C::textureScale, &C::setTextureScale)
            .add<C>("smoothing", &C::smoothing, &C::setSmoothing)
            .add<C>("color", &C::color, &C::setColor)
            .add<C>("snapToPixels", &C::snapToPixels, &C::setSnapToPixels)
            .add<C>("maintainAspectRatio", &C::maintainAspectRatio, &C::setMaintainAspectRatio)
            .add<C>("originalSourceWidth", &C::originalSourceWidth)
            .add<C>("originalSourceHeight", &C::originalSourceHeight)
            .add<C>("delayTextureCreation", &C::delayTextureCreation, &C::setDelayTextureCreation)
            .add<C>("padding", &C::padding, &C::setPadding)
            .add<C>("paddingTop", &C::paddingTop, &C::setPaddingTop)
            .add<C>("paddingRight", &C::paddingRight, &C::setPaddingRight)
            .add<C>("paddingBottom", &C::paddingBottom, &C::setPaddingBottom)
            .add<C>("paddingLeft", &C::paddingLeft, &C::setPaddingLeft);
        return t;
    }();
    return table;
}

const platform::PropertyTable* ImageLoader::properties() const {
    return &propertyTable();
}

void ImageLoader::setSource(const Value& value) {
    // Setting an equal source does nothing, even after its load has failed. To try a URL again,
    // set the source to null first: that clears mLastURL, and the URL then counts as new.
    if (platform::looseEquals(mSource, value)) return;
    mSource = value;
    // A load for the former source must not replace what the new one shows when it finishes.
    stopLoading();
    // Runs at once rather than in draw, so originalSourceWidth and originalSourceHeight read 0
    // from here until the next texture is committed.
    cleanupTexture();
    // The image still refers to the texture that was just let go, so it must not be drawn. It
    // stays hidden until commitTexture gives it a new texture or removes it.
    if (image) image->setVisible(false);
    mLastURL.reset();
    mIsLoaded = false;
    invalidate(INVALIDATION_FLAG_DATA);
}

void ImageLoader::setTextureScale(double value) {
    if (mTextureScale == value) return;
    mTextureScale = value;
    // The scale enters into the measured size, so the size flag is raised, which also makes draw
    // run layout.
    invalidate(INVALIDATION_FLAG_SIZE);
}

void ImageLoader::setSmoothing(const std::string& value) {
    if (mSmoothing == value) return;
    mSmoothing = value;
    invalidate(INVALIDATION_FLAG_STYLES);
}

void ImageLoader::setColor(uint32_t value) {
    if (mColor == value) return;
    mColor = value;
    invalidate(INVALIDATION_FLAG_STYLES);
}

void ImageLoader::setMaintainAspectRatio(bool value) {
    if (mMaintainAspectRatio == value) return;
    mMaintainAspectRatio = value;
    invalidate(INVALIDATION_FLAG_LAYOUT);
}

double ImageLoader::originalSourceWidth() const {
    return mTextureFrame ? mTextureFrame->width : 0;
}

double ImageLoader::originalSourceHeight() const {
    return mTextureFrame ? mTextureFrame->height : 0;
}

void ImageLoader::setDelayTextureCreation(bool value) {
    if (mDelayTextureCreation == value) return;
    mDelayTextureCreation = value;
    // Only a picture that finished loading during the delay is waiting here; if the load is still
    // running, loader_completeHandler will see the new setting itself.
    if (!mDelayTextureCreation && mPendingTexture) {
        const Ref<platform::display::BitmapData> picture = std::move(mPendingTexture);
        // Cleared before replaceTexture, which sends "complete": a listener may set another
        // source, and cleanupTexture would then dispose a bitmap still listed as pending.
        mPendingTexture = nullptr;
        replaceTexture(picture.get());
    }
}

void ImageLoader::setPadding(double value) {
    setPaddingTop(value);
    setPaddingRight(value);
    setPaddingBottom(value);
    setPaddingLeft(value);
}

void ImageLoader::setPaddingSide(double& field, double value) {
    if (field == value) return;
    field = value;
    invalidate(INVALIDATION_FLAG_STYLES);
}

void ImageLoader::setPaddingTop(double value) {
    setPaddingSide(mPaddingTop, value);
}

void ImageLoader::setPaddingRight(double value) {
    setPaddingSide(mPaddingRight, value);
}

void ImageLoader::setPaddingBottom(double value) {
    setPaddingSide(mPaddingBottom, value);
}

void ImageLoader::setPaddingLeft(double value) {
    setPaddingSide(mPaddingLeft, value);
}

void ImageLoader::draw() {
    const bool dataInvalid = isInvalid(INVALIDATION_FLAG_DATA);
    const bool layoutInvalid = isInvalid(INVALIDATION_FLAG_LAYOUT);
    const bool stylesInvalid = isInvalid(INVALIDATION_FLAG_STYLES);
    bool sizeInvalid = isInvalid(INVALIDATION_FLAG_SIZE);

    // Data comes first because it can create the image that commitStyles writes to and the frame
    // that measuring reads.
    if (dataInvalid) commitData();
    if (dataInvalid || stylesInvalid) commitStyles();
    // The call stands on the left of the "or" so that it runs even when the size is already
    // invalid; the other way round it would be skipped.
    sizeInvalid = autoSizeIfNeeded() || sizeInvalid;
    if (dataInvalid || layoutInvalid || sizeInvalid) layout();
}

void ImageLoader::commitData() {
    if (auto* texture = mSource.as<Texture>()) {
        // A texture source has no URL, so a later string source is never mistaken for one already
        // loaded.
        mLastURL.reset();
        // setSource has already run cleanupTexture, so mIsTextureOwner is false here and the
        // caller's texture will not be disposed by this control.
        mTexture = texture;
        commitTexture();
        mIsLoaded = true;
        return;
    }
    std::optional<std::string> url;
    if (mSource.isString()) url = mSource.asString();
    // Null, an empty string or a value of another type ends here: mTexture is null by now, so
    // commitTexture removes the image.
    if (!url || url->empty()) {
        mLastURL = url;
        commitTexture();
        return;
    }
    // The data flag can be raised again without a new source. A loaded picture is then just
    // committed again, and a running load goes on undisturbed. A failed URL also ends here and is
    // not fetched again, since mLastURL keeps it.
    if (mLastURL == url) {
        if (mIsLoaded) commitTexture();
        return;
    }
    mLastURL = url;
    startLoading(*url);
}

void ImageLoader::startLoading(const std::string& url) {
    stopLoading();
    // The decoder is made along with the download but gets no work until the bytes are in. Its
    // presence marks a load under way through both stages.
    loader = platform::make<platform::display::Loader>();
    platform::display::LoaderInfo* info = loader->contentLoaderInfo();
    info->addEventListener(platform::events::Event::COMPLETE, mCompleteListener);
    info->addEventListener(platform::events::IOErrorEvent::IO_ERROR, mErrorListener);
    info->addEventListener(kSecurityError, mErrorListener);
    mDownload = platform::make<platform::net::URLLoader>();
    mDownload->setDataFormat(platform::net::URLLoaderDataFormat::BINARY);
    // 0 stands for "no status reported", so the status of an earlier load cannot decide this one.
    mDownloadStatus = 0;
    mDownload->addEventListener(platform::events::HTTPStatusEvent::HTTP_RESPONSE_STATUS,
                                mDownloadStatusListener);
    mDownload->addEventListener(platform::events::Event::COMPLETE, mDownloadCompleteListener);
    mDownload->addEventListener(platform::events::IOErrorEvent::IO_ERROR, mErrorListener);
    mDownload->addEventListener(kSecurityError, mErrorListener);
    const auto request = platform::make<platform::net::URLRequest>(url);
    // Started last, when all listeners are in place, so no event of the load can be missed.
    mDownload->load(request.get());
}

void ImageLoader::stopLoading() {
    if (mDownload) {
        // The member is cleared before the download is touched, so code that runs during the
        // closing finds no download to stop. The local reference keeps the object alive until the
        // end of the block. The decoder below is handled the same way.
        const Ref<platform::net::URLLoader> download = std::move(mDownload);
        mDownload = nullptr;
        download->removeEventListener(platform::events::HTTPStatusEvent::HTTP_RESPONSE_STATUS,
                                      mDownloadStatusListener);
        download->removeEventListener(platform::events::Event::COMPLETE, mDownloadCompleteListener);
        download->removeEventListener(platform::events::IOErrorEvent::IO_ERROR, mErrorListener);
        download->removeEventListener(kSecurityError, mErrorListener);
        try {
            download->close();
        } catch (const platform::Error&) {
            // Closing a load that cannot be closed changes nothing for the control.
        }
    }
    if (loader) {
        const Ref<platform::display::Loader> decoder = std::move(loader);
        loader = nullptr;
        platform::display::LoaderInfo* info = decoder->contentLoaderInfo();
        info->removeEventListener(platform::events::Event::COMPLETE, mCompleteListener);
        info->removeEventListener(platform::events::IOErrorEvent::IO_ERROR, mErrorListener);
        info->removeEventListener(kSecurityError, mErrorListener);
        decoder->unload();
    }
}

void ImageLoader::download_statusHandler(platform::events::Event* event) {
    if (auto* status = dynamic_cast<platform::events::HTTPStatusEvent*>(event)) {
        mDownloadStatus = status->status();
    }
}

void ImageLoader::download_completeHandler(platform::events::Event*) {
    if (!mDownload || !loader) return;
    // A status of 0 is let through, as a source that is not HTTP may report none. With 404 the
    // load ends in an error reading "HTTP status 404: " and the URL; 200 goes on to the decoder.
    if (mDownloadStatus != 0 && (mDownloadStatus < 200 || mDownloadStatus > 299)) {
        // An error page is not the picture.
        const auto error = platform::make<platform::events::IOErrorEvent>(
            platform::events::IOErrorEvent::IO_ERROR, false, false,
            "HTTP status " + std::to_string(mDownloadStatus) + ": " + mLastURL.value_or(""));
        loader_errorHandler(error.get());
        return;
    }
    const Ref<platform::utils::ByteArray> bytes(mDownload->data().as<platform::utils::ByteArray>());
    // The transfer is over, so stopLoading has only the decoder left to deal with from now on. The
    // local reference holds the bytes until they are handed over.
    mDownload = nullptr;
    loader->loadBytes(bytes.get(), loaderContext());
}

void ImageLoader::loader_completeHandler(platform::events::Event*) {
    // Holds its own reference to the bitmap, which must be taken before stopLoading unloads the
    // decoder and clears `loader`.
    Ref<platform::display::BitmapData> picture;
    if (loader) {
        if (auto* bitmap = dynamic_cast<platform::display::Bitmap*>(loader->content())) {
            picture = bitmap->bitmapData();
        }
    }
    stopLoading();
    cleanupTexture();
    // The decoder may succeed with content that is not a bitmap; that counts as a failed load,
    // with an error event made here.
    if (!picture) {
        const auto error = platform::make<platform::events::IOErrorEvent>(
            platform::events::IOErrorEvent::IO_ERROR, false, false,
            "Not a picture: " + mLastURL.value_or(""));
        loader_errorHandler(error.get());
        return;
    }
    if (mDelayTextureCreation) {
        // No texture exists yet, so isLoaded stays false and "complete" is not sent until
        // setDelayTextureCreation(false) passes the picture to replaceTexture.
        mPendingTexture = picture;
    } else {
        replaceTexture(picture.get());
    }
}

void ImageLoader::loader_errorHandler(platform::events::Event* event) {
    // stopLoading drops the objects that may be sending this event, so a reference is held until
    // the event has been passed on as data below.
    const Ref<platform::events::Event> keep(event);
    stopLoading();
    cleanupTexture();
    // mTexture is null after the cleanup, so this removes the image. The size is invalidated
    // because a side without an explicit size now measures as its padding alone.
    commitTexture();
    invalidate(INVALIDATION_FLAG_SIZE);
    dispatchEventWith(toolkit::events::ToolkitEventType::ERROR, false, Value(event));
}

void ImageLoader::replaceTexture(platform::display::BitmapData* bitmapData) {
    mTexture = Texture::fromBitmapData(bitmapData, false, false, 1, "bgra");
    // With lost-context handling on, the bitmap is kept beside the texture until cleanupTexture
    // disposes both. Otherwise its pixels are freed right away, which must wait until the texture
    // has been made from them.
    if (engine::core::Engine::handleLostContext()) {
        mTextureBitmapData = bitmapData;
    } else {
        bitmapData->dispose();
    }
    mIsTextureOwner = true;
    commitTexture();
    mIsLoaded = true;
    invalidate(INVALIDATION_FLAG_SIZE);
    // Sent last, so a listener sees isLoaded true and the original sizes filled in, and may set
    // another source without later steps here undoing it.
    dispatchEventWith(engine::events::Event::COMPLETE);
}

void ImageLoader::cleanupTexture() {
    // Only a texture made by replaceTexture is disposed. One supplied by the caller is merely let
    // go below, as others may still be using it.
    if (mIsTextureOwner) {
        if (mTextureBitmapData) mTextureBitmapData->dispose();
        if (mTexture) mTexture->dispose();
    }
    if (mPendingTexture) {
        mPendingTexture->dispose();
        mPendingTexture = nullptr;
    }
    mTextureFrame.reset();
    mTextureBitmapData = nullptr;
    mTexture = nullptr;
    mIsTextureOwner = false;
}

// Brings the child image in line with mTexture: creates or reuses it when there is a texture,
// removes it when there is none. It also sets mTextureFrame, so whatever assigns mTexture must
// call this before measuring or layout.
void ImageLoader::commitTexture() {
    if (mTexture) {
        // A sub-texture without a frame is shown whole: its frame is its own size.
        mTextureFrame = mTexture->frame();
        if (!mTextureFrame) mTextureFrame = Rectangle(0, 0, mTexture->width(), mTexture->height());
        if (!image) {
            image = platform::make<Image>(mTexture.get());
            addChild(image.get());
        } else {
            image->setTexture(mTexture.get());
            // The reused image still has the dimensions of the former picture; layout later sets
            // the final ones.
            image->readjustSize();
        }
        image->setVisible(true);
    } else if (image) {
        const Ref<Image> old = std::move(image);
        image = nullptr;
        // The image is removed and disposed only if it is still a child of this control. The local
        // reference keeps it alive during the removal.
        if (old->parent() == this) removeChild(old.get(), true);
    }
}

void ImageLoader::commitStyles() {
    if (!image) return;
    image->setSmoothing(mSmoothing);
    image->setColor(mColor);
}

// Measures the sides that have no explicit size, marked by NaN, and returns the result of
// setSizeInternal so that draw can decide on a layout. For a 200 x 100 frame at scale 0.5 with
// padding 10 all round, the size is 100 + 20 = 120 by 50 + 20 = 70.
bool ImageLoader::autoSizeIfNeeded() {
    const bool needsWidth = std::isnan(explicitWidth);
    const bool needsHeight = std::isnan(explicitHeight);
    if (!needsWidth && !needsHeight) return false;
    double newWidth = explicitWidth;
    if (needsWidth) {
        if (mTextureFrame) {
            newWidth = mTextureFrame->width * mTextureScale;
            if (!needsHeight) {
                // With only the height given, the width follows the picture's proportions,
                // whatever maintainAspectRatio says. A 200 x 100 frame at scale 1 with height 50
                // and no padding gives 200 * 50 / 100 = 100.
                newWidth *= explicitHeight / (mTextureFrame->height * mTextureScale);
            }
        } else {
            newWidth = 0;
        }
        newWidth += mPaddingLeft + mPaddingRight;
    }
    double newHeight = explicitHeight;
    if (needsHeight) {
        if (mTextureFrame) {
            newHeight = mTextureFrame->height * mTextureScale;
            if (!needsWidth) {
                newHeight *= explicitWidth / (mTextureFrame->width * mTextureScale);
            }
        } else {
            newHeight = 0;
        }
        newHeight += mPaddingTop + mPaddingBottom;
    }
    return setSizeInternal(newWidth, newHeight, false);
}

void ImageLoader::layout() {
    // While a new URL loads, a hidden image of the former source can remain without a texture.
    // Past this check mTextureFrame has a value, since it is set and cleared together with
    // mTexture.
    if (!image || !mTexture) return;
    if (mMaintainAspectRatio) {
        const Rectangle picture(0, 0, mTextureFrame->width * mTextureScale,
                                mTextureFrame->height * mTextureScale);
        // The box is the control's size less the padding, with its origin at 0, so the left and
        // top padding are added back to the position below. A 300 x 200 control with padding 10
        // gives a 280 x 180 box, in which a 200 x 100 picture grows by 1.4 to 280 x 140.
        const Rectangle box(0, 0, actualWidth - mPaddingLeft - mPaddingRight,
                            actualHeight - mPaddingTop - mPaddingBottom);
        const Rectangle fitted =
            engine::utils::RectangleUtil::fit(picture, box, engine::utils::ScaleMode::SHOW_ALL);
        image->setX(fitted.x + mPaddingLeft);
        image->setY(fitted.y + mPaddingTop);
        image->setWidth(fitted.width);
        image->setHeight(fitted.height);
    } else {
        image->setX(mPaddingLeft);
        image->setY(mPaddingTop);
        image->setWidth(actualWidth - mPaddingLeft - mPaddingRight);
        image->setHeight(actualHeight - mPaddingTop - mPaddingBottom);
    }
}

namespace {

// How far snapping moves a picture placed by `matrix` (its space to the stage's): to whole
// pixels by rounding half up.
platform::geom::Point snapOffset(const Matrix& matrix) {
    // A tx of 10.3 gives floor(10.8) - 10.3 = -0.3, and 10.5 gives 11 - 10.5 = 0.5. Halves go up
    // for negative values too: -2.5 moves by 0.5 to -2.
    return {std::floor(matrix.tx + 0.5) - matrix.tx, std::floor(matrix.ty + 0.5) - matrix.ty};
}

}  // namespace

bool ImageLoader::drawsChildrenAsPlaced() const {
    // Must test the same conditions and use the same offset as render, so that the answer is false
    // exactly when render shifts the children.
    if (!mSnapToPixels || !stage()) return true;
    const platform::geom::Point offset = snapOffset(getTransformationMatrix(stage()));
    return offset.x == 0.0 && offset.y == 0.0;
}

void ImageLoader::render(engine::core::RenderSupport& support, double parentAlpha) {
    // Without a stage there is no stage matrix to take the offset from, so drawing goes ahead
    // unshifted.
    if (!mSnapToPixels || !stage()) {
        Sprite::render(support, parentAlpha);
        return;
    }
    const platform::geom::Point offset = snapOffset(getTransformationMatrix(stage()));
    const double dx = offset.x, dy = offset.y;
    support.translateMatrix(dx, dy);
    Sprite::render(support, parentAlpha);
    // Takes the shift back, so that whatever is drawn next with the same support object is not
    // moved as well.
    support.translateMatrix(-dx, -dy);
}

void ImageLoader::dispose() {
    // Comes first: with its listeners removed, a load cannot deliver a picture and make a new
    // texture after the cleanup.
    stopLoading();
    cleanupTexture();
    Sprite::dispose();
}

}  // namespace toolkit::controls
