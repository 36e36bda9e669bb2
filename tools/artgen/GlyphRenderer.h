#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "Canvas.h"

namespace tools::artgen {

// Renders characters with the system's fonts: DejaVu Sans, and WenQuanYi Micro Hei for
// every character DejaVu lacks (the game's texts are mostly Chinese).
class GlyphRenderer {
public:
    struct Glyph {
        int width = 0, height = 0;  // coverage size in pixels
        int left = 0;               // pen to the picture's left edge
        int top = 0;                // base line to the picture's top edge (up is positive)
        int advance = 0;
        std::vector<uint8_t> coverage;  // width x height, 0..255
    };

    // Throws std::runtime_error when FreeType or both fonts are missing.
    GlyphRenderer();
    ~GlyphRenderer();
    GlyphRenderer(const GlyphRenderer&) = delete;
    GlyphRenderer& operator=(const GlyphRenderer&) = delete;

    // True when one of the fonts has a picture for the character.
    bool has(char32_t ch) const;
    // The glyph at a pixel size; bold thickens the outline. Cached.
    const Glyph& glyph(char32_t ch, int pixelSize, bool bold = false);
    int ascender(int pixelSize);
    int lineHeight(int pixelSize);

    // Width in pixels of a UTF-8 text.
    int measure(const std::string& utf8, int pixelSize, bool bold = false);
    // Draws a UTF-8 text with its base line at y.
    void draw(Canvas& canvas, const std::string& utf8, int x, int y, int pixelSize, Rgba colour,
              bool bold = false);
    // Draws the text centred in the box, shrinking the size (down to 6 pixels) until it fits the
    // width; a text that still does not fit is cut at the box.
    void drawCentred(Canvas& canvas, const std::string& utf8, int x, int y, int w, int h,
                     int pixelSize, Rgba colour, bool bold = false);

    static std::u32string decodeUtf8(const std::string& utf8);
    // One code point as UTF-8.
    static std::string encodeUtf8(char32_t ch);

private:
    struct Impl;
    std::unique_ptr<Impl> mImpl;
    std::map<std::tuple<char32_t, int, bool>, Glyph> mCache;
};

}  // namespace tools::artgen
