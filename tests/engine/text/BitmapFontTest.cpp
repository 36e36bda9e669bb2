#include "engine/text/BitmapFont.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "engine/display/QuadBatch.h"
#include "engine/text/BitmapChar.h"
#include "engine/text/FontFixture.h"
#include "engine/utils/cleanMasterString.h"
#include "platform/Error.h"
#include "platform/Trace.h"

namespace engine_test {
namespace {

using engine::text::BitmapFont;

class BitmapFontTest : public FontFixture {};

TEST_F(BitmapFontTest, ReadsMetricsAndGlyphsInPoints) {
    auto font = makeFont(testFontXml(2), 2);
    EXPECT_EQ(font->name(), "test");
    EXPECT_DOUBLE_EQ(font->size(), 5);  // "10" pixels at scale 2
    EXPECT_DOUBLE_EQ(font->lineHeight(), 12);
    EXPECT_DOUBLE_EQ(font->baseline(), 10);
    EXPECT_EQ(font->smoothing(), "bilinear");
    auto* a = font->getChar('a');
    ASSERT_NE(a, nullptr);
    EXPECT_DOUBLE_EQ(a->width(), 8);
    EXPECT_DOUBLE_EQ(a->height(), 10);
    EXPECT_DOUBLE_EQ(a->xAdvance(), 10);
    EXPECT_EQ(font->getChar(0x20AC), nullptr);
    EXPECT_EQ(font->getCharIDs().size(), 53u);
    std::vector<int32_t> ids{-5};
    EXPECT_EQ(font->getCharIDs(&ids).size(), 54u);
    EXPECT_EQ(ids.size(), 54u);
}

TEST_F(BitmapFontTest, RepairsBadSizesAndReadsSmoothingAndKerningsAsWritten) {
    struct Case {
        std::string size;
        double expected;
        bool warns;
    };
    for (const Case& c : {Case{"0", 16, true}, Case{"-20", 20, true}, Case{"12px", 12, false}}) {
        platform::TraceCapture trace;
        auto font = makeFont(testFontXml(1, "", c.size));
        EXPECT_DOUBLE_EQ(font->size(), c.expected) << c.size;
        EXPECT_EQ(trace.contains("[Engine] Warning: invalid font size in 'test' font."), c.warns);
    }
    std::string xml =
        testFontXml(1,
                    "<kernings><kerning first=\"65\" second=\"86\" amount=\"-2\"/>"
                    "<kerning first=\"9999\" second=\"97\" amount=\"3\"/>"
                    "<kerning first=\"97\" second=\"9999\" amount=\"3\"/></kernings>");
    xml.replace(xml.find("<info "), 6, "<info smooth=\"0\" ");
    auto font = makeFont(xml);
    EXPECT_EQ(font->smoothing(), "none");
    EXPECT_DOUBLE_EQ(font->getChar('V')->getKerning('A'), -2);
    EXPECT_DOUBLE_EQ(font->getChar('a')->getKerning(9999), 3);  // unknown first: kept
    EXPECT_DOUBLE_EQ(font->getChar('a')->getKerning('b'), 0);
}

TEST_F(BitmapFontTest, HasCharsAcceptsWhiteSpaceAndNull) {
    auto font = makeFont(testFontXml());
    EXPECT_TRUE(font->hasChars(std::nullopt));
    EXPECT_TRUE(font->hasChars("ab \t\r\nZ"));
    EXPECT_FALSE(font->hasChars("ab\u20AC"));
}

TEST_F(BitmapFontTest, EmptyTextAndTooLowBoxesPlaceNothing) {
    auto font = makeFont(testFontXml());
    EXPECT_TRUE(place(*font, 100, 100, "").empty());
    EXPECT_TRUE(place(*font, 100, 11, "abc").empty());  // line height 12
    // With autoScale the size shrinks until a line fits: 11 / 12 * 10 -> size 9.
    auto placed = place(*font, 100, 11, "abc", -1, "left", "top", true);
    ASSERT_EQ(placed.size(), 3u);
    EXPECT_DOUBLE_EQ(placed[0].scale, 0.9);
}

TEST_F(BitmapFontTest, FontSizeScalesPositions) {
    auto font = makeFont(testFontXml());
    auto placed = place(*font, 200, 100, "ab", 5);
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_DOUBLE_EQ(placed[0].scale, 0.5);
    EXPECT_DOUBLE_EQ(placed[1].x, 5);
    EXPECT_DOUBLE_EQ(place(*font, 200, 100, "ab", -2)[1].x, 20);  // twice the native size
}

TEST_F(BitmapFontTest, WrapsAtSpacesAndDropsTheBreakingSpace) {
    auto font = makeFont(testFontXml());
    // "hello " reaches 55, "hello world" 105.
    auto placed = place(*font, 60, 100, "hello world");
    EXPECT_EQ(lineLengths(placed), (std::vector<int>{5, 5}));
    EXPECT_DOUBLE_EQ(placed[5].x, 0);
    EXPECT_DOUBLE_EQ(placed[5].y, 12);
    // Line breaks start lines and are not drawn; two in a row leave an empty line.
    placed = place(*font, 200, 100, "ab\ncd\n\nef\n");
    EXPECT_EQ(lineLengths(placed), (std::vector<int>{2, 2, 2}));
    EXPECT_DOUBLE_EQ(placed[4].y, 36);
}

TEST_F(BitmapFontTest, WrapsBetweenChineseCharactersButNotBeforeClosingPunctuation) {
    auto font = makeFont(testFontXml(1, "", "10", true));
    struct Case {
        const char* text;
        double width;
        std::vector<int> lines;
    };
    // Glyphs advance 10 and are 8 wide: a 40-wide box holds four.
    const Case cases[] = {
        {"一二三四五六", 40, {4, 2}},
        // Closing punctuation stays with the character before it, which moves down with it.
        {"一二三四，五", 40, {3, 3}},
        {"一二三四。五", 40, {3, 3}},
        {"一二三四,五", 40, {3, 3}},
        // Opening punctuation stays with the character after it.
        {"一二三（四五", 40, {3, 3}},
        {"一二三（）四", 40, {3, 3}},
        // Latin words break only at spaces; Latin beside Chinese may break at the seam.
        {"ab cd一二", 40, {2, 4}},
        {"一abcd", 40, {1, 4}},
        {"一二三 abcd", 40, {3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(lineLengths(place(*font, c.width, 100, c.text)), c.lines);
        // With autoScale the text wraps at full size instead of shrinking.
        auto placed = place(*font, c.width, 100, c.text, -1, "left", "top", true);
        EXPECT_EQ(lineLengths(placed), c.lines);
        EXPECT_DOUBLE_EQ(placed[0].scale, 1);
    }
    // Characters that cannot be split from each other shrink the text with autoScale.
    auto placed = place(*font, 20, 100, "一，。", -1, "left", "top", true);
    EXPECT_EQ(lineLengths(placed), (std::vector<int>{3}));
    EXPECT_LT(placed[0].scale, 1);
}

TEST_F(BitmapFontTest, BreaksALongWordWithoutAutoScaleAndShrinksWithIt) {
    auto font = makeFont(testFontXml());
    // Three glyphs fit in 30 (the third ends at 28).
    EXPECT_EQ(lineLengths(place(*font, 30, 40, "abcdefgh")), (std::vector<int>{3, 3, 2}));
    // Text that does not fit the height is cut after the last line that fits.
    EXPECT_EQ(lineLengths(place(*font, 30, 24, "abcdefgh")), (std::vector<int>{3, 3}));

    // Shrinking pass by pass: at size 3 the word (78 units) fits 30 / 0.3 = 100.
    auto placed = place(*font, 30, 40, "abcdefgh", -1, "left", "top", true);
    EXPECT_EQ(lineLengths(placed), (std::vector<int>{8}));
    EXPECT_DOUBLE_EQ(placed[0].scale, 0.3);
    // A word too wide even at size 3 leaves only the lines before it.
    placed = place(*font, 10, 100, "ab\nabcdefghijklmnopq", -1, "left", "top", true);
    EXPECT_EQ(lineLengths(placed), (std::vector<int>{2}));
}

TEST_F(BitmapFontTest, AlignmentOffsetsAreCutTowardZero) {
    auto font = makeFont(testFontXml());
    // "a" is 10 wide and 12 high in a box of 17 x 17: 7 and 5 to spare.
    struct Case {
        const char* hAlign;
        const char* vAlign;
        double x, y;
    };
    for (const Case& c : {Case{"left", "top", 0, 0}, Case{"center", "center", 3, 2},
                          Case{"right", "bottom", 7, 5}}) {
        auto placed = place(*font, 17, 17, "a", -1, c.hAlign, c.vAlign);
        ASSERT_EQ(placed.size(), 1u);
        EXPECT_DOUBLE_EQ(placed[0].x, c.x) << c.hAlign;
        EXPECT_DOUBLE_EQ(placed[0].y, c.y) << c.vAlign;
    }
    // A trailing empty line counts for the vertical alignment.
    EXPECT_DOUBLE_EQ(place(*font, 17, 30, "a\n\n", -1, "left", "bottom")[0].y, 6);
}

TEST_F(BitmapFontTest, KerningAtTextureScaleTwo) {
    auto font = makeFont(
        testFontXml(2, "<kernings><kerning first=\"65\" second=\"86\" amount=\"-2\"/></kernings>"),
        2);
    EXPECT_DOUBLE_EQ(place(*font, 200, 100, "AV", 5)[1].x, 9);  // 10 - 1 point
    EXPECT_DOUBLE_EQ(place(*font, 200, 100, "AV", 5, "left", "top", false, false)[1].x, 10);
    // A new line starts without a previous glyph.
    EXPECT_DOUBLE_EQ(place(*font, 200, 100, "A\nV", 5)[1].x, 0);
}

TEST_F(BitmapFontTest, MissingCharactersAreReportedAndSkipped) {
    auto font = makeFont(testFontXml());
    platform::TraceCapture trace;
    auto placed = place(*font, 200, 100, "a\u20ACb");
    EXPECT_EQ(placed.size(), 2u);
    // Once per character, however often it is laid out.
    place(*font, 200, 100, "\u20AC\u20ACc\u00A3");
    EXPECT_EQ(trace.text(), "[Engine] Missing character: 8364\n[Engine] Missing character: 163\n");
}

// A font that has the replacement character shows it for a character it lacks: a typed name
// never loses a character unseen.
TEST_F(BitmapFontTest, ACharacterTheFontLacksShowsTheStandIn) {
    // The stand-in is 6 x 10 and advances 7.
    std::string xml = testFontXml();
    xml.insert(xml.find("</chars>"),
               "<char id=\"65533\" x=\"0\" y=\"120\" width=\"6\" "
               "height=\"10\" xoffset=\"0\" yoffset=\"0\" xadvance=\"7\"/>");
    auto font = makeFont(xml);
    platform::TraceCapture trace;
    auto placed = place(*font, 200, 100, "a\u20ACb");
    ASSERT_EQ(placed.size(), 3u);
    EXPECT_DOUBLE_EQ(placed[2].x, 17);
    EXPECT_EQ(trace.text(), "[Engine] Missing character: 8364\n");
    // A character beyond the Basic Multilingual Plane (two UTF-16 units) is one stand-in.
    placed = place(*font, 200, 100, "a\U0001F600b");
    ASSERT_EQ(placed.size(), 3u);
    EXPECT_DOUBLE_EQ(placed[2].x, 17);
    // A line broken after the pair keeps what stands before its break: "ab", then the
    // stand-in, "c" and "d" (the "d" at 42 overflows 40; the pair's second unit placed nothing).
    EXPECT_EQ(lineLengths(place(*font, 40, 100, "ab \U0001F600cd")), (std::vector<int>{2, 3}));
    // Line breaks and spaces stay what they are.
    EXPECT_EQ(lineLengths(place(*font, 200, 100, "a b\nc")), (std::vector<int>{2, 1}));
}

TEST_F(BitmapFontTest, FillQuadBatchIsLimitedTo8192PlacedGlyphs) {
    auto font = makeFont(testFontXml());
    auto batch = make<engine::display::QuadBatch>();
    const double wide = 2147483647;
    font->fillQuadBatch(*batch, wide, 100, std::string(8192, 'a') + "     ");
    EXPECT_EQ(batch->numQuads(), 8192);
    batch->reset();
    try {
        font->fillQuadBatch(*batch, wide, 100, std::string(8193, 'a'));
        FAIL() << "no error";
    } catch (const platform::ArgumentError& e) {
        EXPECT_STREQ(e.what(), "Bitmap Font text is limited to 8192 characters.");
    }
    EXPECT_EQ(batch->numQuads(), 0);
}

TEST_F(BitmapFontTest, FillQuadBatchPlacesTintedQuads) {
    auto font = makeFont(testFontXml());
    auto batch = make<engine::display::QuadBatch>();
    font->fillQuadBatch(*batch, 100, 30, "ab", 20, 0xFF0000, "left", "top", false);
    ASSERT_EQ(batch->numQuads(), 2);
    const auto bounds = batch->getQuadBounds(1);
    EXPECT_DOUBLE_EQ(bounds.x, 20);
    EXPECT_DOUBLE_EQ(bounds.width, 16);
    EXPECT_EQ(batch->getQuadColor(0), 0xFF0000u);
}

TEST_F(BitmapFontTest, CleanMasterStringCopiesTheText) {
    EXPECT_EQ(engine::utils::cleanMasterString("mini"), "mini");
    EXPECT_EQ(engine::utils::cleanMasterString(""), "");
    EXPECT_EQ(engine::utils::cleanMasterString(std::nullopt), "null");
}

// Font XML comes from files: mutated and oversized documents either parse into a font or are
// refused with the runtime's errors, and laying text out with what was read stays in bounds.
// The rows a texture must hold for a font's glyphs: down to the lowest glyph's lower edge,
// rounded up.
TEST(BitmapFontRows, ReachTheLowestGlyphsLowerEdge) {
    constexpr int32_t kAll = std::numeric_limits<int32_t>::max();
    const std::pair<const char*, int32_t> cases[] = {
        {"<font><chars/></font>", 0},
        {"<font><chars><char id='97' y='0' height='10'/><char id='98' y='30' height='2.5'/>"
         "<char id='99' y='4' height='20'/></chars></font>",
         33},
        {"<font><kernings><char y='90' height='9'/></kernings>"
         "<chars><char id='97' y='1' height='1'/></chars></font>",
         2},
        {"<font><chars><char id='97' y='1' height='1'/><char id='98' y='2'/></chars></font>", kAll},
        {"<font><chars><char id='97' y='1e300' height='1'/></chars></font>", kAll},
    };
    for (const auto& [xml, rows] : cases) {
        SCOPED_TRACE(xml);
        pugi::xml_document document;
        ASSERT_TRUE(document.load_string(xml));
        EXPECT_EQ(BitmapFont::rowsDrawn(document), rows) << "the document";
        EXPECT_EQ(BitmapFont::rowsDrawn(document.document_element()), rows) << "its element";
    }
}

TEST_F(BitmapFontTest, MutatedFontXmlIsReadSafely) {
    const std::string valid =
        testFontXml(1, "<kernings><kerning first=\"97\" second=\"98\" amount=\"-1\"/></kernings>");
    const std::vector<std::string> tokens{
        "<",       ">",        "\"",         "=",
        "/>",      "-1",       "1e308",      "-0",
        "NaN",     "Infinity", "0x7FFFFFFF", "<char id=\"97\"/>",
        "<chars>", "</chars>", "&amp;",      "99999999999999999999",
        " "};
    std::mt19937 random(20261217);
    platform::TraceCapture quiet;
    auto texture = engine::textures::Texture::empty(64, 64, true, false);
    int parsed = 0;
    for (int round = 0; round < 2000; ++round) {
        std::string text = valid;
        const int edits = 1 + static_cast<int>(random() % 6);
        for (int e = 0; e < edits; ++e) {
            const size_t at = random() % text.size();
            switch (random() % 4) {
                case 0:
                    text[at] = static_cast<char>(random() % 256);
                    break;
                case 1:
                    text.erase(at, 1 + random() % 12);
                    break;
                case 2:
                    text.insert(at, tokens[random() % tokens.size()]);
                    break;
                default: {
                    const size_t from = random() % text.size();
                    text.insert(at, text.substr(from, random() % 40));
                }
            }
            if (text.empty()) text.push_back('<');
        }
        pugi::xml_document document;
        if (!document.load_string(text.c_str())) continue;
        ++parsed;
        EXPECT_GE(BitmapFont::rowsDrawn(document), 0);
        try {
            auto font = make<BitmapFont>(texture.get(), &document);
            auto batch = make<engine::display::QuadBatch>();
            font->fillQuadBatch(*batch, 100, 50, "ab cd\nef", -1, 0xFFFFFF, "center", "center",
                                false);
            font->createSprite(60, 40, "abc", 8, 0xFFFFFF, "right", "bottom", false, true);
        } catch (const platform::Error&) {
        }
    }
    EXPECT_GT(parsed, 200);

    // Huge: many glyphs and kernings.
    std::string huge = "<font><info size=\"8\"/><common lineHeight=\"8\"/><chars>";
    for (int i = 0; i < 20000; ++i) {
        huge += "<char id=\"" + std::to_string(i) + "\" width=\"1\" height=\"1\" xadvance=\"2\"/>";
    }
    huge += "</chars><kernings>";
    for (int i = 0; i < 20000; ++i) {
        huge += "<kerning first=\"" + std::to_string(i) + "\" second=\"" + std::to_string(i + 1) +
                "\" amount=\"1\"/>";
    }
    huge += "</kernings></font>";
    pugi::xml_document hugeDocument;
    ASSERT_TRUE(hugeDocument.load_string(huge.c_str()));
    EXPECT_EQ(make<BitmapFont>(texture.get(), &hugeDocument)->getCharIDs().size(), 20000u);

    // Deeply nested: the font reads only its own elements.
    std::string deep = "<font><chars>";
    for (int i = 0; i < 20000; ++i) deep += "<char id=\"65\">";
    for (int i = 0; i < 20000; ++i) deep += "</char>";
    deep += "</chars></font>";
    pugi::xml_document deepDocument;
    ASSERT_TRUE(deepDocument.load_string(deep.c_str()));
    EXPECT_EQ(make<BitmapFont>(texture.get(), &deepDocument)->getCharIDs().size(), 1u);
}

}  // namespace
}  // namespace engine_test
