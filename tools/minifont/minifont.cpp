// Builds the engine's built-in mini font from its glyph pictures (glyphs.txt): packs the glyphs
// into a 128 x 64 picture (white on transparent, alpha-red-green-blue bytes, row by row),
// compresses the picture as one zlib stream, and writes a C++ source that holds the stream as
// 32-bit words (most significant byte first) and the font XML as text.
//
//     minifont <glyphs.txt> <output.cpp>

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int WIDTH = 128;
constexpr int HEIGHT = 64;
// Every glyph lies in the rows above this one.
constexpr int GLYPH_ROWS = 56;

struct Picture {
    int width = 0;
    std::vector<std::string> rows;
    int height() const { return static_cast<int>(rows.size()); }
};

struct Glyph {
    int id = 0;
    Picture picture;
    int xoffset = 0;
    int yoffset = 0;
    std::optional<int> advance;
    std::optional<std::pair<int, int>> at;
    int x = 0;
    int y = 0;
};

[[noreturn]] void fail(int line, const std::string& message) {
    throw std::runtime_error("glyphs.txt:" + std::to_string(line) + ": " + message);
}

Picture readPicture(std::istream& in, int& lineNo) {
    Picture p;
    std::string row;
    while (std::getline(in, row)) {
        ++lineNo;
        if (row.empty()) break;
        if (row.find_first_not_of("#.") != std::string::npos) fail(lineNo, "bad picture row");
        if (!p.rows.empty() && static_cast<int>(row.size()) != p.width)
            fail(lineNo, "rows of different widths");
        p.width = static_cast<int>(row.size());
        p.rows.push_back(row);
    }
    return p;
}

// A mark centred above the base with one clear row between, or directly below it.
Glyph compose(const Glyph& base, const Picture& mark, bool below) {
    Glyph g = base;
    const int width = std::max(base.picture.width, mark.width);
    auto centred = [width](const std::string& row) {
        const int left = (width - static_cast<int>(row.size())) / 2;
        std::string out(static_cast<size_t>(width), '.');
        out.replace(static_cast<size_t>(left), row.size(), row);
        return out;
    };
    g.picture.width = width;
    g.picture.rows.clear();
    if (!below) {
        for (const auto& r : mark.rows) g.picture.rows.push_back(centred(r));
        g.picture.rows.push_back(std::string(static_cast<size_t>(width), '.'));
        g.yoffset = base.yoffset - mark.height() - 1;
    }
    for (const auto& r : base.picture.rows) g.picture.rows.push_back(centred(r));
    if (below) {
        for (const auto& r : mark.rows) g.picture.rows.push_back(centred(r));
    }
    g.advance = std::max(base.advance.value_or(base.picture.width + 1), width + 1);
    g.at.reset();
    return g;
}

std::vector<Glyph> readGlyphs(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::map<int, Glyph> glyphs;
    std::map<std::string, Picture> shapes;
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        if (kind == "shape") {
            std::string name;
            words >> name;
            shapes[name] = readPicture(in, lineNo);
            continue;
        }
        Glyph g;
        bool below = false;
        std::string baseName, markName;
        if (!(words >> g.id)) fail(lineNo, "missing id");
        if (kind == "compose") {
            words >> baseName >> markName;
        } else if (kind != "glyph") {
            fail(lineNo, "unknown line kind " + kind);
        }
        std::string option;
        while (words >> option) {
            const auto eq = option.find('=');
            const std::string key = option.substr(0, eq);
            const std::string value = eq == std::string::npos ? "" : option.substr(eq + 1);
            if (key == "yoff")
                g.yoffset = std::stoi(value);
            else if (key == "xoff")
                g.xoffset = std::stoi(value);
            else if (key == "adv")
                g.advance = std::stoi(value);
            else if (key == "at") {
                const auto comma = value.find(',');
                g.at = {std::stoi(value.substr(0, comma)), std::stoi(value.substr(comma + 1))};
            } else if (key == "below")
                below = true;
            else
                fail(lineNo, "unknown option " + option);
        }
        if (kind == "glyph") {
            if (g.id != 32) g.picture = readPicture(in, lineNo);
        } else {
            Glyph base;
            if (shapes.count(baseName)) {
                base.picture = shapes[baseName];
                base.yoffset = 3;
            } else if (glyphs.count(std::stoi(baseName))) {
                base = glyphs[std::stoi(baseName)];
            } else {
                fail(lineNo, "unknown base " + baseName);
            }
            if (!shapes.count(markName)) fail(lineNo, "unknown mark " + markName);
            const auto at = g.at;
            g = compose(base, shapes[markName], below);
            g.id = std::stoi(line.substr(8));
            g.at = at;
        }
        if (glyphs.count(g.id)) fail(lineNo, "glyph " + std::to_string(g.id) + " given twice");
        glyphs[g.id] = g;
    }
    std::vector<Glyph> out;
    for (auto& [id, g] : glyphs) out.push_back(g);
    return out;
}

