#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/geom/Point.h"
#include "toolkit/core/ITextRenderer.h"
#include "toolkit/core/ToolkitControl.h"
#include "toolkit/text/BitmapFontTextFormat.h"

namespace engine::display {
class Image;
class QuadBatch;
}  // namespace engine::display
namespace engine::text {
class BitmapChar;
}

namespace toolkit::controls::text {

// A control that draws one text with a bitmap font, one textured quad a glyph, and takes the
// size of what it drew. It wraps words at its width limit (the explicit width, else the maximum
// width), cuts a too-long single line at the maximum width and appends the truncation text,
// aligns lines, applies letter spacing and kerning, and moves the drawn text onto whole stage
// pixels. Glyphs go into one quad batch child (the default) or into one image child each.
// Setters only record what changed; the layout happens in the control's validation.
//
// Glyph records come from a pool that all renderers share and go back to it, and one stamp
// image adds every glyph to a batch, so laying the same text out again allocates nothing once
// the pool has grown.
class BitmapFontTextRenderer : public core::ToolkitControl, public virtual core::ITextRenderer {
public:
    static constexpr int32_t CHARACTER_ID_SPACE = 32;
    static constexpr int32_t CHARACTER_ID_TAB = 9;
    static constexpr int32_t CHARACTER_ID_LINE_FEED = 10;
    static constexpr int32_t CHARACTER_ID_CARRIAGE_RETURN = 13;

    BitmapFontTextRenderer();
    ~BitmapFontTextRenderer() override;
    PLATFORM_CLASS_NAME("toolkit.controls.text::BitmapFontTextRenderer")

    const platform::PropertyTable* properties() const override;
    static const platform::PropertyTable& propertyTable();

    // Used while enabled, and always when no disabled format is set.
    virtual toolkit::text::BitmapFontTextFormat* textFormat() const { return mTextFormat.get(); }
    virtual void setTextFormat(toolkit::text::BitmapFontTextFormat* value);
    virtual toolkit::text::BitmapFontTextFormat* disabledTextFormat() const {
        return mDisabledTextFormat.get();
    }
    virtual void setDisabledTextFormat(toolkit::text::BitmapFontTextFormat* value);
    // Empty draws nothing.
    const std::string& text() const override { return mText; }
    void setText(std::string value) override;
    virtual const std::string& smoothing() const { return mSmoothing; }
    virtual void setSmoothing(std::string value);
    virtual bool wordWrap() const { return mWordWrap; }
    virtual void setWordWrap(bool value);
    virtual bool snapToPixels() const { return mSnapToPixels; }
    virtual void setSnapToPixels(bool value);
    virtual const std::string& truncationText() const { return mTruncationText; }
    virtual void setTruncationText(std::string value);
    virtual bool useSeparateBatch() const { return mUseSeparateBatch; }
    virtual void setUseSeparateBatch(bool value);

    // From the top of the first line to its baseline, by `textFormat` (also while disabled).
    double baseline() const override;
    // The size the whole text (never truncated) needs within the width limit; (0, 0) without a
    // format or text.
    platform::geom::Point measureText(platform::geom::Point* result = nullptr) override;

    // Returns the glyph records to the pool, then disposes the children.
    void dispose() override;
    // Snaps the batch or the images to whole stage pixels, then draws the children.
    void render(engine::core::RenderSupport& support, double parentAlpha) override;

    // For tests: empties the shared pool and line buffer and drops the stamp image.
    static void resetForTesting();
    // For tests: the free glyph records of the shared pool.
    static size_t pooledLocationCount();

protected:
    // One placed glyph; `glyph` is null while the record is free.
    struct CharLocation {
        engine::text::BitmapChar* glyph = nullptr;
        double scale = std::numeric_limits<double>::quiet_NaN();
        double x = std::numeric_limits<double>::quiet_NaN();
        double y = std::numeric_limits<double>::quiet_NaN();
    };
    using CharLocationList = std::vector<std::unique_ptr<CharLocation>>;

    void draw() override;
    void refreshBatching();
    // Lays the (truncated) text out into the batch or the images; returns its size.
    platform::geom::Point layoutCharacters(platform::geom::Point* result = nullptr);
    // The line part of the shared buffer is the buffer without its last skipCount records.
    void trimBuffer(size_t skipCount);
    void alignBuffer(double maxLineWidth, double currentLineWidth, size_t skipCount);
    void addBufferToBatch(size_t skipCount);
    void addLocation(std::unique_ptr<CharLocation> location);
    void moveBufferedCharacters(double xOffset, double yOffset, size_t skipCount);
    void addCharacterToBatch(engine::text::BitmapChar* glyph, double x, double y, double scale);
    void refreshTextFormat();
    // Fills mDrawnUnits with the text, cut at the maximum width when it is one line too wide.
    void getTruncatedText();
    void moveLocationsToPool();

    platform::Ref<engine::display::QuadBatch> mCharacterBatch;
    CharLocationList mLocations;
    std::vector<platform::Ref<engine::display::Image>> mImages;
    std::vector<platform::Ref<engine::display::Image>> mImageCache;
    platform::Ref<toolkit::text::BitmapFontTextFormat> currentTextFormat;

private:
    struct Shared;
    static Shared& shared();
    static std::unique_ptr<CharLocation> takeLocation();
    static void returnToPool(std::unique_ptr<CharLocation> location);
    // The width limit: the explicit width, else the maximum width.
    double lineWidthLimit() const;
    // mUnits holds the text as UTF-16 code units.
    void refreshUnits();
    void traceMissing(char16_t unit, const engine::text::BitmapFont& font) const;

    platform::Ref<toolkit::text::BitmapFontTextFormat> mTextFormat;
    platform::Ref<toolkit::text::BitmapFontTextFormat> mDisabledTextFormat;
    std::string mText;
    std::string mSmoothing = "bilinear";
    bool mWordWrap = false;
    bool mSnapToPixels = true;
    std::string mTruncationText = "...";
    bool mUseSeparateBatch = true;
    // Kept from layout to layout so that a warm layout allocates nothing.
    std::u16string mUnits;
    bool mUnitsStale = true;
    std::u16string mTruncationUnits;
    bool mTruncationUnitsStale = true;
    std::u16string mDrawnUnits;
    size_t mNextCachedImage = 0;
};

}  // namespace toolkit::controls::text
