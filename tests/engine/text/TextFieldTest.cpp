/*
 * Exercises the engine's TextField on its two paths: native text typeset into a texture and shown
 * by an Image, and a registered bitmap font composed as glyph quads in a QuadBatch. Setters mostly
 * just mark the field, and a later size query, drawing, flattening or redraw() builds the
 * children, so the tests tell the path and the moment of work from which child exists and how
 * often formatText() ran. Pixel tests render through drawn() and read the back buffer. The font
 * registry is static and outlives a test, so tests take out the fonts they register.
 */
#include "engine/text/TextField.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>
#include <cstdlib>
#include <fstream>

#include "engine/display/Image.h"
#include "engine/display/Quad.h"
#include "engine/display/QuadBatch.h"
#include "engine/display/Sprite.h"
#include "engine/errors/AbstractClassError.h"
#include "engine/text/BitmapFont.h"
#include "engine/text/FontFixture.h"
#include "engine/text/TextFieldAutoSize.h"
#include "platform/Error.h"
#include "platform/filters/GlowFilter.h"
#include "platform/text/TextField.h"
#include "platform/text/TextFormat.h"

namespace engine_test {
namespace {

using engine::text::BitmapFont;
using engine::text::TextField;

// Counts the typesetting passes of the native path.
class CountingField : public TextField {
public:
    using TextField::TextField;
    // Stays 0 while the field takes the composed path, which makes no native text to format.
    int typeset = 0;

protected:
    void formatText(platform::text::TextField*, platform::text::TextFormat*) override { ++typeset; }
};

// Finds the first child of type T, or null; callers take null as proof that the other path's child
// is gone. It does not make a pending field redraw, so ask for the width or draw first.
template <class T>
T* childOf(TextField& field) {
    for (int i = 0; i < field.numChildren(); ++i) {
        if (auto* child = dynamic_cast<T*>(field.getChildAt(i))) return child;
    }
    return nullptr;
}

// Writes the picture as an 8-bit RGBA PNG (for looking at what a test drew).
void writePng(const std::string& path, const platform::display::BitmapData& bitmap) {
    // PNG numbers have their most significant byte first: 240 becomes 00 00 00 F0.
    auto be32 = [](std::string& s, uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>(v >> shift);
    };
    // A chunk is the length of the data alone, the type, the data, and a CRC that covers type and
    // data but not the length.
    auto chunk = [&](std::string& out, const char* type, const std::string& data) {
        be32(out, static_cast<uint32_t>(data.size()));
        const std::string body = type + data;
        out += body;
        be32(out, static_cast<uint32_t>(
                      crc32(0, reinterpret_cast<const Bytef*>(body.data()), body.size())));
    };
    std::string raw;
    for (int y = 0; y < bitmap.height(); ++y) {
        // Each row of a PNG starts with its filter type; 0 leaves the bytes as they are.
        raw += '\0';
        for (int x = 0; x < bitmap.width(); ++x) {
            const uint32_t p = bitmap.getPixel32(x, y);
            // getPixel32() gives ARGB with the alpha in the top byte, while the file wants red,
            // green, blue, alpha.
            raw += {static_cast<char>(p >> 16), static_cast<char>(p >> 8), static_cast<char>(p),
                    static_cast<char>(p >> 24)};
        }
    }
    // compressBound() gives the largest size the result can have. compress() then puts the real
    // size into the same variable, and the string is cut to it.
    uLongf size = compressBound(raw.size());
    std::string packed(size, '\0');
    compress(reinterpret_cast<Bytef*>(packed.data()), &size,
             reinterpret_cast<const Bytef*>(raw.data()), raw.size());
    packed.resize(size);
    std::string header;
    be32(header, static_cast<uint32_t>(bitmap.width()));
    be32(header, static_cast<uint32_t>(bitmap.height()));
    // The length is given because the literal holds zero bytes, at which it would otherwise end.
    // The bytes mean 8 bits a channel, colour type 6 (RGBA), and the standard compression,
    // filtering and no interlacing.
    header += std::string("\x08\x06\x00\x00\x00", 5);
    std::string png = "\x89PNG\r\n\x1a\n";
    chunk(png, "IHDR", header);
    chunk(png, "IDAT", packed);
    chunk(png, "IEND", "");
    std::ofstream(path, std::ios::binary) << png;
}

class TextFieldTest : public FontFixture {
protected:
    // The back buffer, the projection and the bitmap of drawn() share this size, so a point of a
    // field is a pixel in the picture as long as the content scale is 1.
    static constexpr int BW = 240;
    static constexpr int BH = 60;