// First fit, tallest glyphs first, pinned glyphs where they are pinned; `gap` clear pixels
// between glyphs.
bool pack(std::vector<Glyph>& glyphs, int gap) {
    std::vector<bool> used(WIDTH * GLYPH_ROWS, false);
    auto fits = [&](int x, int y, int w, int h) {
        for (int yy = std::max(0, y - gap); yy < std::min(GLYPH_ROWS, y + h + gap); ++yy)
            for (int xx = std::max(0, x - gap); xx < std::min(WIDTH, x + w + gap); ++xx)
                if (used[yy * WIDTH + xx]) return false;
        return true;
    };
    auto take = [&](const Glyph& g) {
        for (int yy = g.y; yy < g.y + g.picture.height(); ++yy)
            for (int xx = g.x; xx < g.x + g.picture.width; ++xx) used[yy * WIDTH + xx] = true;
    };
    std::vector<Glyph*> order;
    for (Glyph& g : glyphs) {
        if (g.at) {
            g.x = g.at->first;
            g.y = g.at->second;
            take(g);
        } else {
            order.push_back(&g);
        }
    }
    std::stable_sort(order.begin(), order.end(), [](const Glyph* a, const Glyph* b) {
        if (a->picture.height() != b->picture.height())
            return a->picture.height() > b->picture.height();
        return a->picture.width > b->picture.width;
    });
    for (Glyph* g : order) {
        const int w = g->picture.width, h = g->picture.height();
        bool placed = false;
        for (int y = 0; y + h <= GLYPH_ROWS && !placed; ++y) {
            for (int x = 0; x + w <= WIDTH && !placed; ++x) {
                if (fits(x, y, w, h)) {
                    g->x = x;
                    g->y = y;
                    take(*g);
                    placed = true;
                }
            }
        }
        if (!placed) return false;
    }
    return true;
}

std::vector<uint8_t> render(const std::vector<Glyph>& glyphs) {
    std::vector<uint8_t> argb(WIDTH * HEIGHT * 4, 0);
    for (const Glyph& g : glyphs) {
        for (int r = 0; r < g.picture.height(); ++r) {
            for (int c = 0; c < g.picture.width; ++c) {
                if (g.picture.rows[r][c] != '#') continue;
                uint8_t* p = &argb[((g.y + r) * WIDTH + g.x + c) * 4];
                p[0] = p[1] = p[2] = p[3] = 0xFF;
            }
        }
    }
    return argb;
}

std::string fontXml(const std::vector<Glyph>& glyphs) {
    std::ostringstream xml;
    xml << "<font>\n"
           "  <info face=\"mini\" size=\"8\" bold=\"0\" italic=\"0\" smooth=\"0\"/>\n"
           "  <common lineHeight=\"8\" base=\"7\" scaleW=\"128\" scaleH=\"64\" pages=\"1\" "
           "packed=\"0\"/>\n"
        << "  <chars count=\"" << glyphs.size() << "\">\n";
    for (const Glyph& g : glyphs) {
        xml << "    <char id=\"" << g.id << "\" x=\"" << g.x << "\" y=\"" << g.y << "\" width=\""
            << g.picture.width << "\" height=\"" << g.picture.height() << "\" xoffset=\""
            << g.xoffset << "\" yoffset=\"" << g.yoffset << "\" xadvance=\""
            << g.advance.value_or(g.picture.width + 1) << "\"/>\n";
    }
    xml << "  </chars>\n</font>\n";
    return xml.str();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: minifont <glyphs.txt> <output.cpp>\n";
        return 2;
    }
    try {
        std::vector<Glyph> glyphs = readGlyphs(argv[1]);
        if (!pack(glyphs, 1) && !pack(glyphs, 0))
            throw std::runtime_error("the glyphs do not fit the picture");
        const std::vector<uint8_t> argb = render(glyphs);

        uLongf size = compressBound(argb.size());
        std::vector<uint8_t> stream(size);
        if (compress2(stream.data(), &size, argb.data(), argb.size(), 9) != Z_OK)
            throw std::runtime_error("compression failed");
        stream.resize((size + 3) / 4 * 4, 0);

        std::ofstream out(argv[2]);
        out << "// Generated by tools/minifont from tools/minifont/glyphs.txt. Do not edit.\n"
               "#include \"engine/text/MiniBitmapFont.h\"\n\n"
               "namespace engine::text {\n\n"
               "const uint32_t MiniBitmapFont::BITMAP_DATA[] = {";
        for (size_t i = 0; i < stream.size(); i += 4) {
            if (i % 24 == 0) out << "\n   ";
            char word[16];
            std::snprintf(word, sizeof word, " 0x%02x%02x%02x%02x,", stream[i], stream[i + 1],
                          stream[i + 2], stream[i + 3]);
            out << word;
        }
        out << "\n};\n\nconst size_t MiniBitmapFont::BITMAP_DATA_WORDS = " << stream.size() / 4
            << ";\n\nconst char* const MiniBitmapFont::XML_DATA = R\"xml(" << fontXml(glyphs)
            << ")xml\";\n\n}  // namespace engine::text\n";
        if (!out) throw std::runtime_error(std::string("cannot write ") + argv[2]);
    } catch (const std::exception& e) {
        std::cerr << "minifont: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
