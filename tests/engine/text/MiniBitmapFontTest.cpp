/*
 * Checks the built-in mini font from its raw data up to the finished font. The first tests look at
 * the inflated picture and the XML glyph table separately, the next holds one against the other
 * pixel by pixel, and the last builds a BitmapFont without arguments and lays out text with it.
 * Picture and table come from static functions of MiniBitmapFont and each test reads them anew, so
 * no test depends on another.
 */
#include "engine/text/MiniBitmapFont.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "engine/text/BitmapChar.h"
#include "engine/text/BitmapFont.h"
#include "engine/text/FontFixture.h"
#include "platform/Trace.h"
#include "platform/display/BitmapData.h"

namespace engine_test {
namespace {

using engine::text::MiniBitmapFont;

class MiniBitmapFontTest : public FontFixture {};

TEST_F(MiniBitmapFontTest, PictureInflatesTo128By64PixelsTheSameEveryTime) {
    // 128 x 64 pixels of 4 bytes each make 32768 bytes.
    EXPECT_EQ(MiniBitmapFont::inflatedBytes().size(), 32768u);
    auto first = MiniBitmapFont::getBitmapData();
    auto second = MiniBitmapFont::getBitmapData();
    EXPECT_EQ(first->width(), 128);
    EXPECT_EQ(first->height(), 64);
    EXPECT_EQ(first->getVector(first->rect()), second->getVector(second->rect()));
}

TEST_F(MiniBitmapFontTest, TableHas191GlyphsAndTheFixedRows) {
    const pugi::xml_node font = MiniBitmapFont::xml().child("font");
    EXPECT_STREQ(font.child("info").attribute("face").value(), "mini");
    EXPECT_STREQ(font.child("chars").attribute("count").value(), "191");
    EXPECT_FALSE(font.child("kernings"));
    struct Row {
        int id, x, y, width, height, xoffset, yoffset, xadvance;
    };
    // Values stand in the order of Row: {65, 72, 27, 5, 5, 0, 2, 6} is 'A', cut from x 72, y 27 as
    // 5 x 5 pixels, placed 2 below the line's top and advancing 6.
    const Row fixed[] = {{32, 6, 56, 0, 0, 0, 127, 3}, {46, 97, 51, 1, 1, 0, 6, 2},
                         {48, 115, 33, 5, 5, 0, 2, 6}, {65, 72, 27, 5, 5, 0, 2, 6},
                         {97, 67, 45, 4, 4, 0, 3, 5},  {195, 1, 1, 5, 9, 0, -2, 6}};
    for (const Row& row : fixed) {
        const pugi::xml_node c = font.child("chars").find_child_by_attribute(
            "char", "id", std::to_string(row.id).c_str());
        ASSERT_TRUE(c) << row.id;
        EXPECT_EQ(c.attribute("x").as_int(), row.x) << row.id;
        EXPECT_EQ(c.attribute("y").as_int(), row.y) << row.id;
        EXPECT_EQ(c.attribute("width").as_int(), row.width) << row.id;
        EXPECT_EQ(c.attribute("height").as_int(), row.height) << row.id;
        EXPECT_EQ(c.attribute("xoffset").as_int(), row.xoffset) << row.id;
        EXPECT_EQ(c.attribute("yoffset").as_int(), row.yoffset) << row.id;
        EXPECT_EQ(c.attribute("xadvance").as_int(), row.xadvance) << row.id;
    }
}

// The picture and the table agree: every glyph with an area shows pixels, every pixel belongs
// to a glyph, and glyphs keep to the top 56 rows.
TEST_F(MiniBitmapFontTest, PictureAndTableAgree) {
    auto picture = MiniBitmapFont::getBitmapData();
    // One flag per pixel, row by row (index y * 128 + x). The glyph loop sets the flags and the
    // last loop reads them, so the order of the two loops matters.
    std::vector<bool> covered(128 * 64, false);
    int ids = 0;
    for (const pugi::xml_node c : MiniBitmapFont::xml().child("font").child("chars").children()) {
        const int id = c.attribute("id").as_int();
        const int x = c.attribute("x").as_int(), y = c.attribute("y").as_int();
        const int w = c.attribute("width").as_int(), h = c.attribute("height").as_int();
        EXPECT_TRUE((id >= 32 && id <= 126) || (id >= 161 && id <= 255) || id == 8364) << id;
        ++ids;
        // A glyph without width, such as the space, covers no pixel, so the check for ink below
        // would fail on it.
        if (w == 0) continue;
        EXPECT_LE(y + h, 56) << id;
        EXPECT_LE(x + w, 128) << id;
        bool inked = false;
        for (int yy = y; yy < y + h; ++yy) {
            for (int xx = x; xx < x + w; ++xx) {
                covered[yy * 128 + xx] = true;
                // The top byte is the alpha: one pixel that is not fully transparent is enough.
                inked |= (picture->getPixel32(xx, yy) >> 24) != 0;
            }
        }
        EXPECT_TRUE(inked) << id;
    }
    EXPECT_EQ(ids, 191);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 128; ++x) {
            const uint32_t p = picture->getPixel32(x, y);
            // Outside the glyphs nothing; inside, white or nothing.
            const bool expected = covered[y * 128 + x] ? (p == 0 || p == 0xFFFFFFFFu) : p == 0;
            EXPECT_TRUE(expected) << std::hex << p << " at " << std::dec << x << "," << y;
        }
    }
}

TEST_F(MiniBitmapFontTest, DefaultFontIsTheMiniFont) {
    auto font = make<engine::text::BitmapFont>();
    EXPECT_EQ(font->name(), "mini");
    EXPECT_DOUBLE_EQ(font->size(), 8);
    EXPECT_DOUBLE_EQ(font->lineHeight(), 8);
    EXPECT_DOUBLE_EQ(font->baseline(), 7);
    EXPECT_EQ(font->smoothing(), "none");
    EXPECT_EQ(font->getCharIDs().size(), 191u);
    EXPECT_DOUBLE_EQ(font->texture()->width(), 128);
    EXPECT_DOUBLE_EQ(font->texture()->height(), 64);
    EXPECT_DOUBLE_EQ(font->texture()->scale(), 1);
    // The table has no kernings, so a pair that other fonts often tighten gives 0.
    EXPECT_DOUBLE_EQ(font->getChar('A')->getKerning('V'), 0);
    EXPECT_DOUBLE_EQ(font->getChar(195)->yOffset(), -2);

    platform::TraceCapture trace;
    // 0x4E2D is 20013 in decimal, the form the trace uses. The table has no replacement character
    // (65533) either, so the missing one places nothing and two glyph images remain.
    auto sprite = font->createSprite(100, 20, "a\u4E2Db", -1, 0xFFFFFF, "left", "top");
    EXPECT_EQ(sprite->numChildren(), 2);
    EXPECT_TRUE(trace.contains("[Engine] Missing character: 20013"));
    font->dispose();
}

}  // namespace
}  // namespace engine_test