    void SetUp() override {
        FontFixture::SetUp();
        context->configureBackBuffer(BW, BH, 0, false);
        support->setOrthographicProjection(0, 0, BW, BH);
    }

    // Renders the object as a frame of its own on black and returns the pixels. The object's own
    // position is applied here through transformMatrix(), since render() is called directly and
    // not by a parent.
    Ref<platform::display::BitmapData> drawn(engine::display::DisplayObject& object) {
        support->nextFrame();
        support->setRenderTarget(nullptr);
        engine::core::RenderSupport::clear(0x000000, 1.0);
        support->pushMatrix();
        support->transformMatrix(object);
        object.render(*support, 1.0);
        support->popMatrix();
        // Quads are gathered into batches; without this the last ones would not be in the back
        // buffer when it is read.
        support->finishQuadBatch();
        auto bitmap = make<platform::display::BitmapData>(BW, BH, false);
        context->drawToBitmapData(bitmap);
        return bitmap;
    }
    // Counts the pixels that are not black in columns x0 to x1 - 1, over the full height. The mask
    // drops the alpha, and the count relies on drawn() clearing to black.
    static int litPixels(const platform::display::BitmapData& bitmap, int x0, int x1) {
        int lit = 0;
        for (int y = 0; y < bitmap.height(); ++y) {
            for (int x = x0; x < x1; ++x) lit += (bitmap.getPixel(x, y) & 0xFFFFFF) != 0;
        }
        return lit;
    }
    // The native measurement of a text as the field typesets it.
    static std::pair<double, double> measure(const std::string& text, double size) {
        auto field = make<platform::text::TextField>();
        auto format =
            make<platform::text::TextFormat>("Verdana", size, 0u, false, false, false, "left");
        format->kerning = true;  // as the field's default
        field->setDefaultTextFormat(format.get());
        // So large a box that word wrap never breaks a line, which makes the result the text's
        // natural size.
        field->setWidth(2147483647);
        field->setHeight(2147483647);
        field->setMultiline(true);
        field->setWordWrap(true);
        field->setText(text);
        return {field->textWidth(), field->textHeight()};
    }
};

TEST_F(TextFieldTest, DefaultsAndTheFirstRedrawOnTheNativePath) {
    auto field = make<TextField>(100, 20, "");
    EXPECT_EQ(field->text(), "");
    EXPECT_EQ(field->fontName(), "Verdana");
    EXPECT_DOUBLE_EQ(field->fontSize(), 12);
    EXPECT_EQ(field->color(), 0u);
    EXPECT_EQ(field->hAlign(), "center");
    EXPECT_EQ(field->vAlign(), "center");
    EXPECT_EQ(field->autoSize(), "none");
    EXPECT_TRUE(field->kerning());
    EXPECT_FALSE(field->autoScale());
    EXPECT_FALSE(field->border());
    EXPECT_EQ(field->numChildren(), 0);
    // Asking for the width does the first redraw: numChildren() was 0 just before, and the image
    // is there just after, though nothing was rendered.
    EXPECT_DOUBLE_EQ(field->width(), 100);
    EXPECT_DOUBLE_EQ(field->height(), 20);
    auto* image = childOf<engine::display::Image>(*field);
    ASSERT_NE(image, nullptr);
    EXPECT_FALSE(image->touchable());
    EXPECT_DOUBLE_EQ(image->texture()->nativeWidth(), 100);
    EXPECT_DOUBLE_EQ(image->texture()->nativeHeight(), 20);

    // A box without width still draws one pixel.
    auto empty = make<TextField>(0, 20, "x");
    EXPECT_DOUBLE_EQ(empty->width(), 1);
    EXPECT_THROW(engine::text::TextFieldAutoSize(), engine::errors::AbstractClassError);
}

TEST_F(TextFieldTest, ChangesAreTypesetOncePerRedraw) {
    auto field = make<CountingField>(100, 20, "a");
    field->setText("b");
    field->setColor(0xFF0000);
    field->setFontSize(14);
    // The text from the constructor and the three changes are still pending here. Measuring and
    // drawing together may cost one pass, not one for each change.
    field->getBounds(nullptr);
    drawn(*field);
    EXPECT_EQ(field->typeset, 1);
    // Setting a value the field already has must not mark it for a redraw, unlike the width
    // further down.
    field->setText("b");
    field->setFontSize(14);
    drawn(*field);
    EXPECT_EQ(field->typeset, 1);  // nothing changed
    field->setWidth(100);
    drawn(*field);
    drawn(*field);
    EXPECT_EQ(field->typeset, 2);  // the same width still redraws, once
    field->setText("");
    EXPECT_EQ(field->text(), "");
}

TEST_F(TextFieldTest, NativeTextTakesTheContentScaleAndFlatteningRedraws) {
    // Halving the stage's size in points doubles the content scale: a field of 100 x 20 points
    // gets a texture of 200 x 40 pixels, while its image stays 100 points wide.
    engineObject->setStageSize(W / 2.0, H / 2.0);  // two pixels a point
    auto field = make<CountingField>(100, 20, "a");
    auto* image = childOf<engine::display::Image>(*field);
    EXPECT_EQ(image, nullptr);
    EXPECT_DOUBLE_EQ(field->width(), 100);
    // The search is repeated because the image came into being with the width() call; the first
    // search found a field not yet redrawn.
    image = childOf<engine::display::Image>(*field);
    ASSERT_NE(image, nullptr);
    EXPECT_DOUBLE_EQ(image->texture()->nativeWidth(), 200);
    EXPECT_DOUBLE_EQ(image->texture()->nativeHeight(), 40);
    EXPECT_DOUBLE_EQ(image->width(), 100);

    auto sprite = make<engine::display::Sprite>();
    sprite->addChild(field.get());
    // The width() call above made the first pass. This change waits until flatten() needs the
    // finished children, which makes the second.
    field->setText("b");
    sprite->flatten();
    EXPECT_EQ(field->typeset, 2);  // at the flattening, not at the next render
}

TEST_F(TextFieldTest, MiniFontRegistersOnFirstUseAndTakesTheComposedPath) {
    // An earlier test may have registered the font, and then its registration on first use would
    // go untested.
    engine::text::TextField::unregisterBitmapFont("mini");
    auto field = make<CountingField>(100, 20, "Hi!", "mini");
    // Naming the font in the constructor is enough to register it; nothing has been drawn yet.
    ASSERT_NE(TextField::getBitmapFont("MINI"), nullptr);
    drawn(*field);
    EXPECT_EQ(field->typeset, 0);
    auto* batch = childOf<engine::display::QuadBatch>(*field);
    ASSERT_NE(batch, nullptr);
    // One quad for each glyph of "Hi!".
    EXPECT_EQ(batch->numQuads(), 3);
    EXPECT_EQ(childOf<engine::display::Image>(*field), nullptr);

    // Switching paths removes the other path's child.
    field->setFontName("Verdana");
    drawn(*field);
    EXPECT_EQ(childOf<engine::display::QuadBatch>(*field), nullptr);
    EXPECT_NE(childOf<engine::display::Image>(*field), nullptr);
    // Another letter case finds the registered font.
    field->setFontName("Mini");
    drawn(*field);
    EXPECT_NE(childOf<engine::display::QuadBatch>(*field), nullptr);
}

TEST_F(TextFieldTest, RegistryIgnoresLetterCaseAndPathFollowsTheNameWhenSet) {
    auto font = makeFont(testFontXml());
    // The name is unknown at this point, so the field settles on the native path and keeps to it
    // when the font is registered afterwards. Setting the name again below makes it choose anew.
    auto field = make<TextField>(100, 20, "ab", "MyFont");
    // The return value is the name the font is registered under; without a name it is the font's
    // own, here "test" from the XML.
    EXPECT_EQ(TextField::registerBitmapFont(font.get(), "MyFont"), "MyFont");
    EXPECT_EQ(TextField::registerBitmapFont(font.get()), "test");
    EXPECT_EQ(TextField::getBitmapFont("myFONT"), font.get());
    drawn(*field);
    EXPECT_NE(childOf<engine::display::Image>(*field), nullptr);  // chosen before registering
    field->setFontName("myfont");
    drawn(*field);
    EXPECT_NE(childOf<engine::display::QuadBatch>(*field), nullptr);

    // With false the font is taken out of the registry but not disposed, as the test still holds
    // and uses it.
    TextField::unregisterBitmapFont("MYFONT", false);
    EXPECT_EQ(TextField::getBitmapFont("myfont"), nullptr);
    EXPECT_NE(font->getChar('a'), nullptr);  // still usable
    // The field stays on the composed path and looks its font up by name when it redraws, so the
    // removal shows up only now, as an error with the name as it was set.
    field->setText("abc");
    try {
        field->redraw();
        FAIL() << "no error";
    } catch (const platform::Error& e) {
        EXPECT_STREQ(e.what(), "Bitmap font not registered: myfont");
    }
    // The font was registered under two names, and each has to be taken out.
    TextField::unregisterBitmapFont("test", false);
}

TEST_F(TextFieldTest, AFontMakerRunsOnceWhenATextFirstAsksForItsName) {
    auto font = makeFont(testFontXml());
    int made = 0;
    // The maker returns a plain pointer, so the Ref in this test has to outlive the registration.
    // The count is captured by reference to show when the maker runs.
    TextField::registerBitmapFontMaker("Lazy", [&] {
        ++made;
        return font.get();
    });
    EXPECT_EQ(made, 0) << "registering makes nothing";
    auto field = make<TextField>(100, 20, "ab", "LAZY");
    drawn(*field);
    EXPECT_EQ(made, 1);
    EXPECT_NE(childOf<engine::display::QuadBatch>(*field), nullptr) << "drawn with the made font";
    // This lookup finds the font registered by the first request and must not call the maker
    // again.
    EXPECT_EQ(TextField::getBitmapFont("lazy"), font.get());
    EXPECT_EQ(made, 1) << "made once, then registered";
    TextField::unregisterBitmapFont("lazy", false);

    // Taken out before it is made, or replaced by a registered font, a maker never runs.
    TextField::registerBitmapFontMaker("gone", [&] { return ++made, font.get(); });
    TextField::unregisterBitmapFont("gone");
    EXPECT_EQ(TextField::getBitmapFont("gone"), nullptr);
    // The comma operator counts the call and then returns the font, so a maker that ran by mistake
    // would raise the count above 1.
    TextField::registerBitmapFontMaker("replaced", [&] { return ++made, font.get(); });
    auto other = makeFont(testFontXml());
    TextField::registerBitmapFont(other.get(), "replaced");
    EXPECT_EQ(TextField::getBitmapFont("replaced"), other.get());
    EXPECT_EQ(made, 1);
    TextField::unregisterBitmapFont("replaced", false);
}

TEST_F(TextFieldTest, RefusesBadAlignmentsAndNativeFiltersOnBitmapFonts) {
    auto field = make<TextField>(100, 20, "a");
    try {
        field->setHAlign("middle");
        FAIL();
    } catch (const platform::ArgumentError& e) {
        EXPECT_STREQ(e.what(), "Invalid horizontal align: middle");
    }
    // "left" is a valid value, but for the horizontal alignment.
    EXPECT_THROW(field->setVAlign("left"), platform::ArgumentError);
    // A refused value leaves the earlier alignment in place.
    EXPECT_EQ(field->hAlign(), "center");

    std::vector<platform::Ref<platform::filters::BitmapFilter>> filters{
        make<platform::filters::GlowFilter>()};
    field->setNativeFilters(filters);
    // Emptying the caller's list shows that the field keeps a list of its own.
    filters.clear();
    EXPECT_EQ(field->nativeFilters().size(), 1u);

    auto mini = make<TextField>(100, 20, "a", "mini");
    try {
        // The list is empty by now: on a bitmap font the setter refuses whatever it is given, even
        // no filters.
        mini->setNativeFilters(filters);
        FAIL();
    } catch (const platform::Error& e) {
        EXPECT_STREQ(e.what(),
                     "The TextField.nativeFilters property cannot be used on Bitmap fonts.");
    }
}

TEST_F(TextFieldTest, AutoSizeFollowsTheMeasuredText) {
    const auto [textWidth, textHeight] = measure("Hello world", 12);
    auto field = make<TextField>(10, 10, "Hello world");
    field->setAutoSize(engine::text::TextFieldAutoSize::BOTH_DIRECTIONS);
    // The field adds 5 to the measured width and 4 to the height, then rounds up: a text 62.3 wide
    // would give 68.
    EXPECT_DOUBLE_EQ(field->width(), std::ceil(textWidth + 5));
    EXPECT_DOUBLE_EQ(field->height(), std::ceil(textHeight + 4));

    auto vertical = make<TextField>(300, 10, "Hello world");
    vertical->setAutoSize(engine::text::TextFieldAutoSize::VERTICAL);
    EXPECT_DOUBLE_EQ(vertical->width(), 300);
    EXPECT_DOUBLE_EQ(vertical->height(), std::ceil(textHeight + 4));

    // The composed path takes the glyphs' extent.
    auto mini = make<TextField>(10, 10, "AAA", "mini", -1);
    mini->setAutoSize(engine::text::TextFieldAutoSize::HORIZONTAL);
    const auto bounds = mini->textBounds();
    EXPECT_DOUBLE_EQ(bounds.x, 0);
    EXPECT_DOUBLE_EQ(mini->width(), bounds.right());
    EXPECT_DOUBLE_EQ(mini->width(), 17);  // two advances of 6 and one glyph of 5
}

TEST_F(TextFieldTest, TextBoundsMakeRoomForGlowOnTheAlignedSide) {
    auto field = make<TextField>(200, 40, "Glow");
    field->setHAlign("left");
    field->setVAlign("top");
    EXPECT_DOUBLE_EQ(field->textBounds().x, 2);
    // With left and top alignment the text moves away from both edges to leave space for the glow:
    // a blur of 6 adds 3.99 to the usual inset of 2, which gives 5.99.
    field->setNativeFilters({make<platform::filters::GlowFilter>(0xFF0000, 1.0, 6.0, 6.0)});
    EXPECT_NEAR(field->textBounds().x, 2 + 3.99, 1e-9);
    EXPECT_NEAR(field->textBounds().y, 2 + 3.99, 1e-9);
}

TEST_F(TextFieldTest, BorderLinesFollowTheBoxAndColour) {
    auto field = make<TextField>(100, 20, "", "Verdana", 12, 0x00FF00);
    field->setBorder(true);
    // The repeated call must not add a second border: a single setBorder(false) at the end has to
    // leave no Sprite behind.
    field->setBorder(true);
    ASSERT_TRUE(field->border());
    field->redraw();
    auto* border = childOf<engine::display::Sprite>(*field);
    ASSERT_NE(border, nullptr);
    ASSERT_EQ(border->numChildren(), 4);
    // The lines are top, right, bottom and left, each one point thick and inside the box: the
    // right one starts at 100 - 1 = 99, the bottom one at 20 - 1 = 19.
    auto line = [&](int i) { return static_cast<engine::display::Quad*>(border->getChildAt(i)); };
    EXPECT_DOUBLE_EQ(line(1)->x(), 99);
    EXPECT_DOUBLE_EQ(line(2)->y(), 19);
    EXPECT_DOUBLE_EQ(line(0)->width(), 100);
    EXPECT_DOUBLE_EQ(line(3)->height(), 20);
    EXPECT_EQ(line(0)->color(), 0x00FF00u);
    field->setColor(0x0000FF);
    field->setWidth(50);
    // The border found earlier is used again after this, so a redraw has to move and recolour the
    // same four lines instead of building new ones.
    field->redraw();
    EXPECT_DOUBLE_EQ(line(1)->x(), 49);
    EXPECT_EQ(line(3)->color(), 0x0000FFu);

    const auto picture = drawn(*field);
    EXPECT_EQ(picture->getPixel(0, 0), 0x0000FFu);
    EXPECT_EQ(picture->getPixel(49, 19), 0x0000FFu);
    // The text is empty, so inside the border the black background shows.
    EXPECT_EQ(picture->getPixel(25, 10), 0u);
    field->setBorder(false);
    EXPECT_EQ(childOf<engine::display::Sprite>(*field), nullptr);
}

TEST_F(TextFieldTest, HitTestUsesTheBox) {
    auto field = make<TextField>(100, 20, "");
    EXPECT_EQ(field->hitTest({90, 15}), field.get());
    // The right edge is outside: a box 100 wide takes x from 0 up to but not including 100.
    EXPECT_EQ(field->hitTest({100, 15}), nullptr);
    field->setVisible(false);
    // The second argument asks for visible objects; without it a hidden field is still hit.
    EXPECT_EQ(field->hitTest({90, 15}, true), nullptr);
    EXPECT_EQ(field->hitTest({90, 15}), field.get());
}

// Chinese and Latin text drawn by the native path shows pixels where the glyphs are. With
// GAME_TEXT_SNAPSHOT set to a file name, the picture is written there as a PNG.
TEST_F(TextFieldTest, DrawsChineseAndLatinText) {
    auto field = make<TextField>(BW, BH / 2, "中文文字 Latin text", "Verdana", 20, 0xFFFFFF);
    field->setHAlign("left");
    auto mini = make<TextField>(BW, BH / 2, "FPS: 60.0 mini font", "mini", 16, 0xFFFF00);
    mini->setHAlign("left");
    mini->setY(BH / 2);
    auto both = make<engine::display::Sprite>();
    both->addChild(field.get());
    both->addChild(mini.get());
    const auto picture = drawn(*both);
    if (const char* path = std::getenv("GAME_TEXT_SNAPSHOT")) writePng(path, *picture);

    // The measured width of the Chinese part and its space tells where the Latin part starts. Four
    // columns on either side of that seam are left out of both counts.
    const double latinStart = measure("中文文字 ", 20).first;
    EXPECT_GT(litPixels(*picture, 0, static_cast<int>(latinStart) - 4), 100);
    EXPECT_GT(litPixels(*picture, static_cast<int>(latinStart) + 4, BW), 100);
    int yellow = 0;
    for (int y = BH / 2; y < BH; ++y) {
        for (int x = 0; x < BW; ++x) yellow += picture->getPixel(x, y) == 0xFFFF00u;
    }
    EXPECT_GT(yellow, 100);
    EXPECT_EQ(picture->getPixel(BW - 1, BH - 1), 0u);
}

TEST_F(TextFieldTest, TextComesBackAfterALostContext) {
    // The fixture has already started an engine, and the setting for lost contexts is made before
    // a new one starts.
    stopEngine();
    engine::core::Engine::setHandleLostContext(true);
    startEngine("baseline");
    auto native = make<TextField>(BW, BH / 2, "Text 文字", "Verdana", 20, 0xFFFFFF);
    auto mini = make<TextField>(BW, BH / 2, "MINI", "mini", 16, 0xFFFFFF);
    mini->setY(BH / 2);
    auto both = make<engine::display::Sprite>();
    both->addChild(native.get());
    both->addChild(mini.get());
    const auto before = drawn(*both);

    gpuStage->simulateContextLoss();
    // Runs what the loss has posted to the loop. The new context is fetched only after that,
    // because the pointer taken before the loss belongs to the old one.
    loop().runPosted();
    context = gpuStage->gpuContext();
    ASSERT_TRUE(engineObject->contextValid());
    // The back buffer's size was set on the lost context and has to be set again before drawing.
    context->configureBackBuffer(BW, BH, 0, false);
    const auto after = drawn(*both);
    // Two black pictures would also be equal, so this makes sure that there is text to compare.
    EXPECT_GT(litPixels(*after, 0, BW), 200);
    EXPECT_EQ(after->getVector(after->rect()), before->getVector(before->rect()));
}

}  // namespace
}  // namespace engine_test
