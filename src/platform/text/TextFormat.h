#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/Object.h"

namespace platform::text {

// Character and paragraph formatting. Every attribute may be unset (null): applying a format
// to text changes only the attributes it sets.
class TextFormat : public Object {
public:
    static constexpr const char* LEFT = "left";
    static constexpr const char* CENTER = "center";
    static constexpr const char* RIGHT = "right";
    static constexpr const char* JUSTIFY = "justify";

    TextFormat() = default;
    TextFormat(std::optional<std::string> font, std::optional<double> size = {},
               std::optional<uint32_t> color = {}, std::optional<bool> bold = {},
               std::optional<bool> italic = {}, std::optional<bool> underline = {},
               std::optional<std::string> align = {}, std::optional<double> leftMargin = {},
               std::optional<double> rightMargin = {}, std::optional<double> indent = {},
               std::optional<double> leading = {});
    PLATFORM_CLASS_NAME("platform.text::TextFormat")

    std::optional<std::string> font;
    std::optional<double> size;
    std::optional<uint32_t> color;
    std::optional<bool> bold;
    std::optional<bool> italic;
    std::optional<bool> underline;
    std::optional<std::string> align;
    std::optional<double> leftMargin;
    std::optional<double> rightMargin;
    std::optional<double> indent;
    std::optional<double> leading;
    std::optional<double> letterSpacing;
    // Pairs of glyphs are moved by the font's kerning table.
    std::optional<bool> kerning;

    // Copies every attribute that `other` sets.
    void apply(const TextFormat& other);
    bool operator==(const TextFormat& o) const {
        return font == o.font && size == o.size && color == o.color && bold == o.bold &&
               italic == o.italic && underline == o.underline && align == o.align &&
               leftMargin == o.leftMargin && rightMargin == o.rightMargin && indent == o.indent &&
               leading == o.leading && letterSpacing == o.letterSpacing && kerning == o.kerning;
    }
};

}  // namespace platform::text
