#include "engine/text/TextField.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/display/Image.h"
#include "engine/textures/Texture.h"
#include "engine/utils/HAlign.h"
#include "engine/utils/RectangleUtil.h"
#include "engine/utils/VAlign.h"
#include "platform/Error.h"
#include "platform/display/BitmapData.h"
#include "platform/text/TextField.h"
#include "platform/text/TextFormat.h"

namespace engine::text {

namespace {

// The native field keeps a 2-pixel gutter around its text.
constexpr double GUTTER = 2.0;
constexpr double MIN_FONT_SIZE = 4.0;

}  // namespace

TextField::TextField(int32_t width, int32_t height, std::string text, std::string fontName,
                     double fontSize, uint32_t color, bool bold)
    : mText(std::move(text)),
      mFontName(std::move(fontName)),
      mFontSize(fontSize),
      mColor(color),
      mBold(bold),
      mBoxWidth(width),
      mBoxHeight(height) {}

TextField::~TextField() = default;

void TextField::dispose() {
    if (mTexture) mTexture->dispose();
    mTexture = nullptr;
    DisplayObjectContainer::dispose();
}

void TextField::render(core::RenderSupport& support, double parentAlpha) {
    if (mRequiresRedraw) redraw();
    DisplayObjectContainer::render(support, parentAlpha);
}

platform::geom::Rectangle TextField::getBounds(const display::DisplayObject* targetSpace,
                                               platform::geom::Rectangle* resultRect) const {
    const platform::geom::Rectangle bounds =
        utils::RectangleUtil::getBounds(platform::geom::Rectangle(0, 0, mBoxWidth, mBoxHeight),
                                        getTransformationMatrix(targetSpace));
    if (resultRect) *resultRect = bounds;
    return bounds;
}

display::DisplayObject* TextField::hitTest(const platform::geom::Point& localPoint, bool forTouch) {
    if (forTouch && (!visible() || !touchable())) return nullptr;
    return platform::geom::Rectangle(0, 0, mBoxWidth, mBoxHeight).containsPoint(localPoint)
               ? this
               : nullptr;
}

double TextField::width() const {
    return mBoxWidth * scaleX();
}

void TextField::setWidth(double value) {
    mBoxWidth = value / scaleX();
    mRequiresRedraw = true;
}

double TextField::height() const {
    return mBoxHeight * scaleY();
}

void TextField::setHeight(double value) {
    mBoxHeight = value / scaleY();
    mRequiresRedraw = true;
}

void TextField::setText(std::string value) {
    if (value == mText) return;
    mText = std::move(value);
    mRequiresRedraw = true;
}

void TextField::setFontName(std::string value) {
    mFontName = std::move(value);
    mRequiresRedraw = true;
}

void TextField::setFontSize(double value) {
    mFontSize = value;
    mRequiresRedraw = true;
}

void TextField::setColor(uint32_t value) {
    mColor = value;
    mRequiresRedraw = true;
}

void TextField::setBold(bool value) {
    mBold = value;
    mRequiresRedraw = true;
}

void TextField::setHAlign(std::string value) {
    if (!utils::HAlign::isValid(value)) {
        throw platform::ArgumentError("Invalid horizontal align: " + value);
    }
    mHAlign = std::move(value);
    mRequiresRedraw = true;
}

void TextField::setVAlign(std::string value) {
    if (!utils::VAlign::isValid(value)) {
        throw platform::ArgumentError("Invalid vertical align: " + value);
    }
    mVAlign = std::move(value);
    mRequiresRedraw = true;
}

void TextField::setAutoScale(bool value) {
    mAutoScale = value;
    mRequiresRedraw = true;
}

void TextField::redraw() {
    mRequiresRedraw = false;
    if (mImage) mImage->removeFromParent();
    if (mTexture) mTexture->dispose();
    mImage = nullptr;
    mTexture = nullptr;

    const double scale = core::Engine::currentContentScaleFactor();
    const auto pixelWidth = static_cast<int32_t>(std::ceil(mBoxWidth * scale));
    const auto pixelHeight = static_cast<int32_t>(std::ceil(mBoxHeight * scale));
    if (mText.empty() || pixelWidth < 1 || pixelHeight < 1) return;

    auto field = platform::make<platform::text::TextField>();
    field->setWordWrap(true);
    field->setMultiline(true);
    field->setWidth(mBoxWidth);
    field->setHeight(mBoxHeight);
    double size = mFontSize;
    auto applyFormat = [&] {
        const auto format = platform::make<platform::text::TextFormat>(
            mFontName, size, mColor, mBold, std::nullopt, std::nullopt, mHAlign);
        field->setDefaultTextFormat(format.get());
        field->setText(mText);
    };
    applyFormat();
    while (mAutoScale && size > MIN_FONT_SIZE &&
           (field->textWidth() > mBoxWidth - 2 * GUTTER ||
            field->textHeight() > mBoxHeight - 2 * GUTTER)) {
        size -= 1;
        applyFormat();
    }

    const double textHeight = field->textHeight() + 2 * GUTTER;
    double offsetY = 0;
    if (mVAlign == utils::VAlign::CENTER) offsetY = (mBoxHeight - textHeight) / 2;
    if (mVAlign == utils::VAlign::BOTTOM) offsetY = mBoxHeight - textHeight;

    auto bitmap = platform::make<platform::display::BitmapData>(pixelWidth, pixelHeight, true, 0);
    field->rasterize(bitmap->raster(),
                     platform::display::RasterTransform{scale, scale, 0, offsetY * scale});
    mTexture = textures::Texture::fromBitmapData(bitmap.get(), false, false, scale);
    mImage = platform::make<display::Image>(mTexture.get());
    mImage->setTouchable(false);
    addChild(mImage.get());
}

}  // namespace engine::text
