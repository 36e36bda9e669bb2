/*
 * Resolves the font argument to a bitmap font once, at construction, so the format holds the font
 * itself and a name is not looked up again.
 */
#include "toolkit/text/BitmapFontTextFormat.h"

#include "engine/text/BitmapFont.h"
#include "engine/text/TextField.h"
#include "platform/Error.h"

namespace toolkit::text {

BitmapFontTextFormat::BitmapFontTextFormat(const platform::Value& font, double size, uint32_t color,
                                           std::string align) {
    engine::text::BitmapFont* found = nullptr;
    if (font.isString()) {
        found = engine::text::TextField::getBitmapFont(font.asString());
    } else {
        found = font.as<engine::text::BitmapFont>();
    }
    // Both branches meet here: an unregistered name and a value of another type each leave null,
    // so construction fails before any field is assigned.
    if (!found) throw platform::ArgumentError(FONT_ERROR);
    this->font = found;
    this->size = size;
    this->color = color;
    this->align = std::move(align);
}

BitmapFontTextFormat::~BitmapFontTextFormat() = default;

std::optional<std::string> BitmapFontTextFormat::fontName() const {
    if (!font) return std::nullopt;
    return font->name();
}

}  // namespace toolkit::text
