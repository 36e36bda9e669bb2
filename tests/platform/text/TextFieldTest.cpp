/*
 * Tests font choice, layout and drawing of text fields without a stage or a loop. A field lays out
 * its text in its formats with glyphs from the shared font library, and rasterize() draws the
 * result into a pixel buffer. The checks compare sizes, line texts and counted pixels, often with
 * a tolerance because advances depend on the font. They need the DejaVu and WenQuanYi fonts
 * installed, and the field's box is 4 larger than its text in each direction.
 */
#include "platform/text/TextField.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/Error.h"
#include "platform/text/FontLibrary.h"
#include "support/PixelBuffer.h"

using platform::make;
using platform::Ref;
using platform::display::RasterTransform;
using platform::text::FontLibrary;
using platform::text::TextField;
using platform::text::TextFormat;
using testing_support::PixelBuffer;

namespace {

Ref<TextField> field(const std::string& text, uint32_t color = 0xFF0000, double size = 20,
                     const std::string& font = "Verdana") {
    auto tf = make<TextField>();
    TextFormat f(font, size, color);
    // The format has to be in place before setText(), which gives new text the default format.
    tf->setDefaultTextFormat(&f);
    tf->setText(text);
    return tf;
}

// Every fully covered pixel has the colour, and ink stays inside the field's box.
void expectInkOfColourInBox(const PixelBuffer& buf, const TextField& tf, uint32_t colour) {
    int solid = 0;
    for (int y = 0; y < buf.target.height; ++y)
        for (int x = 0; x < buf.target.width; ++x) {
            uint32_t p = buf.at(x, y);
            // The top byte is the alpha. Partly covered edge pixels are checked for their place
            // only, full ones for their colour as well.
            if ((p >> 24) == 0) continue;
            EXPECT_LT(x, std::ceil(tf.x() + tf.width()));
            EXPECT_LT(y, std::ceil(tf.y() + tf.height()));
            EXPECT_GE(x, std::floor(tf.x()));
            if ((p >> 24) == 255) {
                ++solid;
                EXPECT_EQ(p & 0xFFFFFF, colour);
            }
        }
    // Without this an empty buffer would pass, as the loops would find nothing to check.
    EXPECT_GT(solid, 10);
}

}  // namespace

TEST(FontLibrary, NamesMapToInstalledFonts) {
    FontLibrary& fonts = FontLibrary::instance();
    EXPECT_EQ(FontLibrary::familyOf(fonts.resolve("Verdana", false, false)), "DejaVu Sans");
    // An unknown name is no error: it falls back to the family that Verdana gets.
    EXPECT_EQ(FontLibrary::familyOf(fonts.resolve("NoSuchFontAnywhere", true, false)),
              "DejaVu Sans");
    EXPECT_EQ(FontLibrary::familyOf(fonts.resolve("_serif", false, false)), "DejaVu Serif");
    EXPECT_EQ(FontLibrary::familyOf(fonts.resolve("微软雅黑", false, false)),
              "WenQuanYi Micro Hei");
    EXPECT_EQ(FontLibrary::familyOf(fonts.resolve("SimHei", false, false)), "WenQuanYi Micro Hei");
}

// A character that no installed font has (unassigned, private use, a rare ideograph) is drawn
// as the replacement character, whichever face leads; one that shows nothing by design (a
// zero-width space, a variation selector) stays blank.
TEST(FontLibrary, ACharacterNoFontHasDrawsTheStandIn) {
    FontLibrary& fonts = FontLibrary::instance();
    for (const char* name : {"Verdana", "SimHei"}) {
        SCOPED_TRACE(name);
        FontLibrary::Face* face = fonts.resolve(name, true, false);
        // A copy, so that it stays valid whatever later glyph() calls do to the library's own
        // glyphs.
        const FontLibrary::Glyph standIn = fonts.glyph(face, 20, FontLibrary::STAND_IN);
        ASSERT_GT(standIn.width * standIn.rows, 0);
        for (char32_t ch : {U'\u0378', U'\uE000', U'\U00020000'}) {
            const FontLibrary::Glyph& glyph = fonts.glyph(face, 20, ch);
            EXPECT_EQ(glyph.coverage, standIn.coverage) << int(ch);
            EXPECT_EQ(glyph.advance, standIn.advance) << int(ch);
        }
        for (char32_t ch : {U'\u200B', U'\uFE0F'}) {
            const auto& coverage = fonts.glyph(face, 20, ch).coverage;
            // all_of is also true for an empty list, so a glyph without a bitmap passes as blank.
            EXPECT_TRUE(std::all_of(coverage.begin(), coverage.end(), [](uint8_t c) {
                return c == 0;
            })) << int(ch);
        }
    }
}

