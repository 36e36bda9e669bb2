#pragma once

#include <string>

#include "Canvas.h"
#include "GlyphRenderer.h"
#include "Manifest.h"

namespace tools::artgen {

// Makes a bitmap font: every glyph of a set drawn white (the engine tints it) on one page, and
// its description in the BMFont XML layout (info, common, pages, chars). The headline font gets
// a dark outline so it reads as decorative lettering.
class FontBuilder {
public:
    struct Result {
        Canvas page;
        std::string xml;
        int glyphCount = 0;
    };

    // The characters of a font: "ascii" is the printable ASCII range and the replacement
    // character (the engine's stand-in for a character the font lacks); "texts" adds CJK
    // punctuation and every character of `texts` (UTF-8). A character of the texts that the
    // fonts cannot draw, or one outside the Basic Multilingual Plane (glyph ids are UTF-16 code
    // units), throws std::runtime_error naming it; control characters are skipped.
    static std::u32string glyphSet(const std::string& kind, const std::string& texts,
                                   const GlyphRenderer& glyphs);
    // "U+4E2D "中"": a character's code and, outside ASCII, the character itself.
    static std::string characterName(char32_t c);

    static Result build(const Manifest::Font& font, const std::u32string& chars,
                        GlyphRenderer& glyphs);
    // Writes `<dir>/<font>.png` and `<dir>/<font>.fnt`; returns the page.
    static Canvas write(const Manifest::Font& font, const std::u32string& chars,
                        GlyphRenderer& glyphs, const std::string& dir);
};

}  // namespace tools::artgen
