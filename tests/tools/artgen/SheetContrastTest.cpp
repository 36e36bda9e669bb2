// The sheets the screens write on, as the build drew them, against the colours of the words the
// screens write there: every pixel inside a sheet's rim reads at 4.5:1 with each of them, so
// that no text is lost on its sheet wherever it lies (and large words have room to spare).
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "ArtgenPaths.h"
#include "artgen/ImageFile.h"

namespace {

using tools::artgen::Canvas;
using tools::artgen::ImageFile;
using tools::artgen::Rgba;

// A sheet: a texture of an atlas (or a picture by name when `atlas` is a folder ending in '/'),
// the colours of the words on it, and for a nine-slice sheet its grid (the words lie on its
// stretching centre, the corners carry ornaments).
struct Sheet {
    const char* atlas;
    const char* name;
    std::vector<uint32_t> words;
    int grid = 0;
};

Canvas textureOf(const std::string& atlas, const std::string& name) {
    if (atlas.back() == '/')
        return ImageFile::readPng(
            (std::filesystem::path(artgen_test::appDir()) / "assets" / (atlas + name + ".png"))
                .string());
    // Each atlas is read once: most of the time goes to reading the sheets.
    static std::map<std::string, Canvas> sheets;
    auto [it, fresh] = sheets.try_emplace(atlas);
    if (fresh) it->second = ImageFile::readPng(artgen_test::embedded(atlas + ".png").string());
    const Canvas& sheet = it->second;
    pugi::xml_document xml;
    EXPECT_TRUE(xml.load_file(artgen_test::embedded(atlas + ".xml").c_str()));
    for (const pugi::xml_node sub : xml.child("TextureAtlas").children("SubTexture")) {
        if (name != sub.attribute("name").as_string()) continue;
        const int x = sub.attribute("x").as_int(), y = sub.attribute("y").as_int();
        Canvas c(sub.attribute("width").as_int(), sub.attribute("height").as_int());
        for (int j = 0; j < c.height(); ++j)
            for (int i = 0; i < c.width(); ++i) c.set(i, j, sheet.at(x + i, y + j));
        return c;
    }
    ADD_FAILURE() << atlas << " has no " << name;
    return Canvas();
}

// The darkest and the lightest opaque pixel (by luminance) where the words lie: inside the rim, a
// tenth of the width in from the sides and a fifth of the height from the top and the bottom (a
// face's gloss and its chosen bar, a plate's rim), at least 6 pixels; a nine-slice sheet's
// centre. The least contrast of any colour with the sheet is with one of the two.
std::pair<Rgba, Rgba> extremes(const Canvas& c, int grid) {
    const int dx = grid ? grid : std::max(6, c.width() / 10);
    const int dy = grid ? grid : std::max(6, c.height() / 5);
    std::pair<Rgba, Rgba> out{Rgba::hex(0xFFFFFF), Rgba::hex(0x000000)};
    for (int y = dy; y < c.height() - dy; ++y)
        for (int x = dx; x < c.width() - dx; ++x) {
            const Rgba p = c.at(x, y);
            if (p.a < 255) continue;
            const double l = p.luminance();
            if (l < out.first.luminance()) out.first = p;
            if (l > out.second.luminance()) out.second = p;
        }
    return out;
}

double leastContrast(const std::pair<Rgba, Rgba>& sheet, Rgba words) {
    const double l = words.luminance();
    if (l <= sheet.first.luminance()) return Rgba::contrast(words, sheet.first);
    if (l >= sheet.second.luminance()) return Rgba::contrast(words, sheet.second);
    return 1;  // as light as some pixel behind it
}

TEST(SheetContrastTest, EverySheetCarriesTheWordsTheScreensWriteOnIt) {
    const uint32_t white = 0xFFFFFF, black = 0x000000, smallWhite = 0xE2ECEB;
    // The screens' words: the popups' browns, the creams, yellows and golds of labels and values,
    // the greens of gains and counts, and the colours of docs/design.md ("Readable art") where
    // a first colour could not hold: the popups' dark brown and burnt orange, the light cream,
    // red and green on the dark sheets.
    const std::vector<uint32_t> onPaper{0x492100, 0x482300, 0x694C20, 0x71401F, 0x7A2E00, black};
    const std::vector<uint32_t> onDark{white,    0xEBD5A3, 0xECCB96, 0xFFECC5, 0xE7DFBB, 0xD0BCA2,
                                       0xF7D40A, 0xFFFF00, 0xF6F05C, 0xF8CE2C, 0xEFDB6E, 0xEAC34E,
                                       0xE5D741, 0x2FD627, 0x4ED230, 0x24C3C8, 0xFF9A90, 0x7CE07C};
    const std::vector<Sheet> sheets{
        // The popups, their lists and panels.
        {"popUpUI", "pop_mainbg", onPaper},
        {"iconUI", "pop_mainsmall", onPaper},
        {"iconUI", "pop_mainlittle", onPaper},
        {"popUpUI", "pop_contentbg1", onPaper},
        {"popUpUI", "pop_contentbg2", onDark},
        {"popUpUI", "pop_numbg", onDark},
        {"bgUI", "u_contentbgb", onPaper},
        {"mainScene", "u_levelbox", onPaper},
        // The partner lines: a dim grey until the partnership is met, then white.
        {"bgUI", "cardfatebg", {0xC8C8C8, white}},
        // Frames, plates, rows and the scenes' grounds.
        {"buttonUI", "u_midframe", onDark},
        {"cardInfo", "stren_mainbg", onDark},
        {"bgUI", "u_snumbg", onDark},
        {"bgUI", "u_snumbigbg", onDark},
        {"bgUI", "u_numbglong", onDark},
        {"bgUI", "u_nameBg", onDark},
        {"bgUI", "u_contenA01", onDark},
        {"mainScene", "u_numbgs", onDark},
        {"mainScene", "u_numbgl", onDark},
        {"mainScene", "u_banner", onDark},
        {"mainScene", "u_bannerb", onDark},
        {"mainScene", "u_jhcontent02", onDark},
        {"iconUI", "icon_numbg", onDark},
        {"iconUI", "pra_numbg", onDark},
        {"iconUI", "pra_levelbg", onDark},
        {"campUI", "camp_topbg", onDark},
        {"campUI", "camp_bottombg", onDark},
        {"campUI", "camp_numbg", onDark},
        {"dashUI", "act_dash_bg", onDark},
        {"stealSkyUI", "act_stealsky_bg", onDark},
        {"scale9BgUI", "u_frameH", onDark, 20},
        {"scale9BgUI", "u_highline", onDark, 20},
        {"ui/background/", "u_backgroundB", onDark},
        {"ui/background/", "u_mainbg", onDark},
        // White words on every face and on the bars a value is written across.
        {"buttonUI", "u_buttenA01", {white}},
        {"buttonUI", "u_buttenB01", {white}},
        {"buttonUI", "u_buttenC01", {white}},
        {"buttonUI", "u_buttenD01", {white}},
        {"buttonUI", "u_buttenD02", {white}},
        {"buttonUI", "u_buttenG01", {white}},
        {"buttonUI", "u_buttenG03", {white}},
        {"buttonUI", "u_buttenJ01", {white}},
        {"buttonUI", "u_buttenJ02", {white}},
        {"buttonUI", "u_lineup", {white}},
        // The experience bars carry their value in a small font, whose white strokes are drawn
        // softened.
        {"mainScene", "u_bannerEXP", {white, smallWhite}},
        {"cardInfo", "cardexpbar", {white, smallWhite}},
    };
    for (const Sheet& sheet : sheets) {
        const Canvas c = textureOf(sheet.atlas, sheet.name);
        ASSERT_GT(c.width(), 0) << sheet.name;
        const auto range = extremes(c, sheet.grid);
        for (uint32_t words : sheet.words)
            EXPECT_GE(leastContrast(range, Rgba::hex(words)), 4.5)
                << sheet.name << " with words of " << std::hex << words;
    }
}

// The finale's gauges tell the two kinds apart by more than their hue: the will's light violet
// against the hit points' red, and both against the trough they drain from.
TEST(SheetContrastTest, TheFinalesGaugesDifferInLightness) {
    const auto middle = [](const char* name) {
        const Canvas c = textureOf("battleUI", name);
        return c.at(c.width() / 2, c.height() / 2);
    };
    const Rgba will = middle("b_blooda01"), hp = middle("b_bloodb01"), trough = middle("b_bloodbg");
    EXPECT_GE(Rgba::contrast(will, hp), 1.5);
    EXPECT_GE(Rgba::contrast(hp, trough), 3.0);
    EXPECT_GE(Rgba::contrast(will, trough), 4.5);
}

}  // namespace
