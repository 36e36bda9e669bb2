/*
 * Draws a font's characters onto one page and describes where each landed. The character list
 * drives everything: the pictures, the packer's sizes, its placements and the XML entries share
 * one index, so a character with nothing to draw still keeps its slot. Building happens in memory,
 * first drawing each glyph with a margin, then packing, then copying and describing; saving puts
 * the page under the file name that the XML refers to.
 */
#include "FontBuilder.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

#include "AtlasPacker.h"
#include "ImageFile.h"

namespace tools::artgen {

std::u32string FontBuilder::glyphSet(const std::string& kind, const std::string& texts,
                                     const GlyphRenderer& glyphs) {
    // Being ordered, the set drops repeats and gives ascending codes, whatever order the texts
    // bring them in.
    std::set<char32_t> set;
    for (char32_t c = 32; c < 127; ++c) set.insert(c);
    // The stand-in the engine shows for a character the font lacks.
    set.insert(0xFFFD);
    if (kind == "texts") {
        // These ranges are offered, not demanded: what the fonts lack of them is dropped by the
        // last loop without an error.
        for (char32_t c = 0x3000; c < 0x3020; ++c) set.insert(c);
        for (char32_t c = 0xFF01; c < 0xFF5F; ++c) set.insert(c);
        for (char32_t c : {0x2014, 0x2026, 0x201C, 0x201D, 0x2018, 0x2019, 0x00B7, 0x00D7})
            set.insert(c);
        // Every character of the texts must be drawn: one the fonts lack fails the build.
        for (char32_t c : GlyphRenderer::decodeUtf8(texts)) {
            if (c < 32 || c == 0x7F || c == 0xFFFD || set.count(c)) continue;
            if (c >= 0x10000 || (c >= 0xD800 && c <= 0xDFFF) || !glyphs.has(c))
                throw std::runtime_error("the fonts have no glyph for " + characterName(c));
            set.insert(c);
        }
    } else if (kind != "ascii") {
        throw std::runtime_error("unknown glyph set '" + kind + "'");
    }
    std::u32string out;
    // Space stays even when the fonts report no glyph for it, so that its entry can carry an
    // advance.
    for (char32_t c : set)
        if (c == 32 || glyphs.has(c)) out.push_back(c);
    return out;
}

std::string FontBuilder::characterName(char32_t c) {
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
    std::string name = code;
    // Surrogates and values past 0x10FFFF have no UTF-8 form, so they get the code alone.
    if (c >= 0x80 && c < 0x110000 && (c < 0xD800 || c > 0xDFFF))
        name += " \"" + GlyphRenderer::encodeUtf8(c) + "\"";
    return name;
}

FontBuilder::Result FontBuilder::build(const Manifest::Font& font, const std::u32string& chars,
                                       GlyphRenderer& glyphs) {
    const bool outline = font.face == "WordArt";
    const bool bold = font.face == "WordArt" || font.face == "BUTTON";
    // The margin on each side of a glyph, and also how far the outline reaches: a wider outline
    // needs a wider margin or it would be cut off.
    const int pad = outline ? 2 : 1;
    const int size = font.size;
    const int base = glyphs.ascender(size) + pad;
    // Lines are as tall as the pixel size (plus the padding), as the game's layouts expect: a
    // text box a few units taller than its text size holds one line. The faces' own line gap
    // (the CJK face's is a fifth of the size more) would leave such boxes empty.
    const int lineHeight = size + 2 * pad;

    std::vector<Canvas> pictures;
    std::vector<std::pair<int, int>> sizes;
    for (char32_t ch : chars) {
        const GlyphRenderer::Glyph& g = glyphs.glyph(ch, size, bold);
        // An empty picture holds the place of a character without pixels, keeping the later
        // indexes in step with chars.
        if (g.width == 0 || g.height == 0) {
            pictures.emplace_back();
            sizes.emplace_back(0, 0);
            continue;
        }
        Canvas pic(g.width + 2 * pad, g.height + 2 * pad);
        // Coverage in the glyph's own coordinates, 0 outside it, because the outline loop asks for
        // pixels beyond its edges.
        auto cover = [&](int x, int y) {
            return x < 0 || y < 0 || x >= g.width || y >= g.height
                       ? 0
                       : int(g.coverage[size_t(y) * g.width + x]);
        };
        if (outline)
            for (int y = 0; y < pic.height(); ++y)
                for (int x = 0; x < pic.width(); ++x) {
                    // The strongest coverage in the 5 x 5 square around the pixel (pad is 2 here)
                    // becomes the outline's, which spreads the glyph's shape by two pixels each
                    // way.
                    int m = 0;
                    for (int dy = -pad; dy <= pad; ++dy)
                        for (int dx = -pad; dx <= pad; ++dx)
                            m = std::max(m, cover(x - pad + dx, y - pad + dy));
                    pic.blend(x, y, Rgba::hex(0x2A1A0A), m);
                }
        // The white glyph goes on after the outline, which also lies beneath it and would
        // otherwise cover it.
        for (int y = 0; y < g.height; ++y)
            for (int x = 0; x < g.width; ++x)
                pic.blend(x + pad, y + pad, Rgba{255, 255, 255, 255}, cover(x, y));
        sizes.emplace_back(pic.width(), pic.height());
        pictures.push_back(std::move(pic));
    }
    AtlasPacker::Result layout = AtlasPacker::pack(sizes, 1, 4096);

    Result result{Canvas(layout.width, layout.height), {}, int(chars.size())};
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("font");
    pugi::xml_node info = root.append_child("info");
    info.append_attribute("face") = font.face.c_str();
    info.append_attribute("size") = size;
    info.append_attribute("bold") = bold ? 1 : 0;
    info.append_attribute("italic") = 0;
    info.append_attribute("smooth") = 1;
    pugi::xml_node common = root.append_child("common");
    common.append_attribute("lineHeight") = lineHeight;
    common.append_attribute("base") = base;
    common.append_attribute("scaleW") = layout.width;
    common.append_attribute("scaleH") = layout.height;
    common.append_attribute("pages") = 1;
    pugi::xml_node page = root.append_child("pages").append_child("page");
    page.append_attribute("id") = 0;
    page.append_attribute("file") = (font.name + ".png").c_str();
    pugi::xml_node list = root.append_child("chars");
    list.append_attribute("count") = int(chars.size());
    for (size_t i = 0; i < chars.size(); ++i) {
        const GlyphRenderer::Glyph& g = glyphs.glyph(chars[i], size, bold);
        const Canvas& pic = pictures[i];
        AtlasPacker::Place p = layout.places[i];
        // A plain copy keeps the alpha of soft edges as drawn.
        if (pic.width()) result.page.copyFrom(pic, p.x, p.y);
        pugi::xml_node c = list.append_child("char");
        c.append_attribute("id") = uint32_t(chars[i]);
        c.append_attribute("x") = pic.width() ? p.x : 0;
        c.append_attribute("y") = pic.width() ? p.y : 0;
        c.append_attribute("width") = pic.width();
        c.append_attribute("height") = pic.height();
        // The margin is taken off again so that the glyph, not its picture, sits at g.left.
        c.append_attribute("xoffset") = pic.width() ? g.left - pad : 0;
        // Measured from the top of the line. With ascender 20, pad 2 and g.top 15, base is 22 and
        // the offset 5; the glyph's first row, 2 further down, is at 7, which is 15 above the
        // baseline.
        c.append_attribute("yoffset") = pic.width() ? base - pad - g.top : 0;
        // The advance leaves out the margin, so padding does not widen the text; neighbouring
        // margins may overlap.
        c.append_attribute("xadvance") = g.advance;
        c.append_attribute("page") = 0;
        c.append_attribute("chnl") = 15;
    }
    root.append_child("kernings").append_attribute("count") = 0;
    std::ostringstream out;
    doc.save(out, "  ");
    result.xml = out.str();
    return result;
}

Canvas FontBuilder::write(const Manifest::Font& font, const std::u32string& chars,
                          GlyphRenderer& glyphs, const std::string& dir) {
    Result r = build(font, chars, glyphs);
    ImageFile::writePng(r.page, dir + "/" + font.name + ".png");
    std::ofstream f(dir + "/" + font.name + ".fnt", std::ios::binary);
    f << r.xml;
    if (!f) throw std::runtime_error("cannot write " + dir + "/" + font.name + ".fnt");
    // A member of a local is not moved on return by itself; without std::move the whole page would
    // be copied.
    return std::move(r.page);
}

}  // namespace tools::artgen
