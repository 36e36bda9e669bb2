#pragma once

#include <pugixml.hpp>

#include <filesystem>
#include <map>
#include <string>

namespace testsupport {

// The client's flying-text plate: one line of 420 pixels in the game's base font at 30 pixels,
// measured with the generated font's own glyph metrics (base_font.fnt of the application
// folder).
class FlyingPlate {
public:
    static constexpr double plateWidth = 420;
    static constexpr double plateFontSize = 30;

    explicit FlyingPlate(const std::filesystem::path& appDir) {
        const auto path = appDir / "assets" / "embedded" / "base_font.fnt";
        if (!_font.load_file(path.c_str())) {
            _error = "cannot read " + path.string();
            return;
        }
        const pugi::xml_node root = _font.child("font");
        const double size = root.child("info").attribute("size").as_double();
        if (size <= 0) {
            _error = "no font size in " + path.string();
            return;
        }
        for (const pugi::xml_node c : root.child("chars").children("char"))
            _glyphs[static_cast<char32_t>(c.attribute("id").as_uint())] = {
                c.attribute("xoffset").as_double(), c.attribute("width").as_double(),
                c.attribute("xadvance").as_double()};
        _room = plateWidth * size / plateFontSize;  // in the font's own units
    }

    // Empty when the font was read; else what went wrong.
    const std::string& error() const { return _error; }

    // Empty when the text fits the plate and the font draws all of it; else what is wrong.
    std::string fault(const std::string& text) const {
        double x = 0;
        for (size_t i = 0; i < text.size();) {
            const auto c = static_cast<unsigned char>(text[i]);
            const size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
            char32_t code = n == 1 ? c : c & (0xFF >> (n + 1));
            for (size_t k = 1; k < n && i + k < text.size(); ++k)
                code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
            i += n;
            const auto glyph = _glyphs.find(code);
            if (glyph == _glyphs.end()) return "the font lacks a character of " + text;
            if (x + glyph->second.xOffset + glyph->second.width > _room)
                return text + " runs past the plate";
            x += glyph->second.xAdvance;
        }
        return {};
    }

private:
    struct Glyph {
        double xOffset, width, xAdvance;
    };
    pugi::xml_document _font;
    std::map<char32_t, Glyph> _glyphs;
    double _room = 0;
    std::string _error;
};

}  // namespace testsupport
