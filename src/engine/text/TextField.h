#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/display/DisplayObjectContainer.h"
#include "platform/Function.h"
#include "platform/filters/BitmapFilter.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"

namespace platform::display {
class BitmapData;
}
namespace platform::text {
class TextField;
class TextFormat;
}  // namespace platform::text
namespace engine::display {
class Image;
class QuadBatch;
class Sprite;
}  // namespace engine::display
namespace engine::textures {
class Texture;
}

namespace engine::text {

class BitmapFont;

// A string in a box. When the font name is that of a registered bitmap font, the text becomes
// one quad per glyph in a quad batch the field owns; otherwise the installed (native) fonts
// typeset it into a bitmap that one image shows. Setters only mark the field out of date; it is
// rebuilt once, at the next render, flattening, bounds query or explicit redraw. The box, not the
// drawn text, is what the field measures and what touches hit.
//
// The class also keeps the registry of bitmap fonts (per GPU stage of the current engine; names
// in any letter case).
class TextField : public display::DisplayObjectContainer {
public:
    TextField(int32_t width, int32_t height, std::string text, std::string fontName = "Verdana",
              double fontSize = 12, uint32_t color = 0, bool bold = false);
    ~TextField() override;
    PLATFORM_CLASS_NAME("engine.text::TextField")

    // Releases the drawn texture, then disposes the container (image, quad batch, border).
    void dispose() override;
    void render(core::RenderSupport& support, double parentAlpha) override;
    platform::geom::Rectangle getBounds(
        const display::DisplayObject* targetSpace,
        platform::geom::Rectangle* resultRect = nullptr) const override;
    // The field itself anywhere in its box; the drawn pixels play no part.
    display::DisplayObject* hitTest(const platform::geom::Point& localPoint,
                                    bool forTouch = false) override;
    // Resize the box (always marks the field out of date).
    void setWidth(double value) override;
    void setHeight(double value) override;

    // Rebuilds the contents when out of date.
    void redraw();

    // The drawn text's bounds in the field's coordinates (a copy).
    platform::geom::Rectangle textBounds();
    const std::string& text() const { return mText; }
    void setText(std::string value);
    const std::string& fontName() const { return mFontName; }
    // Chooses the path: a registered bitmap font ("mini" is registered on first use) or the
    // native fonts.
    void setFontName(std::string value);
    double fontSize() const { return mFontSize; }
    void setFontSize(double value);
    uint32_t color() const { return mColor; }
    void setColor(uint32_t value);
    // ArgumentError "Invalid horizontal align: <value>".
    const std::string& hAlign() const { return mHAlign; }
    void setHAlign(std::string value);
    // ArgumentError "Invalid vertical align: <value>".
    const std::string& vAlign() const { return mVAlign; }
    void setVAlign(std::string value);
    // A one-pixel frame in the text colour around the box.
    bool border() const { return mBorder != nullptr; }
    void setBorder(bool value);
    bool bold() const { return mBold; }
    void setBold(bool value);
    bool italic() const { return mItalic; }
    void setItalic(bool value);
    bool underline() const { return mUnderline; }
    void setUnderline(bool value);
    bool kerning() const { return mKerning; }
    void setKerning(bool value);
    // Shrinks the font until the text fits the box.
    bool autoScale() const { return mAutoScale; }
    void setAutoScale(bool value);
    // A TextFieldAutoSize name; any text is accepted.
    const std::string& autoSize() const { return mAutoSize; }
    void setAutoSize(std::string value);
    bool batchable() const { return mBatchable; }
    void setBatchable(bool value);
    // Native filters for text drawn with the native fonts; Error "The TextField.nativeFilters
    // property cannot be used on Bitmap fonts." on a bitmap-font field. Stores a copy.
    const std::vector<platform::Ref<platform::filters::BitmapFilter>>& nativeFilters() const {
        return mNativeFilters;
    }
    void setNativeFilters(const std::vector<platform::Ref<platform::filters::BitmapFilter>>& value);

    // Registers under the name in lower case (name: the font's own name when empty), replacing
    // without disposing; returns the name as given.
    static std::string registerBitmapFont(BitmapFont* bitmapFont, std::string name = {});
    // Registers how to make a font under the name (in lower case) without making it: the first
    // text that asks for the name makes it (and it stays registered), so a font that nothing
    // draws takes no memory. A font registered under the name later replaces the maker.
    static void registerBitmapFontMaker(std::string name, std::function<BitmapFont*()> make);
    static void unregisterBitmapFont(const std::string& name, bool dispose = true);
    static BitmapFont* getBitmapFont(const std::string& name);
    // The format of textures of natively drawn text.
    static const std::string& defaultTextureFormat();
    static void setDefaultTextureFormat(std::string value);

protected:
    // Called while typesetting with the shared native field and the format in use.
    virtual void formatText(platform::text::TextField* textField,
                            platform::text::TextFormat* textFormat) {}

private:
    void onFlatten();
    void createRenderedContents();
    platform::Ref<platform::display::BitmapData> renderText(
        double scale, platform::geom::Rectangle& resultTextBounds);
    void autoScaleNativeTextField(platform::text::TextField* textField);
    platform::geom::Point calculateFilterOffset(platform::text::TextField* textField,
                                                const std::string& hAlign,
                                                const std::string& vAlign) const;
    void createComposedContents();
    void updateBorder();
    bool isHorizontalAutoSize() const;
    bool isVerticalAutoSize() const;
    void markOutOfDate() { mRequiresRedraw = true; }
    // Stores a different value and marks the field out of date.
    template <class T>
    void change(T& field, T value) {
        if (field == value) return;
        field = std::move(value);
        markOutOfDate();
    }

    double mFontSize;
    uint32_t mColor;
    std::string mText;
    std::string mFontName;
    std::string mHAlign = "center";
    std::string mVAlign = "center";
    bool mBold;
    bool mItalic = false;
    bool mUnderline = false;
    bool mAutoScale = false;
    std::string mAutoSize = "none";
    bool mKerning = true;
    std::vector<platform::Ref<platform::filters::BitmapFilter>> mNativeFilters;
    bool mRequiresRedraw = false;
    bool mIsRenderedText = true;
    std::optional<platform::geom::Rectangle> mTextBounds;
    bool mBatchable = false;
    platform::geom::Rectangle mHitArea;
    platform::Ref<display::Sprite> mBorder;
    platform::Ref<display::Image> mImage;
    platform::Ref<display::QuadBatch> mQuadBatch;
};

}  // namespace engine::text
