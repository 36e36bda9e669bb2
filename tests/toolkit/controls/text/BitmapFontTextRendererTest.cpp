/*
 * Lays out text with a bitmap font and checks glyph positions, control size and measured size,
 * which are three separate results: alignment and truncation change the first two but not what
 * measureText() returns. One table-driven test covers wrapping, truncation, alignment, kerning and
 * Chinese line breaking; the others cover invalidation, pixel snapping, the switch between one
 * quad batch and separate images, pooled glyph records and the disabled format. Changes reach the
 * children on the next frame(), while measureText() can be asked before it. The last test renders
 * real labels and compares the back buffer with a picture built from the font's own table.
 */
#include "toolkit/controls/text/BitmapFontTextRenderer.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>

#include "engine/display/Image.h"
#include "engine/display/QuadBatch.h"
#include "engine/text/BitmapChar.h"
#include "engine/text/BitmapFont.h"
#include "engine/text/MiniBitmapFont.h"
#include "platform/PropertyTable.h"
#include "platform/Trace.h"
#include "platform/display/BitmapData.h"
#include "toolkit/text/TextRendererFixture.h"

namespace toolkit_test {
namespace {

using engine::display::Image;
using engine::display::QuadBatch;

// Stands for "not set": as a width in the alignment cases it means no explicit width, and as a
// font baseline it makes the renderer fall back to the line height.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

class BitmapFontTextRendererTest : public TextRendererFixture {
protected:
    // Looks at direct children only and keeps their order, so an index in the result is the
    // glyph's place among those drawn. The list is empty in batch mode.
    static std::vector<Image*> images(Renderer& renderer) {
        std::vector<Image*> out;
        for (int i = 0; i < renderer.numChildren(); ++i) {
            if (auto* image = dynamic_cast<Image*>(renderer.getChildAt(i))) out.push_back(image);
        }
        return out;
    }
    // Adds one for each child that is a quad batch. Tests expect 0 with separate images and 1 in
    // batch mode, so a batch left behind by a mode switch would be counted.
    static int batches(Renderer& renderer) {
        int n = 0;
        for (int i = 0; i < renderer.numChildren(); ++i) {
            n += dynamic_cast<QuadBatch*>(renderer.getChildAt(i)) != nullptr;
        }
        return n;
    }
};

// Letters advance 10, a space 5, a dot 4; lines are 12 high; "A" before "V" kerns by -2.
struct LayoutCase {
    const char* name;
    std::string text;
    // Runs after the format has been assigned and before the first frame, so it may change either
    // the renderer or the format and still affect that layout.
    std::function<void(BitmapFontTextRendererTest&,
                       toolkit::controls::text::BitmapFontTextRenderer&,
                       toolkit::text::BitmapFontTextFormat&)>
        setup;
    // Spaces and missing glyphs have no entry, but a space still moves the glyphs after it: in "aa
    // bb" the first "b" is at 25, after two letters and a space of 5.
    std::vector<std::pair<double, double>> glyphs;  // where the glyphs with an area go
    // Can be smaller than the text: a width or maximum width limits the control even where glyphs
    // run past it.
    double width, height;                           // the control's size
    // The widest line and the total line height, after wrapping but before truncation.
    double measuredWidth, measuredHeight;           // measureText
};

TEST_F(BitmapFontTextRendererTest, LaysTextOut) {
    using R = Renderer;
    using F = Format;
    auto none = [](auto&, R&, F&) {};
    auto wrapAt = [](double width) {
        return [width](auto&, R& r, F&) {
            r.setWordWrap(true);
            r.setWidth(width);
        };
    };
    auto maxWidth = [](double width) { return [width](auto&, R& r, F&) { r.setMaxWidth(width); }; };
    // The NaN check lets one helper serve both kinds of case: with a width the line is placed
    // inside it, and without one there is no space to share out, so "center" gives the same places
    // as left.
    auto aligned = [](const char* align, double width) {
        return [align, width](auto&, R& r, F& f) {
            f.align = align;
            if (!std::isnan(width)) r.setWidth(width);
        };
    };
    // Most numbers follow from the advances. "aa bb" is 45 and fits in 48, but a trailing space
    // makes it 50, so "bb" wraps and its line measures 25. "abcdefgh" limited to 45 becomes three
    // letters and three dots, 30 + 12 = 42, as a fourth letter would make 52. Limited to 11, even
    // the dots (12) do not fit, yet they are drawn. At size 20 the letters advance 20 but kerning
    // stays -2, so "V" is at 18. Letter spacing of 3 gives 10 + 3 + 10 = 23, with none after the
    // "b".
    const LayoutCase cases[] = {
        {"carriage return then line feed", "a\r\nb", none, {{0, 0}, {0, 24}}, 10, 36, 10, 36},
        {"words that fit share a line",
         "aa bb",
         wrapAt(48),
         {{0, 0}, {10, 0}, {25, 0}, {35, 0}},
         48,
         12,
         45,
         12},
        {"a trailing space moves the last word down",
         "aa bb ",
         wrapAt(48),
         {{0, 0}, {10, 0}, {0, 12}, {10, 12}},
         48,
         24,
         25,
         24},
        {"a long word overflows its own line",
         "ab abcdef",
         [](auto&, R& r, F&) {
             // The word of 60 cannot fit in 30, so it gets a line of its own and is not split. The
             // control stops at its maximum of 30, while measuring reports the full 60.
             r.setWordWrap(true);
             r.setMaxWidth(30);
         },
         {{0, 0}, {10, 0}, {0, 12}, {10, 12}, {20, 12}, {30, 12}, {40, 12}, {50, 12}},
         30,
         24,
         60,
         24},
        {"truncation keeps the longest prefix that fits",
         "abcdefgh",
         maxWidth(45),
         {{0, 0}, {10, 0}, {20, 0}, {30, 0}, {34, 0}, {38, 0}},
         42,
         12,
         80,
         12},
        {"truncation text alone",
         "abcdefgh",
         maxWidth(11),
         {{0, 0}, {4, 0}, {8, 0}},
         11,
         12,
         80,
         12},
        {"an explicit width alone never truncates",
         "abcde",
         [](auto&, R& r, F&) { r.setWidth(25); },
         {{0, 0}, {10, 0}, {20, 0}, {30, 0}, {40, 0}},
         25,
         12,
         50,
         12},
        {"no truncation across line breaks",
         "abc\nd",
         maxWidth(25),
         {{0, 0}, {10, 0}, {20, 0}, {0, 12}},
         25,
         24,
         30,
         24},
        {"centre",
         "abcde",
         aligned("center", 200),
         {{75, 0}, {85, 0}, {95, 0}, {105, 0}, {115, 0}},
         200,
         12,
         50,
         12},
        {"right",
         "abcde",
         aligned("right", 200),
         {{150, 0}, {160, 0}, {170, 0}, {180, 0}, {190, 0}},
         200,
         12,
         50,
         12},
        {"right against the maximum width",
         "ab",
         [](auto&, R& r, F& f) {
             // The line is pushed against the limit, 100 - 20 = 80, although the control is only
             // 20 wide, so the glyphs lie outside its own width.
             f.align = "right";
             r.setMaxWidth(100);
         },
         {{80, 0}, {90, 0}},
         20,
         12,
         20,
         12},
        {"centre without a width limit counts as left",
         "ab",
         aligned("center", kNaN),
         {{0, 0}, {10, 0}},
         20,
         12,
         20,
         12},
        {"an unknown alignment lays out like left",
         "ab",
         aligned("middle", 200),
         {{0, 0}, {10, 0}},
         200,
         12,
         20,
         12},
        {"kerning is not scaled",
         "AV",
         [](auto&, R&, F& f) { f.size = 20; },
         {{0, 0}, {18, 0}},
         38,
         24,
         38,
         24},
        {"kerning can be turned off",
         "AV",
         [](auto&, R&, F& f) { f.isKerningEnabled = false; },
         {{0, 0}, {10, 0}},
         20,
         12,
         20,
         12},
        {"letter spacing is dropped after a line's last glyph",
         "ab\nc",
         [](auto&, R&, F& f) { f.letterSpacing = 3; },
         {{0, 0}, {13, 0}, {0, 12}},
         23,
         24,
         23,
         24},
        {"a wrapped centred line drops its trailing space",
         "aa bb",
         [](auto&, R& r, F& f) {
             // "aa bb" needs 45 and wraps at 40. The space that ends the first line is left out of
             // its width, so both lines are 20 wide and start at 10; counting the space would put
             // the first at 7.5.
             f.align = "center";
             r.setWordWrap(true);
             r.setWidth(40);
         },
         {{10, 0}, {20, 0}, {10, 12}, {20, 12}},
         40,
         24,
         20,
         24},
        {"a missing glyph is skipped", "a\u20ACb", none, {{0, 0}, {10, 0}}, 20, 12, 20, 12},
        {"Chinese wraps between characters",
         "一二三四五",
         wrapAt(30),
         {{0, 0}, {10, 0}, {20, 0}, {0, 12}, {10, 12}},
         30,
         24,
         30,
         24},
        {"closing punctuation never starts a line",
         "一二三，四",
         wrapAt(30),
         {{0, 0}, {10, 0}, {0, 12}, {10, 12}, {20, 12}},
         30,
         24,
         30,
         24},
        {"opening punctuation never ends a line",
         "一二（三四",
         wrapAt(30),
         {{0, 0}, {10, 0}, {0, 12}, {10, 12}, {20, 12}},
         30,
         24,
         30,
         24},
        {"a centred Chinese line",
         "一二三四五",
         [](auto&, R& r, F& f) {
             // Three characters fill the first line exactly, so it starts at 0. The two left over
             // take 20 of 30 and start at 5, which shows that each line is centred by its own
             // width.
             f.align = "center";
             r.setWordWrap(true);
             r.setWidth(30);
         },
         {{0, 0}, {10, 0}, {20, 0}, {5, 12}, {15, 12}},
         30,
         24,
         30,
         24},
        {"a Latin word moves whole after a Chinese character",
         "一abcd",
         wrapAt(30),
         {{0, 0}, {0, 12}, {10, 12}, {20, 12}, {30, 12}},
         30,
         24,
         40,
         24},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Takes the trace output of the case, such as the message for the missing glyph.
        platform::TraceCapture trace;
        auto renderer = label(c.text);
        auto format = platform::make<Format>("TestFont");
        renderer->setTextFormat(format.get());
        c.setup(*this, *renderer, *format);
        frame();
        const auto placed = glyphs(*renderer);
        // Must stop the test on a mismatch, because the loop below uses the same index for both
        // lists.
        ASSERT_EQ(placed.size(), c.glyphs.size());
        for (size_t i = 0; i < placed.size(); ++i) {
            EXPECT_DOUBLE_EQ(placed[i].x, c.glyphs[i].first) << i;
            EXPECT_DOUBLE_EQ(placed[i].y, c.glyphs[i].second) << i;
        }
        EXPECT_DOUBLE_EQ(renderer->width(), c.width);
        EXPECT_DOUBLE_EQ(renderer->height(), c.height);
        // Starts at values no measurement gives, so an output argument that was left unwritten
        // cannot pass by chance.
        platform::geom::Point measured(-1, -1);
        const auto returned = renderer->measureText(&measured);
        EXPECT_DOUBLE_EQ(measured.x, c.measuredWidth);
        EXPECT_DOUBLE_EQ(measured.y, c.measuredHeight);
        EXPECT_EQ(returned, measured);
        // Each case builds its own renderer; disposing this one keeps it out of the next case's
        // frame.
        renderer->removeFromParent(true);
    }
}

TEST_F(BitmapFontTextRendererTest, MissingGlyphsAreTracedByLayoutAndMeasurement) {
    platform::TraceCapture trace;
    auto renderer = label("a\u20AC");
    frame();
    EXPECT_TRUE(trace.contains("Missing character \u20AC in font Test."));
    // Layout has already traced the missing character once. Remembering the length here lets the
    // next check see just what measuring adds: exactly one more line.
    const size_t length = trace.text().size();
    renderer->measureText();
    EXPECT_EQ(trace.text().substr(length), "Missing character \u20AC in font Test.\n");
}

// An empty text measures 0 by 0, without even the height of a line. After that the test goes from
// text to no text and from format to no format, so glyphs drawn earlier also have to be removed.
TEST_F(BitmapFontTextRendererTest, NoTextOrNoFormatDrawsNothing) {
    auto renderer = label("");
    frame();
    EXPECT_EQ(renderer->width(), 0);
    EXPECT_EQ(renderer->height(), 0);
    EXPECT_TRUE(glyphs(*renderer).empty());
    EXPECT_EQ(renderer->measureText(), platform::geom::Point(0, 0));

    renderer->setText("ab");
    // One image per glyph makes the children countable: "ab" must give two, and clearing the text
    // must leave none.
    renderer->setUseSeparateBatch(false);
    frame();
    EXPECT_EQ(images(*renderer).size(), 2u);
    renderer->setText("");
    frame();
    EXPECT_TRUE(images(*renderer).empty());
    EXPECT_EQ(renderer->width(), 0);

    renderer->setText("ab");
    renderer->setTextFormat(nullptr);
    frame();
    EXPECT_TRUE(images(*renderer).empty());
    EXPECT_EQ(renderer->measureText(), platform::geom::Point(0, 0));
}

// The first group of calls passes the values already in force, so the control must stay valid. New
// text must raise the data flag alone, and word wrap the styles flag.
TEST_F(BitmapFontTextRendererTest, SetterInvalidatesOnlyOnAChange) {
    auto renderer = label("abc");
    frame();
    ASSERT_FALSE(renderer->isInvalid());
    renderer->setText("abc");
    renderer->setWordWrap(false);
    renderer->setSmoothing("bilinear");
    renderer->setTruncationText("...");
    renderer->setTextFormat(renderer->textFormat());
    EXPECT_FALSE(renderer->isInvalid());
    renderer->setText("abd");
    EXPECT_TRUE(renderer->isInvalid(Renderer::INVALIDATION_FLAG_DATA));
    EXPECT_FALSE(renderer->isInvalid(Renderer::INVALIDATION_FLAG_STYLES));
    // Clears the data flag first, so what is seen after setWordWrap() comes from that call.
    frame();
    EXPECT_FALSE(renderer->isInvalid());
    renderer->setWordWrap(true);
    EXPECT_TRUE(renderer->isInvalid(Renderer::INVALIDATION_FLAG_STYLES));
}

// Snapping leaves the renderer's own position alone and shifts its children: at 10.4 the nearest
// pixel is 10, so they move by -0.4, and at 10.5 it is 11, so by +0.5. With snapping off they stay
// at 0.
TEST_F(BitmapFontTextRendererTest, SnapsToWholeStagePixels) {
    struct Case {
        double x;
        bool snap;
        double expected;
    };
    for (const Case c : {Case{10.4, true, -0.4}, Case{10.5, true, 0.5}, Case{10.4, false, 0}}) {
        for (const bool separateBatch : {true, false}) {
            auto renderer = label("ab");
            renderer->setUseSeparateBatch(separateBatch);
            renderer->setSnapToPixels(c.snap);
            renderer->setX(c.x);
            renderer->setY(c.x);
            frame();
            // Positions are read after a render, not just after layout, so the snapping offset is
            // in place.
            engineObject->render();
            const auto* first = renderer->getChildAt(0);
            EXPECT_NEAR(first->x(), c.expected, 1e-9) << c.x << " " << separateBatch;
            EXPECT_NEAR(first->y(), c.expected, 1e-9) << c.x << " " << separateBatch;
            if (!separateBatch) {
                // The second image must carry the same offset on top of its pen position of 10, or
                // the letter distance would change with the snapping.
                EXPECT_NEAR(renderer->getChildAt(1)->x(), 10 + c.expected, 1e-9);
            }
            renderer->removeFromParent(true);
        }
    }
}

// Going from four glyphs to three has to reuse the first images in order, give them new textures
// and detach the one left over. Switching modes must then remove the children of the mode being
// left.
TEST_F(BitmapFontTextRendererTest, ImagesAreReusedAndTheModesSwitch) {
    auto renderer = label("abcd");
    renderer->setUseSeparateBatch(false);
    frame();
    auto first = images(*renderer);
    ASSERT_EQ(first.size(), 4u);
    EXPECT_EQ(batches(*renderer), 0);
    // These references keep both images alive, so they can still be inspected after the renderer
    // lets go of one.
    const platform::Ref<Image> kept(first[0]);
    const platform::Ref<Image> dropped(first[3]);
    renderer->setText("xy z");  // three glyphs with an area
    frame();
    auto second = images(*renderer);
    ASSERT_EQ(second.size(), 3u);
    EXPECT_EQ(second[0], kept.get());
    EXPECT_EQ(dropped->parent(), nullptr);
    EXPECT_EQ(kept->texture(), font->getChar('x')->texture());

    renderer->setUseSeparateBatch(true);
    frame();
    EXPECT_TRUE(images(*renderer).empty());
    EXPECT_EQ(batches(*renderer), 1);
    renderer->setUseSeparateBatch(false);
    // A frame between the two switches makes the image mode really lay out; without it the batch
    // mode would be checked against a switch that never took place.
    frame();
    renderer->setUseSeparateBatch(true);
    frame();
    EXPECT_TRUE(images(*renderer).empty());
    EXPECT_EQ(batches(*renderer), 1);
    EXPECT_EQ(glyphs(*renderer).size(), 3u);
}

// The pool is shared by all renderers and may already hold records, so the test compares counts
// with a starting value instead of expecting exact numbers. In batch mode the records are back
// once the layout is done, and a second text of the same length must not make the pool grow.
TEST_F(BitmapFontTextRendererTest, GlyphRecordsGoBackToTheSharedPool) {
    auto renderer = label("abcdef", "center");
    renderer->setWidth(100);
    frame();
    const size_t pooled = Renderer::pooledLocationCount();
    EXPECT_GE(pooled, 6u);
    renderer->setText("fedcba");
    frame();
    EXPECT_EQ(Renderer::pooledLocationCount(), pooled);

    renderer->setUseSeparateBatch(false);
    frame();
    // With separate images the renderer keeps one record per glyph, six for "fedcba", and gives
    // them back when it is disposed.
    EXPECT_EQ(Renderer::pooledLocationCount(), pooled - 6);
    renderer->dispose();
    EXPECT_EQ(Renderer::pooledLocationCount(), pooled);
}

// The two formats differ in size and colour, 20 and white against 10 and red, so each result shows
// which one was used.
TEST_F(BitmapFontTextRendererTest, DisabledFormatAppliesFromTheNextLayout) {
    auto renderer = label("ab", "left", 20);
    auto disabled = platform::make<Format>("TestFont", 10, 0xFF0000);
    renderer->setDisabledTextFormat(disabled.get());
    frame();
    // Looks the batch up on every call, so the colour is read from the child that is there after
    // the latest frame.
    auto colour = [&] {
        auto* batch = dynamic_cast<QuadBatch*>(renderer->getChildAt(0));
        return batch->getVertexColor(0, 0);
    };
    EXPECT_EQ(colour(), 0xFFFFFFu);
    EXPECT_DOUBLE_EQ(renderer->baseline(), 20);

    renderer->setIsEnabled(false);
    frame();
    EXPECT_EQ(colour(), 0xFFFFFFu);  // the state alone lays nothing out again
    // Measuring already uses the disabled format, 2 × 10 = 20 where the enabled one would give 40,
    // although the batch on screen is still the old one.
    EXPECT_DOUBLE_EQ(renderer->measureText().x, 20);
    renderer->setText("abc");
    frame();
    EXPECT_EQ(colour(), 0xFF0000u);
    EXPECT_DOUBLE_EQ(renderer->width(), 30);
    EXPECT_DOUBLE_EQ(renderer->baseline(), 20);  // still the enabled format's

    font->setBaseline(kNaN);
    // The line height of 12 at size 10 is scaled to the enabled format's size of 20, which gives
    // 24.
    EXPECT_DOUBLE_EQ(renderer->baseline(), 24);  // the line height instead
    renderer->setTextFormat(nullptr);
    EXPECT_EQ(renderer->baseline(), 0);
}

// Measuring reads the format just set, so two letters at size 20 give 40 by 24. The control's
// width stays at the 20 of its last layout until the next frame.
TEST_F(BitmapFontTextRendererTest, MeasuresWithTheNewestFormatBeforeValidation) {
    auto renderer = label("ab");
    frame();
    renderer->setTextFormat(platform::make<Format>("TestFont", 20).get());
    EXPECT_EQ(renderer->measureText(), platform::geom::Point(40, 24));
    EXPECT_DOUBLE_EQ(renderer->width(), 20);
}

TEST_F(BitmapFontTextRendererTest, IsTheDefaultTextRendererAndTakesStylesByName) {
    // The returned reference has to stay in scope, because the pointer taken from it below does
    // not keep the renderer alive.
    auto made = toolkit::core::ToolkitControl::defaultTextRendererFactory();
    auto* renderer = dynamic_cast<Renderer*>(made.get());
    ASSERT_NE(renderer, nullptr);
    EXPECT_TRUE(renderer->isQuickHitAreaEnabled());
    auto format = platform::make<Format>("TestFont");
    platform::setProperty(*renderer, "textFormat", platform::Value(format));
    platform::setProperty(*renderer, "wordWrap", true);
    EXPECT_EQ(renderer->textFormat(), format.get());
    EXPECT_TRUE(renderer->wordWrap());
    EXPECT_EQ(platform::getProperty(*renderer, "baseline"), platform::Value(10.0));
}

// The mini font's glyphs at twice their size, drawn by the renderer and, as a reference, copied
// pixel by pixel from the font's picture at the places its table gives for the lines expected.
class BitmapFontTextRendererPictureTest : public BitmapFontTextRendererTest {
protected:
    // x and y are the top left of a line in whole-stage pixels, after alignment and snapping. The
    // text is what should be seen, so it includes the truncation dots.
    struct Line {
        double x, y;
        std::string text;
    };

