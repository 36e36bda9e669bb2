/*
 * Finds installed fonts through fontconfig and renders their characters to coverage bitmaps with
 * FreeType. resolve() turns a font name and style into a Face, which the caller then hands to
 * metrics(), kerning() and glyph(). Impl owns the opened faces and the caches, and nothing is
 * dropped from them before the library ends, so Face pointers and Glyph references stay valid
 * until then. The pixel size is state of the FreeType face itself, so each use that depends on it
 * sets it first.
 */
#include "platform/text/FontLibrary.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SYNTHESIS_H
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <tuple>

namespace platform::text {

// One opened font file with the styling to imitate on its glyphs. The two flags are part of the
// key in Impl::faces, so a file used both plain and with imitated bold is opened twice.
struct FontLibrary::Face {
    FT_Face ft = nullptr;
    std::string family;
    bool emboldenSynthetic = false;
    bool slantSynthetic = false;
    int sizeSet = -1;  // 26.6 pixel size the FreeType face is currently set to
};

namespace {

constexpr const char* kDefaultFamily = "DejaVu Sans";
constexpr const char* kCjkFamily = "WenQuanYi Micro Hei";

std::string lower(std::string s) {
    // Taken as unsigned char because tolower() is undefined for negative values, which bytes of
    // non-ASCII names may be.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// The family to look for: generic names and the Chinese system fonts the game names map to
// what is installed.
std::string familyFor(const std::string& name) {
    std::string n = lower(name);
    if (n.empty() || n == "_sans") return kDefaultFamily;
    if (n == "_serif") return "DejaVu Serif";
    if (n == "_typewriter") return "DejaVu Sans Mono";
    bool nonAscii = std::any_of(name.begin(), name.end(), [](unsigned char c) { return c >= 128; });
    // Matches anywhere in the lower-cased name: "SimHei" contains "hei" and gets the Chinese
    // family.
    for (const char* cjk : {"hei", "song", "simsun", "kai", "yahei", "ming", "gothic"}) {
        if (n.find(cjk) != std::string::npos) return kCjkFamily;
    }
    // A name written in non-ASCII characters is taken for a Chinese font; any other goes to
    // fontconfig unchanged.
    return nonAscii ? kCjkFamily : name;
}

// Characters that show nothing by design (joiners, variation selectors, marks of direction):
// no font's lack of them is a lost character.
bool drawsNothing(char32_t ch) {
    return ch == 0xAD || ch == 0x34F || (ch >= 0x180B && ch <= 0x180F) ||
           (ch >= 0x200B && ch <= 0x200F) || (ch >= 0x202A && ch <= 0x202E) ||
           (ch >= 0x2060 && ch <= 0x206F) || (ch >= 0xFE00 && ch <= 0xFE0F) || ch == 0xFEFF ||
           (ch >= 0xE0000 && ch <= 0xE0FFF);
}

int to26_6(double size) {
    // FreeType counts sizes in 64ths of a pixel: 12 becomes 768. The lower bound keeps a zero or
    // negative size from reaching it.
    return std::max(1, static_cast<int>(std::lround(size * 64)));
}

}  // namespace

struct FontLibrary::Impl {
    FT_Library ft = nullptr;
    // The owner of the faces, by file, index, imitated bold and imitated slant; the other
    // containers hold bare pointers into it.
    std::map<std::tuple<std::string, int, bool, bool>, std::unique_ptr<Face>> faces;
    // Answers of resolve() by requested name and style, null included, so that a failed search is
    // not repeated.
    std::map<std::tuple<std::string, bool, bool>, Face*> byName;
    std::vector<Face*> fallbacks;
    std::unordered_map<uint64_t, Glyph> glyphs;
    std::map<const Face*, int> faceIds;

    Impl() {
        FcInit();
        FT_Init_FreeType(&ft);
    }
    ~Impl() {
        // Faces go before the library, since FT_Done_FreeType would free those still open and
        // leave these pointers dangling.
        for (auto& [key, face] : faces) FT_Done_Face(face->ft);
        faces.clear();
        FT_Done_FreeType(ft);
    }

