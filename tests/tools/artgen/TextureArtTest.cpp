#include "artgen/TextureArt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "SharedGlyphs.h"

using tools::artgen::Canvas;
using tools::artgen::Manifest;
using tools::artgen::Rgba;
using tools::artgen::TextureArt;

namespace {

using artgen_test::glyphs;

struct Stats {
    double luminance = 0, saturation = 0;
};

Stats stats(const Canvas& c) {
    Stats s;
    int n = 0;
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x) {
            Rgba p = c.at(x, y);
            if (p.a < 128) continue;
            s.luminance += (p.r * 30 + p.g * 59 + p.b * 11) / 100.0;
            s.saturation += std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b});
            ++n;
        }
    if (n) s.luminance /= n, s.saturation /= n;
    return s;
}

// A texture without a caption.
Manifest::Texture plainTexture(const std::string& name, int width, int height, int grid,
                               const std::string& look) {
    Manifest::Texture t;
    t.name = name;
    t.width = width;
    t.height = height;
    t.grid = grid;
    t.look = look;
    return t;
}

bool sameRow(const Canvas& c, int y, int x0, int x1) {
    for (int x = x0 + 1; x < x1; ++x)
        if (!(c.at(x, y) == c.at(x0, y))) return false;
    return true;
}

bool sameColumn(const Canvas& c, int x, int y0, int y1) {
    for (int y = y0 + 1; y < y1; ++y)
        if (!(c.at(x, y) == c.at(x, y0))) return false;
    return true;
}

TEST(TextureArtTest, ButtonFacesLookRaisedPressedAndGrey) {
    Rgba green = TextureArt::familyColour("buttonUI");
    Canvas up = TextureArt::draw(plainTexture("b01", 275, 84, 0, "up"), green, glyphs());
    Canvas down = TextureArt::draw(plainTexture("b02", 275, 84, 0, "down"), green, glyphs());
    Canvas grey = TextureArt::draw(plainTexture("b03", 275, 84, 0, "disabled"), green, glyphs());
    Stats u = stats(up), d = stats(down), g = stats(grey);
    EXPECT_LT(d.luminance, u.luminance - 10);
    EXPECT_GT(u.saturation, 40);
    EXPECT_LT(g.saturation, 5);
    // Raised faces are lit from above, pressed ones from below.
    EXPECT_GT(
        stats(TextureArt::draw(plainTexture("", 275, 84, 0, "up"), green, glyphs())).luminance, 0);
    Rgba upTop = up.at(137, 8), upBottom = up.at(137, 75);
    Rgba downTop = down.at(137, 8), downBottom = down.at(137, 75);
    EXPECT_GT(upTop.g, upBottom.g);
    EXPECT_LT(downTop.g, downBottom.g);
}

// The least contrast of a colour against the picture's opaque pixels in its middle (inset by a
// fifth of each side: where the screens' words lie, past the rim).
double leastContrast(const Canvas& c, Rgba words) {
    double least = 21;
    for (int y = c.height() / 5; y < c.height() * 4 / 5; ++y)
        for (int x = c.width() / 5; x < c.width() * 4 / 5; ++x)
            if (c.at(x, y).a == 255) least = std::min(least, Rgba::contrast(c.at(x, y), words));
    return least;
}

// Whatever a face's or a sheet's colour, its inside keeps the lightness its words need: white
// on every button face, the screens' pale creams (0xEBD5A3) and bright greens (0x2FD627) on a
// frame, their darkest reddish brown (0x71401F) on a paper sheet; a marked disc keeps its
// white sign at 3:1.
TEST(TextureArtTest, FacesAndSheetsKeepTheLightnessOfTheirWords) {
    const Rgba white = Rgba::hex(0xFFFFFF);
    for (uint32_t colour : {0x3FA34Du, 0xF2B33Du, 0x3A6FC4u, 0xFFF2A8u, 0x202020u}) {
        for (const char* look : {"up", "down", "selected", "disabled"}) {
            const Canvas face =
                TextureArt::draw(plainTexture("b", 160, 60, 0, look), Rgba::hex(colour), glyphs());
            EXPECT_GE(leastContrast(face, white), 4.5) << look << " of " << std::hex << colour;
        }
        const Canvas frame =
            TextureArt::draw(plainTexture("f", 300, 100, 0, "frame"), Rgba::hex(colour), glyphs());
        for (uint32_t words : {0xEBD5A3u, 0x2FD627u, 0xFFFFFFu})
            EXPECT_GE(leastContrast(frame, Rgba::hex(words)), 4.5)
                << std::hex << words << " on a frame of " << colour;
        const Canvas paper =
            TextureArt::draw(plainTexture("p", 300, 100, 0, "paper"), Rgba::hex(colour), glyphs());
        for (uint32_t words : {0x71401Fu, 0x482300u, 0x000000u})
            EXPECT_GE(leastContrast(paper, Rgba::hex(words)), 4.5)
                << std::hex << words << " on a paper of " << colour;
        Manifest::Texture marked = plainTexture("m", 48, 48, 0, "icon");
        marked.caption = "+";
        const Canvas disc = TextureArt::draw(marked, Rgba::hex(colour), glyphs());
        EXPECT_GE(Rgba::contrast(disc.at(16, 30), white), 3.0) << std::hex << colour;
    }
    EXPECT_DOUBLE_EQ(Rgba::contrast(Rgba::hex(0xFFFFFF), Rgba::hex(0x000000)), 21);
}

