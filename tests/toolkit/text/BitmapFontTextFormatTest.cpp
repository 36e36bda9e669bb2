/*
 * Checks how a text format gets its bitmap font, either from a font object or from a name looked
 * up among the registered ones, and which defaults fill the rest. Registration is global to
 * TextField, so a name added here has to be removed here as well.
 */
#include "toolkit/text/BitmapFontTextFormat.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/Error.h"
#include "toolkit/text/TextRendererFixture.h"

namespace toolkit_test {
namespace {

using toolkit::text::BitmapFontTextFormat;

class BitmapFontTextFormatTest : public TextRendererFixture {};

TEST_F(BitmapFontTextFormatTest, FindsTheFontByNameWithoutRegardToCase) {
    engine::text::TextField::registerBitmapFont(font.get(), "BASEFONT");
    for (const char* name : {"BASEFONT", "basefont", "BaseFont"}) {
        BitmapFontTextFormat format(name, 30, 0xFF0000, "center");
        EXPECT_EQ(format.font.get(), font.get()) << name;
        EXPECT_DOUBLE_EQ(format.size, 30);
        EXPECT_EQ(format.color, 0xFF0000u);
        EXPECT_EQ(format.align, "center");
        EXPECT_EQ(format.letterSpacing, 0);
        EXPECT_TRUE(format.isKerningEnabled);
    }
    // The fixture's teardown removes just "TestFont", so this extra name must go here. The format
    // built next is handed the font object and needs no registration.
    engine::text::TextField::unregisterBitmapFont("BASEFONT", false);

    BitmapFontTextFormat byFont(font.get());
    // NaN stands for a size that was not given.
    EXPECT_TRUE(std::isnan(byFont.size));
    EXPECT_EQ(byFont.color, 0xFFFFFFu);
    EXPECT_EQ(byFont.align, "left");
    // The name comes from the face attribute of the font's XML, not from the name it was
    // registered under.
    EXPECT_EQ(byFont.fontName(), "Test");
    byFont.font = nullptr;
    EXPECT_EQ(byFont.fontName(), std::nullopt);
}

TEST_F(BitmapFontTextFormatTest, RefusesAnythingButAFontOrARegisteredName) {
    // The last value is a real object of the wrong type, which must be refused just like a number
    // or null.
    const platform::Value refused[] = {platform::Value("NoSuchFont"), platform::Value(nullptr),
                                       platform::Value(12), platform::Value(),
                                       platform::Value(font->texture())};
    for (const platform::Value& value : refused) {
        try {
            BitmapFontTextFormat format(value);
            ADD_FAILURE() << "accepted";
        } catch (const platform::ArgumentError& error) {
            EXPECT_EQ(error.message(),
                      "BitmapFontTextFormat font must be a BitmapFont instance or a String "
                      "representing the name of a registered bitmap font.");
        }
    }
}

}  // namespace
}  // namespace toolkit_test