    // Opens the installed font fontconfig matches for a family and style, or null when the
    // match is of another family (unless any family is accepted).
    Face* open(const std::string& family, bool bold, bool italic, bool anyFamily) {
        FcPattern* pat = FcPatternCreate();
        FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
        FcPatternAddInteger(pat, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcPatternAddInteger(pat, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
        // Both substitutions must come before the match: they apply the configured rules and fill
        // in what the pattern leaves open.
        FcConfigSubstitute(nullptr, pat, FcMatchPattern);
        FcDefaultSubstitute(pat);
        FcResult result;
        FcPattern* match = FcFontMatch(nullptr, pat, &result);
        FcPatternDestroy(pat);
        if (!match) return nullptr;
        FcChar8* file = nullptr;
        FcChar8* matchedFamily = nullptr;
        int index = 0, weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
        FcPatternGetString(match, FC_FILE, 0, &file);
        FcPatternGetString(match, FC_FAMILY, 0, &matchedFamily);
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
        FcPatternGetInteger(match, FC_SLANT, 0, &slant);
        Face* face = nullptr;
        // fontconfig answers with the nearest font even when the family is not installed, so the
        // name of the match is compared, ignoring case.
        if (file && matchedFamily &&
            (anyFamily || lower(reinterpret_cast<char*>(matchedFamily)) == lower(family))) {
            // Bold or slant is imitated only when it was asked for and the matched font lacks it.
            face = openFile(reinterpret_cast<char*>(file), index, bold && weight < FC_WEIGHT_BOLD,
                            italic && slant == FC_SLANT_ROMAN);
            if (face) face->family = reinterpret_cast<char*>(matchedFamily);
        }
        // The file and family strings belong to the match, so it is freed only after their last
        // use.
        FcPatternDestroy(match);
        return face;
    }

    Face* openFile(const std::string& path, int index, bool embolden, bool slant) {
        auto key = std::make_tuple(path, index, embolden, slant);
        auto it = faces.find(key);
        if (it != faces.end()) return it->second.get();
        FT_Face ftFace = nullptr;
        if (FT_New_Face(ft, path.c_str(), index, &ftFace) != 0) return nullptr;
        auto face = std::make_unique<Face>();
        face->ft = ftFace;
        face->emboldenSynthetic = embolden;
        face->slantSynthetic = slant;
        Face* raw = face.get();
        // The right side is evaluated before the new entry is inserted, so the first face gets id
        // 0, the next 1. glyph() builds its cache key from this id.
        faceIds[raw] = static_cast<int>(faceIds.size());
        faces.emplace(key, std::move(face));
        return raw;
    }

    // The face that draws a character: the given one, else the first fallback that has it;
    // null when none has it.
    Face* sourceOf(Face* face, char32_t ch) {
        // Index 0 means that the font has no glyph for the character.
        if (FT_Get_Char_Index(face->ft, ch) != 0) return face;
        // The fallbacks are opened when a character is first missing, in regular style and with
        // the Chinese family ahead of the default one.
        if (fallbacks.empty()) {
            for (const char* family : {kCjkFamily, kDefaultFamily}) {
                if (Face* f = open(family, false, false, false)) fallbacks.push_back(f);
            }
        }
        for (Face* f : fallbacks)
            if (FT_Get_Char_Index(f->ft, ch) != 0) return f;
        return nullptr;
    }

    void setSize(Face* face, int size26) {
        if (face->sizeSet == size26) return;
        // At 72 dots per inch a point is one pixel, so the size passed is a pixel size.
        FT_Set_Char_Size(face->ft, 0, size26, 72, 72);
        face->sizeSet = size26;
    }
};

FontLibrary& FontLibrary::instance() {
    static FontLibrary library;
    return library;
}

FontLibrary::FontLibrary() : mImpl(std::make_unique<Impl>()) {}

FontLibrary::~FontLibrary() = default;

const std::string& FontLibrary::familyOf(const Face* face) {
    static const std::string kNone;
    return face ? face->family : kNone;
}

FontLibrary::Face* FontLibrary::resolve(const std::string& fontName, bool bold, bool italic) {
    auto key = std::make_tuple(fontName, bold, italic);
    auto it = mImpl->byName.find(key);
    if (it != mImpl->byName.end()) return it->second;
    // Three tries: the mapped family, then the default family, then whatever font fontconfig
    // offers. Null is left only when the last one fails too.
    Face* face = mImpl->open(familyFor(fontName), bold, italic, false);
    if (!face) face = mImpl->open(kDefaultFamily, bold, italic, false);
    if (!face) face = mImpl->open(kDefaultFamily, bold, italic, true);
    mImpl->byName[key] = face;
    return face;
}

FontLibrary::Metrics FontLibrary::metrics(Face* face, double size) {
    // Without a face the line is split 80 to 20: size 10 gives ascent 8 and descent 2.
    if (!face) return Metrics{size * 0.8, size * 0.2};
    mImpl->setSize(face, to26_6(size));
    const FT_Size_Metrics& m = face->ft->size->metrics;
    // FreeType's descender is negative below the baseline; negated, -192 becomes a descent of 3
    // pixels.
    return Metrics{m.ascender / 64.0, -m.descender / 64.0};
}

double FontLibrary::kerning(Face* face, double size, char32_t left, char32_t right) {
    if (!face || !FT_HAS_KERNING(face->ft)) return 0;
    const FT_UInt leftIndex = FT_Get_Char_Index(face->ft, left);
    const FT_UInt rightIndex = FT_Get_Char_Index(face->ft, right);
    // A character the face lacks is drawn from another font, whose glyphs this face's kerning
    // table does not cover.
    if (leftIndex == 0 || rightIndex == 0) return 0;
    mImpl->setSize(face, to26_6(size));
    FT_Vector delta{};
    if (FT_Get_Kerning(face->ft, leftIndex, rightIndex, FT_KERNING_DEFAULT, &delta) != 0) return 0;
    return delta.x / 64.0;
}

const FontLibrary::Glyph& FontLibrary::glyph(Face* face, double size, char32_t ch) {
    static const Glyph kEmpty;
    if (!face) return kEmpty;
    int size26 = to26_6(size);
    // The character takes the low 32 bits, the size the 20 above them and the face id the top 12.
    // At 12 pixels the size part is 768.
    uint64_t key = (static_cast<uint64_t>(mImpl->faceIds[face]) << 52) ^
                   (static_cast<uint64_t>(size26) << 32) ^ static_cast<uint64_t>(ch);
    auto it = mImpl->glyphs.find(key);
    if (it != mImpl->glyphs.end()) return it->second;

    Face* source = mImpl->sourceOf(face, ch);
    char32_t shown = ch;
    // The empty glyph is cached as well, with no width and no bitmap, so the search through the
    // fallbacks runs once.
    if (!source && drawsNothing(ch)) return mImpl->glyphs.emplace(key, Glyph{}).first->second;
    if (!source && ch >= 0x20) {
        // A character no installed font has shows the replacement character, so that a typed
        // name never loses it unseen.
        shown = STAND_IN;
        source = mImpl->sourceOf(face, shown);
    }
    // Reached by control characters, or when no font has the replacement character either: the
    // face then draws its own missing-glyph shape.
    if (!source) source = face;
    Glyph g;
    mImpl->setSize(source, size26);
    // Fallbacks are opened in regular weight, so one standing in for a bold face is thickened to
    // match its neighbours.
    bool embolden =
        face->emboldenSynthetic || (source != face && face->ft->style_flags & FT_STYLE_FLAG_BOLD);
    // Embedded bitmaps are refused because the thickening and slanting below work on outlines.
    // When loading fails, the glyph stays empty and is cached like that.
    if (FT_Load_Char(source->ft, shown, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) == 0) {
        FT_GlyphSlot slot = source->ft->glyph;
        if (embolden) FT_GlyphSlot_Embolden(slot);
        if (face->slantSynthetic) FT_GlyphSlot_Oblique(slot);
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) == 0) {
            const FT_Bitmap& bm = slot->bitmap;
            g.width = static_cast<int>(bm.width);
            g.rows = static_cast<int>(bm.rows);
            g.left = slot->bitmap_left;
            g.top = slot->bitmap_top;
            g.coverage.resize(static_cast<size_t>(g.width) * g.rows);
            for (int y = 0; y < g.rows; ++y) {
                // Copied row by row, since FreeType's rows may be padded (pitch above width) while
                // the coverage is packed.
                std::copy_n(bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch, g.width,
                            g.coverage.begin() + static_cast<ptrdiff_t>(y) * g.width);
            }
        }
        // Read after the thickening, which also widens the advance, and set even when rendering
        // failed, so the text still moves on.
        g.advance = slot->advance.x / 64.0;
    }
    // References into an unordered_map survive later insertions, so the caller may keep this one
    // while other glyphs are added.
    return mImpl->glyphs.emplace(key, std::move(g)).first->second;
}

}  // namespace platform::text
