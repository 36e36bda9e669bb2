#pragma once

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <string>
#include <vector>

#include "engine/core/EngineFixture.h"
#include "engine/display/Image.h"
#include "engine/display/Sprite.h"
#include "engine/text/BitmapFont.h"
#include "engine/textures/Texture.h"

namespace engine_test {

// Chinese characters and punctuation of the test fonts: "一二三四五六", ",", "，", "。", "（",
// "）".
inline constexpr int kCjkGlyphs[] = {0x4E00, 0x4E8C, 0x4E09, 0x56DB, 0x4E94, 0x516D,
                                     ',',    0xFF0C, 0x3002, 0xFF08, 0xFF09};

// A font of letters (and with `cjk` the Chinese glyphs above) 8 x 10 points that advance 10, a
// space that advances 5, line height 12 and native size 10, on a texture of the given scale (the
// XML in that texture's pixels).
inline std::string testFontXml(double scale = 1, const std::string& more = "",
                               const std::string& size = "10", bool cjk = false) {
    auto px = [scale](double points) { return std::to_string(static_cast<int>(points * scale)); };
    std::string xml = "<font><info face=\"test\" size=\"" + size + "\"/><common lineHeight=\"" +
                      px(12) + "\" base=\"" + px(10) + "\"/><chars>";
    auto addChar = [&](int id, int index, double width, double height, double advance) {
        xml += "<char id=\"" + std::to_string(id) + "\" x=\"" + px((index % 16) * 10) + "\" y=\"" +
               px((index / 16) * 12) + "\" width=\"" + px(width) + "\" height=\"" + px(height) +
               "\" xoffset=\"0\" yoffset=\"0\" xadvance=\"" + px(advance) + "\"/>";
    };
    int index = 0;
    for (int c = 'a'; c <= 'z'; ++c) addChar(c, index++, 8, 10, 10);
    for (int c = 'A'; c <= 'Z'; ++c) addChar(c, index++, 8, 10, 10);
    addChar(32, index++, 0, 0, 5);
    if (cjk) {
        for (int c : kCjkGlyphs) addChar(c, index++, 8, 10, 10);
    }
    return xml + "</chars>" + more + "</font>";
}

class FontFixture : public EngineFixture {
protected:
    Ref<engine::text::BitmapFont> makeFont(const std::string& xml, double scale = 1) {
        pugi::xml_document document;
        EXPECT_TRUE(document.load_string(xml.c_str()));
        auto texture =
            engine::textures::Texture::empty(256 / scale, 256 / scale, true, false, false, scale);
        return make<engine::text::BitmapFont>(texture.get(), &document);
    }

    struct Placed {
        double x, y, scale;
    };
    // The glyphs the font places, through a sprite of glyph images.
    static std::vector<Placed> place(engine::text::BitmapFont& font, double width, double height,
                                     const std::string& text, double fontSize = -1,
                                     const char* hAlign = "left", const char* vAlign = "top",
                                     bool autoScale = false, bool kerning = true) {
        auto sprite = font.createSprite(width, height, text, fontSize, 0xFFFFFF, hAlign, vAlign,
                                        autoScale, kerning);
        std::vector<Placed> out;
        for (int i = 0; i < sprite->numChildren(); ++i) {
            auto* image = sprite->getChildAt(i);
            out.push_back({image->x(), image->y(), image->scaleX()});
        }
        return out;
    }
    // The number of glyphs on each line (lines told apart by their y).
    static std::vector<int> lineLengths(const std::vector<Placed>& placed) {
        std::vector<int> lengths;
        double lastY = -1e9;
        for (const Placed& p : placed) {
            if (p.y != lastY) lengths.push_back(0);
            lastY = p.y;
            ++lengths.back();
        }
        return lengths;
    }
};

}  // namespace engine_test
