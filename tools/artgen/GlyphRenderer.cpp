/*
 * Turns characters into coverage pictures with FreeType, from font files that fontconfig finds,
 * and draws UTF-8 texts with them onto a Canvas. A text is decoded to code points, glyph renders
 * or recalls the picture of each, and measure adds up the advances while draw blends the coverage
 * along the base line. The faces share one current pixel size, so glyph, ascender and lineHeight
 * set it before they read a face. Rendered glyphs are kept by character, size and weight.
 */
#include "GlyphRenderer.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <stdexcept>

namespace tools::artgen {

// Keeps the FreeType types out of the header. The order of the faces decides which font draws a
// character that both have.
struct GlyphRenderer::Impl {
    FT_Library library = nullptr;
    std::vector<FT_Face> faces;  // in order of preference
    int currentSize = 0;

    // Returns the font file's path, or an empty string. Fontconfig answers with its nearest font
    // even when the family is absent, so the family it found is compared as well, by the first six
    // bytes of the name.
    static std::string findFont(const char* family) {
        FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family));
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result;
        FcPattern* match = FcFontMatch(nullptr, pattern, &result);
        std::string path;
        FcChar8* file = nullptr;
        FcChar8* found = nullptr;
        if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
            FcPatternGetString(match, FC_FAMILY, 0, &found) == FcResultMatch) {
            // Only the family asked for: a substitute would draw other shapes than the game's.
            std::string want = family, got = reinterpret_cast<char*>(found);
            if (got.find(want.substr(0, 6)) != std::string::npos)
                path = reinterpret_cast<char*>(file);
        }
        // The strings read from the match belong to it; path holds its own copy before the pattern
        // goes.
        if (match) FcPatternDestroy(match);
        FcPatternDestroy(pattern);
        return path;
    }

    // Sizes all faces together, so faceFor may pick any of them and lineHeight can compare them.
    void setSize(int size) {
        if (size == currentSize) return;
        for (FT_Face face : faces) FT_Set_Pixel_Sizes(face, 0, FT_UInt(size));
        currentSize = size;
    }

    FT_Face faceFor(char32_t ch) const {
        for (FT_Face face : faces)
            if (FT_Get_Char_Index(face, FT_ULong(ch))) return face;
        // No face has the character, so the first one supplies its missing-glyph picture.
        return faces.front();
    }
};

GlyphRenderer::GlyphRenderer() : mImpl(std::make_unique<Impl>()) {
    if (FT_Init_FreeType(&mImpl->library)) throw std::runtime_error("FreeType cannot start");
    FcInit();
    for (const char* family : {"DejaVu Sans", "WenQuanYi Micro Hei"}) {
        std::string path = Impl::findFont(family);
        FT_Face face = nullptr;
        if (!path.empty() && FT_New_Face(mImpl->library, path.c_str(), 0, &face) == 0)
            mImpl->faces.push_back(face);
    }
    if (mImpl->faces.empty()) {
        // The destructor does not run when the constructor throws, so the library is released by
        // hand.
        FT_Done_FreeType(mImpl->library);
        throw std::runtime_error("neither DejaVu Sans nor WenQuanYi Micro Hei is installed");
    }
}

GlyphRenderer::~GlyphRenderer() {
    // Faces go before the library, because FT_Done_FreeType destroys the faces still open in it.
    for (FT_Face face : mImpl->faces) FT_Done_Face(face);
    FT_Done_FreeType(mImpl->library);
}

bool GlyphRenderer::has(char32_t ch) const {
    for (FT_Face face : mImpl->faces)
        if (FT_Get_Char_Index(face, FT_ULong(ch))) return true;
    return false;
}

// A glyph that fails to load or render is cached too, as an empty picture with advance 0. The
// returned reference survives later additions, since std::map does not move its elements.
const GlyphRenderer::Glyph& GlyphRenderer::glyph(char32_t ch, int pixelSize, bool bold) {
    auto key = std::make_tuple(ch, pixelSize, bold);
    if (auto it = mCache.find(key); it != mCache.end()) return it->second;
    mImpl->setSize(pixelSize);
    FT_Face face = mImpl->faceFor(ch);
    Glyph g;
    if (FT_Load_Char(face, FT_ULong(ch), FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) == 0) {
        FT_GlyphSlot slot = face->glyph;
        // The strength is in 1/64 pixel: size 24 gives 1 pixel, size 32 gives 2. Emboldening an
        // outline leaves the slot's advance alone, so the same pixels are added to the advance
        // below.
        if (bold && slot->format == FT_GLYPH_FORMAT_OUTLINE)
            FT_Outline_Embolden(&slot->outline, FT_Pos(std::max(1, pixelSize / 16) * 64));
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) == 0) {
            const FT_Bitmap& bm = slot->bitmap;
            g.width = int(bm.width);
            g.height = int(bm.rows);
            g.left = slot->bitmap_left;
            g.top = slot->bitmap_top;
            g.advance = int((slot->advance.x + 32) >> 6) + (bold ? std::max(1, pixelSize / 16) : 0);
            g.coverage.resize(size_t(g.width) * size_t(g.height));
            // Copied row by row, because the bitmap's pitch may be larger than its width while
            // coverage is packed.
            for (int y = 0; y < g.height; ++y)
                std::copy_n(bm.buffer + y * bm.pitch, g.width, &g.coverage[size_t(y) * g.width]);
        }
    }
    return mCache.emplace(key, std::move(g)).first->second;
}

