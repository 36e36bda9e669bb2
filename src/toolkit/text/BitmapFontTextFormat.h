#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "platform/Object.h"
#include "platform/Value.h"

namespace engine::text {
class BitmapFont;
}

namespace toolkit::text {

// How a bitmap-font text renderer draws: which font, at what size and colour, aligned how, with
// what letter spacing and whether kerning applies. A plain record of public fields that the
// renderers read on every layout and never change, so many renderers may share one.
class BitmapFontTextFormat : public platform::Object {
public:
    static constexpr const char* FONT_ERROR =
        "BitmapFontTextFormat font must be a BitmapFont instance or a String representing the "
        "name of a registered bitmap font.";

    // `font` is a bitmap font, or the name it is registered under with the text field's font
    // registry (found without regard to case). Anything else, an unknown name included, throws
    // ArgumentError FONT_ERROR.
    explicit BitmapFontTextFormat(const platform::Value& font,
                                  double size = std::numeric_limits<double>::quiet_NaN(),
                                  uint32_t color = 0xFFFFFF, std::string align = "left");
    ~BitmapFontTextFormat() override;
    PLATFORM_CLASS_NAME("toolkit.text::BitmapFontTextFormat")

    // The font's name; nothing while `font` is null.
    std::optional<std::string> fontName() const;

    platform::Ref<engine::text::BitmapFont> font;
    // 0xRRGGBB given to every glyph.
    uint32_t color = 0xFFFFFF;
    // NaN: the font's own size.
    double size = std::numeric_limits<double>::quiet_NaN();
    // Added after every glyph but the last of a line.
    double letterSpacing = 0;
    // "left", "center" or "right"; anything else lays out like "left".
    std::string align = "left";
    bool isKerningEnabled = true;
};

}  // namespace toolkit::text