TEST(TextField, LatinTextDrawsInItsColourInsideItsBox) {
    auto tf = field("Hello, world");
    // Fits the box to the text and keeps its left edge, so the check for ink outside the box has a
    // tight limit.
    tf->setAutoSize(TextField::AUTO_SIZE_LEFT);
    tf->setX(10);
    tf->setY(5);
    PixelBuffer buf(300, 60);
    tf->rasterize(buf.target, RasterTransform{});
    expectInkOfColourInBox(buf, *tf, 0xFF0000);
    EXPECT_NEAR(tf->textWidth(), 120, 30);
    EXPECT_DOUBLE_EQ(tf->width(), tf->textWidth() + 4);
    EXPECT_DOUBLE_EQ(tf->height(), tf->textHeight() + 4);
    EXPECT_EQ(tf->x(), 10);
}

TEST(TextField, ChineseTextTakesTheCjkFont) {
    auto tf = field("你好，世界", 0x00FF00, 24, "Verdana");
    tf->setAutoSize(TextField::AUTO_SIZE_LEFT);
    PixelBuffer buf(200, 50);
    tf->rasterize(buf.target, RasterTransform{});
    expectInkOfColourInBox(buf, *tf, 0x00FF00);
    // Full-width characters advance by the font size.
    EXPECT_NEAR(tf->textWidth(), 5 * 24, 8);
    // Every character has ink of its own: no missing-glyph boxes of equal shape, no gaps.
    for (int i = 0; i < 5; ++i) {
        if (i == 2) continue;  // the comma sits low in its cell
        // The cells begin after the 2-pixel margin and are one font size wide: character 1 is
        // looked for from x = 26 to 50.
        EXPECT_GT(buf.inked(2 + i * 24, 0, 2 + (i + 1) * 24, 50), 20) << "character " << i;
    }
}

TEST(TextField, WordWrapBreaksBetweenWordsWithinTheWidth) {
    auto tf = field("one two three four five six seven eight", 0x000000, 16);
    tf->setWidth(120);
    tf->setWordWrap(true);
    tf->setAutoSize(TextField::AUTO_SIZE_LEFT);
    EXPECT_GT(tf->numLines(), 2);
    EXPECT_DOUBLE_EQ(tf->width(), 120) << "with word wrap only the height follows the text";
    // The width of 120 less the 4 pixels of margin.
    EXPECT_LE(tf->textWidth(), 116);
    EXPECT_DOUBLE_EQ(tf->height(), tf->textHeight() + 4);
    for (int i = 0; i < tf->numLines(); ++i) {
        std::string line = tf->getLineText(i);
        // The space at a break must not open the next line.
        EXPECT_NE(line.front(), ' ') << line;
        EXPECT_EQ(line.find("ee f"), std::string::npos) << "no word is cut: " << line;
    }
    auto one = field("one", 0, 16);
    one->setAutoSize(TextField::AUTO_SIZE_LEFT);
    // A single-line field of the same size gives the line height, so the wrapped height has to be
    // that times the number of lines.
    EXPECT_NEAR(tf->textHeight(), tf->numLines() * one->textHeight(), 1);
}

TEST(TextField, WordWrapCutsChineseBetweenCharactersAndLongWordsAnywhere) {
    auto cjk = field("一二三四五六七八九十", 0, 20);
    // Less the margins this leaves 100, exactly five characters of 20, so ten fill two lines. An
    // exact fit has to stay on its line.
    cjk->setWidth(104);
    cjk->setWordWrap(true);
    EXPECT_EQ(cjk->numLines(), 2);
    EXPECT_EQ(cjk->getLineText(0), "一二三四五");
    auto word = field("abcdefghijklmnopqrstuvwxyz", 0, 20);
    // Only 56 pixels are left for text and the word offers no break, so it is cut wherever the
    // width runs out instead of sticking out.
    word->setWidth(60);
    word->setWordWrap(true);
    EXPECT_GT(word->numLines(), 3);
    EXPECT_LE(word->textWidth(), 56);
}

TEST(TextField, AutoSizeKeepsTheNamedEdge) {
    struct Case {
        const char* mode;
        double expectedX;  // for a 200-wide field at x 100 whose text is w wide
    };
    // The fitted width depends on the font, so it is measured on a separate field first.
    auto probe = field("Auto size", 0, 20);
    probe->setAutoSize(TextField::AUTO_SIZE_LEFT);
    double w = probe->width();
    // The box runs from 100 to 300 before it shrinks to w. Left keeps the 100, right keeps the
    // 300, and center takes half the difference from each side: a w of 80 would give x = 100, 220
    // and 160.
    for (const Case& c : {Case{"left", 100}, Case{"center", 100 + (200 - w) / 2},
                          Case{"right", 300 - w}, Case{"none", 100}}) {
        auto tf = field("Auto size", 0, 20);
        tf->setWidth(200);
        tf->setX(100);
        tf->setAutoSize(c.mode);
        EXPECT_NEAR(tf->x(), c.expectedX, 1e-9) << c.mode;
        EXPECT_NEAR(tf->width(), std::string(c.mode) == "none" ? 200 : w, 1e-9) << c.mode;
    }
    EXPECT_THROW(probe->setAutoSize("top"), platform::ArgumentError);
}