int GlyphRenderer::ascender(int pixelSize) {
    mImpl->setSize(pixelSize);
    // Rounds 1/64 pixels up: 1190 becomes 1253 >> 6 = 19. Only the first face counts, which gives
    // mixed texts one base line.
    return int((mImpl->faces.front()->size->metrics.ascender + 63) >> 6);
}

int GlyphRenderer::lineHeight(int pixelSize) {
    mImpl->setSize(pixelSize);
    int h = 0;
    for (FT_Face face : mImpl->faces) h = std::max(h, int((face->size->metrics.height + 63) >> 6));
    return h;
}

std::u32string GlyphRenderer::decodeUtf8(const std::string& s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        auto c = uint8_t(s[i]);
        // The lead byte's high bits give the sequence length, 0 for a byte that cannot start one.
        // Example: C3 A9 has n = 2, C3 & 1F = 3, then (3 << 6) | 29 = E9.
        int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        char32_t cp = n == 1 ? c : c & (0x7F >> n);
        bool ok = true;
        for (int k = 1; k < n; ++k) {
            auto cc = uint8_t(s[i + k]);
            ok = ok && (cc >> 6) == 2;
            cp = (cp << 6) | (cc & 0x3F);
        }
        out.push_back(ok ? cp : 0xFFFD);
        // After a bad continuation byte only the lead byte is skipped, so a valid character right
        // behind it is still decoded.
        i += ok ? n : 1;
    }
    return out;
}

std::string GlyphRenderer::encodeUtf8(char32_t c) {
    if (c < 0x80) return std::string(1, char(c));
    if (c < 0x800) return {char(0xC0 | (c >> 6)), char(0x80 | (c & 0x3F))};
    if (c < 0x10000)
        return {char(0xE0 | (c >> 12)), char(0x80 | ((c >> 6) & 0x3F)), char(0x80 | (c & 0x3F))};
    return {char(0xF0 | (c >> 18)), char(0x80 | ((c >> 12) & 0x3F)), char(0x80 | ((c >> 6) & 0x3F)),
            char(0x80 | (c & 0x3F))};
}

int GlyphRenderer::measure(const std::string& utf8, int pixelSize, bool bold) {
    int w = 0;
    for (char32_t ch : decodeUtf8(utf8)) w += glyph(ch, pixelSize, bold).advance;
    return w;
}

void GlyphRenderer::draw(Canvas& canvas, const std::string& utf8, int x, int y, int pixelSize,
                         Rgba colour, bool bold) {
    for (char32_t ch : decodeUtf8(utf8)) {
        const Glyph& g = glyph(ch, pixelSize, bold);
        for (int j = 0; j < g.height; ++j)
            for (int i = 0; i < g.width; ++i)
                canvas.blend(x + g.left + i, y - g.top + j, colour,
                             g.coverage[size_t(j) * g.width + i]);
        x += g.advance;
    }
}

void GlyphRenderer::drawCentred(Canvas& canvas, const std::string& utf8, int x, int y, int w, int h,
                                int pixelSize, Rgba colour, bool bold) {
    // The box height also limits the size, but 6 is the floor even in a lower box.
    int size = std::max(6, std::min(pixelSize, h));
    while (size > 6 && measure(utf8, size, bold) > w) --size;
    int tw = measure(utf8, size, bold);
    int asc = ascender(size);
    // Drawing on a canvas of the box's size cuts the overflow. A text that is too wide starts at
    // 0, so its end is what gets lost.
    Canvas text(std::max(w, 1), std::max(h, 1));
    draw(text, utf8, std::max(0, (w - tw) / 2), (h - size) / 2 + asc - size / 8, size, colour,
         bold);
    for (int j = 0; j < text.height(); ++j)
        for (int i = 0; i < text.width(); ++i) {
            Rgba c = text.at(i, j);
            if (c.a) canvas.blend(x + i, y + j, c);
        }
}

}  // namespace tools::artgen