    // The glyph table row of a character: x, y, width, height, xoffset, yoffset, xadvance.
    static std::array<int, 7> row(char c) {
        // The character is turned into its decimal code, as the table's ids are numbers: "A" is
        // looked up as 65. A character that is not in the table gives an empty node, whose
        // attributes all read as 0.
        const pugi::xml_node node =
            engine::text::MiniBitmapFont::xml()
                .child("font")
                .child("chars")
                .find_child_by_attribute("char", "id", std::to_string(c).c_str());
        std::array<int, 7> r{};
        // This order fixes the indexes used below: 2 and 3 are the glyph's size, 4 and 5 its
        // offsets, 6 its advance.
        const char* names[] = {"x", "y", "width", "height", "xoffset", "yoffset", "xadvance"};
        for (int i = 0; i < 7; ++i) r[i] = node.attribute(names[i]).as_int();
        return r;
    }
    // Adds up advances without kerning, doubled like the glyphs. This is the width a right-aligned
    // line is moved back by.
    static double advance(const std::string& text) {
        double width = 0;
        for (const char c : text) width += row(c)[6] * 2;
        return width;
    }
    // Which pixels the lines light, glyph pixels doubled.
    std::vector<bool> reference(const std::vector<Line>& lines) const {
        const auto picture = engine::text::MiniBitmapFont::getBitmapData();
        std::vector<bool> lit(static_cast<size_t>(stageWidth * stageHeight), false);
        for (const Line& line : lines) {
            double pen = line.x;
            for (const char c : line.text) {
                const auto r = row(c);
                for (int v = 0; v < r[3] * 2; ++v) {
                    for (int u = 0; u < r[2] * 2; ++u) {
                        // Dividing u and v by 2 as integers makes each source pixel cover a 2 by 2
                        // block: u = 6 and u = 7 both read column 3. A pixel counts as lit from an
                        // alpha of 128.
                        if ((picture->getPixel32(r[0] + u / 2, r[1] + v / 2) >> 24) < 128) {
                            continue;
                        }
                        const int px = static_cast<int>(pen) + r[4] * 2 + u;
                        const int py = static_cast<int>(line.y) + r[5] * 2 + v;
                        // Pixels off the stage are skipped, since the index is built row by row
                        // and an x past the right edge would land in the next row.
                        if (px >= 0 && py >= 0 && px < stageWidth && py < stageHeight) {
                            lit[static_cast<size_t>(py * stageWidth + px)] = true;
                        }
                    }
                }
                pen += r[6] * 2;
            }
        }
        return lit;
    }
};

TEST_F(BitmapFontTextRendererPictureTest, WrappedTruncatedAndRightAlignedLabels) {
    auto mini = platform::make<engine::text::BitmapFont>();
    auto format = platform::make<Format>(mini.get(), 16);
    auto make = [&](const std::string& text, double x, double y) {
        auto renderer = platform::make<Renderer>();
        renderer->setTextFormat(format.get());
        // Without smoothing the doubled glyphs keep hard edges, so the picture can be compared
        // with a lit-or-not reference.
        renderer->setSmoothing("none");
        renderer->setText(text);
        renderer->setX(x);
        renderer->setY(y);
        root()->addChild(renderer.get());
        return renderer;
    };
    auto wrapped = make("WRAP THESE WORDS", 2, 2);
    wrapped->setWordWrap(true);
    wrapped->setMaxWidth(100);
    auto truncated = make("TRUNCATED LABEL", 2, 60.4);  // drawn at 60
    truncated->setMaxWidth(90);
    auto right = make("RIGHT", 130.3, 2);  // drawn at 130
    right->setWidth(120);
    // Right alignment needs a format of its own: the first one is shared, and changing it would
    // move the other two labels as well.
    auto rightFormat = platform::make<Format>(mini.get(), 16, 0xFFFFFF, "right");
    right->setTextFormat(rightFormat.get());
    frame();
    engineObject->render();

    // At size 16 lines are 16 apart, so the wrapped label's lines are at 2, 18 and 34. The
    // right-aligned one ends at 130 + 120 = 250.
    const std::vector<Line> expected = {
        {2, 2, "WRAP"},
        {2, 18, "THESE"},
        {2, 34, "WORDS"},
        {2, 60, "TRUNCA..."},
        {130 + 120 - advance("RIGHT"), 2, "RIGHT"},
    };
    const std::vector<bool> lit = reference(expected);
    const auto picture = backBuffer();
    int litCount = 0;
    int mismatches = 0;
    for (int y = 0; y < stageHeight; ++y) {
        for (int x = 0; x < stageWidth; ++x) {
            const bool want = lit[static_cast<size_t>(y * stageWidth + x)];
            // One colour channel is enough here, because the text is white; the threshold is the
            // same 128 as in the reference.
            const bool got = (picture->getPixel(x, y) & 0xFF) >= 128;
            litCount += want;
            mismatches += want != got;
        }
    }
    // Guards the comparison: a reference with hardly any lit pixels would match an empty stage.
    EXPECT_GT(litCount, 300);
    // Allows 2 percent of the lit pixels to differ, counting both missing and extra ones: 1000 lit
    // pixels allow 20 mismatches.
    EXPECT_LE(mismatches, std::max(4, litCount / 50)) << "of " << litCount << " lit pixels";

    // Measuring gives what the drawing took.
    EXPECT_EQ(wrapped->measureText(), platform::geom::Point(wrapped->width(), wrapped->height()));
    // "THESE" is the widest of the three lines, and 3 × 16 = 48 is their height.
    EXPECT_EQ(wrapped->measureText(), platform::geom::Point(advance("THESE"), 48));
    EXPECT_DOUBLE_EQ(truncated->width(), advance("TRUNCA..."));
    // The drawn label is as wide as "TRUNCA...", but measuring gives the full text, because
    // truncation is left out of it.
    EXPECT_EQ(truncated->measureText(), platform::geom::Point(advance("TRUNCATED LABEL"), 16));
    EXPECT_EQ(right->measureText(), platform::geom::Point(advance("RIGHT"), 16));
}

}  // namespace
}  // namespace toolkit_test