TEST(TextField, PanelWithBackgroundAndCentredText) {
    auto tf = make<TextField>();
    TextFormat f("Verdana", 12, 0xFFFFFF, {}, {}, {}, "center");
    tf->setDefaultTextFormat(&f);
    tf->setWordWrap(true);
    tf->setWidth(300);
    tf->setAutoSize(TextField::AUTO_SIZE_CENTER);
    tf->setText("Fatal error: The application lost the device context!");
    tf->setBackground(true);
    tf->setBackgroundColor(0x440000);
    // Word wrap holds the width at 300, so auto size changes the height alone. The buffer takes
    // its height from the field, and so is made after the text is set.
    EXPECT_DOUBLE_EQ(tf->width(), 300);
    PixelBuffer buf(300, static_cast<int>(std::ceil(tf->height())));
    tf->rasterize(buf.target, RasterTransform{});
    // This pixel lies in the margin, where no glyph covers the background.
    EXPECT_EQ(buf.at(1, 1), 0xFF440000u);
    int left = 300, right = 0;
    for (int y = 0; y < buf.target.height; ++y)
        for (int x = 0; x < 300; ++x)
            if ((buf.at(x, y) & 0xFF) > 0x80) {
                // The background has no blue, so a low byte above 0x80 picks out the white text.
                // Right is one past the last inked column, which makes left and 300 - right the
                // two margins.
                left = std::min(left, x);
                right = std::max(right, x + 1);
            }
    EXPECT_LT(right, 300);
    EXPECT_NEAR(left, 300 - right, 3) << "lines are centred in the box";
}

TEST(TextField, FormatsApplyToRangesAndNewTextTakesTheDefault) {
    auto tf = field("abcdef", 0x0000FF);
    TextFormat red;
    red.color = 0xFF0000u;
    // The end is exclusive, so 3 to 6 covers "def". An end of 9 goes past the six characters and
    // throws instead of being clamped.
    tf->setTextFormat(&red, 3, 6);
    EXPECT_EQ(tf->getTextFormat(0)->color, 0x0000FFu);
    EXPECT_EQ(tf->getTextFormat(4)->color, 0xFF0000u);
    EXPECT_EQ(tf->getTextFormat(4)->size, 20.0) << "unset attributes are kept";
    EXPECT_THROW(tf->setTextFormat(&red, 2, 9), platform::RangeError);
    // New text takes the default blue, although the replaced text ended in red.
    tf->setText("xyz");
    EXPECT_EQ(tf->getTextFormat(2)->color, 0x0000FFu);
    // Recolours the text already there and the default format too, so later text follows.
    tf->setTextColor(0x00FF00);
    EXPECT_EQ(tf->getTextFormat(0)->color, 0x00FF00u);
    EXPECT_EQ(tf->defaultTextFormat()->color, 0x00FF00u);
}

TEST(TextField, TextOutsideTheBoxIsClippedAndLinesBreakAtNewlines) {
    // "\r\n" is one break, not two, and getLineText() leaves it out.
    auto tf = field("first\nsecond\r\nthird", 0x000000, 20);
    EXPECT_EQ(tf->numLines(), 3);
    EXPECT_EQ(tf->getLineText(1), "second");
    // The buffer is 100 high and three lines need far more than 20, so it is the field's box that
    // cuts the ink off at 20.
    tf->setHeight(20);
    PixelBuffer buf(120, 100);
    tf->rasterize(buf.target, RasterTransform{});
    EXPECT_GT(buf.inked(), 0);
    EXPECT_LE(buf.extent().bottom, 20);
}

TEST(TextField, ScaledTextIsRenderedAtTheDrawnSize) {
    auto tf = field("Scale", 0x000000, 10);
    tf->setAutoSize(TextField::AUTO_SIZE_LEFT);
    PixelBuffer small(200, 100), big(200, 100);
    tf->rasterize(small.target, RasterTransform{});
    tf->rasterize(big.target, RasterTransform{3, 3, 0, 0, 1});
    auto s = small.extent(), b = big.extent();
    // A pixel of rounding at each end of the small text is tripled in the product, hence the 6
    // allowed.
    EXPECT_NEAR(b.right - b.left, 3 * (s.right - s.left), 6);
    EXPECT_NEAR(b.bottom - b.top, 3 * (s.bottom - s.top), 6);
}

namespace {

TEST(TextField, KerningSetsPairsOfTheFontCloser) {
    auto kerned = field("AVAVAV");
    TextFormat on;
    // Kerning is off unless a format asks for it. The other attributes stay unset, so font and
    // size are kept and the widths can be compared.
    on.kerning = true;
    kerned->setTextFormat(&on);
    const double plain = field("AVAVAV")->textWidth();
    EXPECT_LT(kerned->textWidth(), plain - 2);
    // Every line is kerned.
    auto broken = field("AV\nVA");
    broken->setMultiline(true);
    // The width is that of the widest line, so it shrinks only if both lines are kerned: one left
    // out would keep the old width.
    const double before = broken->textWidth();
    broken->setTextFormat(&on);
    EXPECT_LT(broken->textWidth(), before);
    EXPECT_NEAR(FontLibrary::instance().kerning(
                    FontLibrary::instance().resolve("Verdana", false, false), 20, U'中', U'文'),
                0, 1e-9);
}

}  // namespace
