#pragma once

#include <cstdint>
#include <string>

#include "engine/display/DisplayObjectContainer.h"

namespace engine::display {
class Image;
}
namespace engine::textures {
class Texture;
}

namespace engine::text {

// A text in a box of a given size, drawn with the installed (native) fonts into a texture that
// an image shows. Changes redraw it at the next render. The box, not the drawn text, is what the
// field measures and what touches hit.
class TextField : public display::DisplayObjectContainer {
public:
    TextField(int32_t width, int32_t height, std::string text, std::string fontName = "Verdana",
              double fontSize = 12, uint32_t color = 0, bool bold = false);
    ~TextField() override;
    PLATFORM_CLASS_NAME("engine.text::TextField")

    // Releases the drawn texture, then disposes the container.
    void dispose() override;
    void render(core::RenderSupport& support, double parentAlpha) override;
    platform::geom::Rectangle getBounds(
        const display::DisplayObject* targetSpace,
        platform::geom::Rectangle* resultRect = nullptr) const override;
    display::DisplayObject* hitTest(const platform::geom::Point& localPoint,
                                    bool forTouch = false) override;

    // The box's size; setting one resizes the box (the text is not stretched).
    double width() const override;
    void setWidth(double value) override;
    double height() const override;
    void setHeight(double value) override;

    const std::string& text() const { return mText; }
    void setText(std::string value);
    const std::string& fontName() const { return mFontName; }
    void setFontName(std::string value);
    double fontSize() const { return mFontSize; }
    void setFontSize(double value);
    uint32_t color() const { return mColor; }
    void setColor(uint32_t value);
    bool bold() const { return mBold; }
    void setBold(bool value);
    // ArgumentError "Invalid horizontal align: <name>" for a name that is not an alignment.
    const std::string& hAlign() const { return mHAlign; }
    void setHAlign(std::string value);
    // ArgumentError "Invalid vertical align: <name>".
    const std::string& vAlign() const { return mVAlign; }
    void setVAlign(std::string value);
    // Shrinks the font until the text fits the box.
    bool autoScale() const { return mAutoScale; }
    void setAutoScale(bool value);
    bool batchable() const { return mBatchable; }
    void setBatchable(bool value) { mBatchable = value; }

private:
    void redraw();

    std::string mText;
    std::string mFontName;
    double mFontSize;
    uint32_t mColor;
    bool mBold;
    std::string mHAlign = "center";
    std::string mVAlign = "center";
    bool mAutoScale = false;
    bool mBatchable = false;
    double mBoxWidth;
    double mBoxHeight;
    bool mRequiresRedraw = true;
    platform::Ref<display::Image> mImage;
    platform::Ref<textures::Texture> mTexture;
};

}  // namespace engine::text