TEST(TextureArtTest, NineSliceTexturesStretchOnlyWhatIsEven) {
    for (int grid : {20, 30}) {
        Manifest::Texture t = plainTexture("u_frame", 4 * grid, 4 * grid, grid, "nine");
        Canvas c = TextureArt::draw(t, TextureArt::familyColour("scale9BgUI"), glyphs());
        // The centre column is repeated sideways and the centre row downwards when the texture
        // stretches: each must read the same all along the stretch.
        for (int y = 0; y < c.height(); ++y) EXPECT_TRUE(sameRow(c, y, grid, 2 * grid)) << y;
        for (int x = 0; x < c.width(); ++x) EXPECT_TRUE(sameColumn(c, x, grid, 2 * grid)) << x;
        // The corners carry ornaments that survive: more than the plain border colours.
        for (auto [x0, y0] : {std::pair{0, 0},
                              {c.width() - grid, 0},
                              {0, c.height() - grid},
                              {c.width() - grid, c.height() - grid}}) {
            std::set<uint32_t> colours;
            for (int y = y0; y < y0 + grid; ++y)
                for (int x = x0; x < x0 + grid; ++x) {
                    Rgba p = c.at(x, y);
                    colours.insert(uint32_t(p.r) << 24 | p.g << 16 | p.b << 8 | p.a);
                }
            EXPECT_GT(colours.size(), 8u) << grid << " corner " << x0 << "," << y0;
        }
    }
}

TEST(TextureArtTest, FamiliesHaveTheirOwnColours) {
    std::set<uint32_t> seen;
    for (const char* atlas :
         {"buttonUI", "iconUI", "bgUI", "scale9BgUI", "mainScene", "battleUI"}) {
        Rgba c = TextureArt::familyColour(atlas);
        EXPECT_TRUE(seen.insert(uint32_t(c.r) << 16 | c.g << 8 | c.b).second) << atlas;
    }
    EXPECT_EQ(TextureArt::familyColour("eatUI"), TextureArt::familyColour("eatUI"));
}

TEST(TextureArtTest, CaptionsAreWrittenInsideThePictureNamesNever) {
    // A texture's name leaves no mark; a caption is written, and only where the words go.
    Rgba blue = TextureArt::familyColour("bgUI");
    Canvas blank = TextureArt::draw(plainTexture("", 300, 100, 0, "frame"), blue, glyphs());
    Canvas named =
        TextureArt::draw(plainTexture("u_contenA01", 300, 100, 0, "frame"), blue, glyphs());
    Manifest::Texture captioned{
        "u_contenA01", 300, 100, 0, "frame", "button:sure", "\xe7\xa1\xae\xe5\xae\x9a"};
    Canvas worded = TextureArt::draw(captioned, blue, glyphs());
    int named_differing = 0, worded_differing = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 300; ++x) {
            named_differing += !(named.at(x, y) == blank.at(x, y));
            worded_differing += !(worded.at(x, y) == blank.at(x, y));
        }
    EXPECT_EQ(named_differing, 0);
    EXPECT_GT(worded_differing, 100);
    EXPECT_LT(worded_differing, 300 * 60);
}

TEST(TextureArtTest, BordersLeaveTheirCentreClearForThePictureBelow) {
    Canvas c = TextureArt::draw(plainTexture("u_mainboxA", 142, 267, 0, "border"),
                                TextureArt::familyColour("mainScene"), glyphs());
    EXPECT_EQ(c.at(0, 0).a, 255);
    EXPECT_EQ(c.at(141, 133).a, 255);
    EXPECT_EQ(c.at(71, 100).a, 0);
    EXPECT_EQ(c.at(20, 40).a, 0);
}

}  // namespace

namespace {

// The battle background: opaque everywhere, the rival's half (the rows from the top) bluer than
// red and the player's half redder than blue.
TEST(TextureArtTest, TheBattleFieldIsOpaqueWithEachSideInItsFramesColour) {
    const Canvas c = TextureArt::battleField(640, 960);
    ASSERT_EQ(c.width(), 640);
    ASSERT_EQ(c.height(), 960);
    long rival = 0, player = 0;  // blue minus red, summed over each half's rows
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x) {
            const Rgba p = c.at(x, y);
            ASSERT_EQ(p.a, 255) << x << ", " << y;
            (y < 380 ? rival : player) += y < 380 || y > 460 ? int(p.b) - int(p.r) : 0;
        }
    EXPECT_GT(rival, 0);
    EXPECT_LT(player, 0);
}

}  // namespace
