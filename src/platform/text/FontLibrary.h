#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform::text {

// Installed fonts behind the system's font names, and a cache of rendered glyphs. Font names
// that are not installed map to DejaVu Sans; characters the chosen font lacks (Chinese text in
// a Latin font) are taken from WenQuanYi Micro Hei, then from DejaVu Sans.
class FontLibrary {
public:
    struct Face;  // one font file opened by FreeType
    struct Glyph {
        std::vector<uint8_t> coverage;  // rows of `width` bytes, 0..255
        int width = 0;
        int rows = 0;
        int left = 0;  // from the pen position to the bitmap's left edge
        int top = 0;   // from the baseline up to the bitmap's top edge
        double advance = 0;
    };
    struct Metrics {
        double ascent = 0;
        double descent = 0;  // positive, below the baseline
    };

    // What a character that no installed font has is drawn as: the replacement character.
    static constexpr char32_t STAND_IN = 0xFFFD;

    static FontLibrary& instance();
    ~FontLibrary();

    // The face for a font name and style; never null while any font is installed.
    Face* resolve(const std::string& fontName, bool bold, bool italic);
    // The family name of the installed font a face was opened from.
    static const std::string& familyOf(const Face* face);
    Metrics metrics(Face* face, double size);
    // The glyph of a character at a size in pixels, from the face or its fallbacks; the
    // stand-in's glyph for a visible character none of them has.
    const Glyph& glyph(Face* face, double size, char32_t ch);
    // How much closer (negative) or further apart the pair is set, in pixels, from the face's
    // kerning table; 0 when the face has none or either character comes from a fallback.
    double kerning(Face* face, double size, char32_t left, char32_t right);

private:
    FontLibrary();
    struct Impl;
    std::unique_ptr<Impl> mImpl;
};

}  // namespace platform::text
