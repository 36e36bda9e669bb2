/*
 * Four bitmap fonts are built from embedded files, and the tests follow them from first use
 * through registration to drawing. Making a font and registering it are separate steps: a font can
 * exist unregistered, and a registered word-art font is made only when something asks for it. The
 * word-art texture can also be released and uploaded again while the font object stays the same.
 * Each test starts from a reset game with fresh files in the folder, because the manager keeps the
 * fonts it has made.
 */
#include "game/managers/FontManager.h"

#include <gtest/gtest.h>

#include "CtfEncoder.h"
#include "engine/core/RunningEngineFixture.h"
#include "engine/display/Image.h"
#include "engine/display/QuadBatch.h"
#include "engine/text/BitmapFont.h"
#include "engine/text/TextField.h"
#include "engine/textures/ConcreteTexture.h"
#include "engine/textures/Texture.h"
#include "game/Global.h"
#include "game/RunState.h"
#include "game/managers/MediaFolder.h"
#include "platform/gpu/textures/TextureBase.h"

using engine::text::TextField;
using game::managers::FontManager;
using platform::make;

namespace {

// The four fonts as the build embeds them: a compressed texture and a font description each
// (one glyph, "A"), a picture beside them that nobody reads.
class FontManagerTest : public engine_test::RunningEngineFixture {
protected:
    // The engine comes first because the fonts need textures, then the files, and last the reset,
    // so that the manager starts without fonts from an earlier test.
    void SetUp() override {
        RunningEngineFixture::SetUp();
        createEngine(100, 100);
        // The picture is 16 by 16 pixels with four bytes each, 1024 bytes in all, matching the
        // scaleW and scaleH given in the description.
        tools::ctf::Picture picture{16, 16, std::vector<uint8_t>(16 * 16 * 4, 0xFF)};
        const auto ctf = tools::ctf::CtfEncoder::encode(picture, {});
        for (const char* font : {"bb_font", "num_font", "btn_font", "base_font"}) {
            folder.embed(std::string(font) + ".ctf", std::string(ctf.begin(), ctf.end()));
            folder.embed(std::string(font) + ".fnt", description(font));
        }
        game::resetGame();
    }
    // This undoes SetUp in reverse: the game state goes while the engine is still running.
    void TearDown() override {
        game::resetGame();
        RunningEngineFixture::TearDown();
    }
    // The face becomes the name the font reports, which lets a test tell the four fonts apart
    // although they share one picture. The only glyph is character 65, the letter "A".
    static std::string description(const std::string& face) {
        return "<font><info face=\"" + face +
               "\" size=\"12\"/><common lineHeight=\"14\" base=\"11\" scaleW=\"16\" "
               "scaleH=\"16\" pages=\"1\"/><pages><page id=\"0\" file=\"f.png\"/></pages>"
               "<chars count=\"1\"><char id=\"65\" x=\"0\" y=\"0\" width=\"8\" height=\"10\" "
               "xoffset=\"0\" yoffset=\"0\" xadvance=\"9\" page=\"0\"/></chars></font>";
    }
    // Gives the first direct child of type T, or null. The tests use it to see how a text was
    // drawn: a QuadBatch for bitmap glyphs, an Image for a native font.
    template <class T>
    static T* childOf(TextField& field) {
        for (int i = 0; i < field.numChildren(); ++i) {
            if (auto* child = dynamic_cast<T*>(field.getChildAt(i))) return child;
        }
        return nullptr;
    }

    // Tests may embed a file again under the same name to replace it before a font is made.
    game_test::MediaFolder folder;
};

TEST_F(FontManagerTest, TwoRegistrationsRegisterEachFontOnceAndKeepTheSameObjects) {
    FontManager* manager = FontManager::gi();
    EXPECT_EQ(FontManager::gi(), manager);
    // Asking for the font makes it. The pointer is kept to check that registration later takes
    // this same object.
    engine::text::BitmapFont* button = manager->buttonFont();
    EXPECT_EQ(button->name(), "btn_font");
    EXPECT_FALSE(manager->btnFontsLoaded()) << "making a font does not register it";

    manager->registbb_Font();
    // The flags and fonts are read once, after registration, and the rows keep those values for
    // the checks below, where row 1 is the number font.
    const struct {
        std::string name;
        engine::text::BitmapFont* font;
        bool loaded;
    } fonts[] = {{game::Global::WORDART, manager->bbFont(), manager->bbFontsLoaded()},
                 {game::Global::NUMBER, manager->numFont(), manager->numFontsLoaded()},
                 {game::Global::BUTTON, manager->buttonFont(), manager->btnFontsLoaded()},
                 {game::Global::BASEFONT, manager->commFont(), manager->commFontsLoaded()}};
    for (const auto& f : fonts) {
        EXPECT_TRUE(f.loaded) << f.name;
        EXPECT_EQ(TextField::getBitmapFont(f.name), f.font) << f.name;
    }
    EXPECT_EQ(manager->buttonFont(), button) << "the font made before registration is kept";
    EXPECT_NE(manager->bbFont(), manager->numFont());

    // A second call registers nothing: a font taken out of the registry stays out.
    TextField::unregisterBitmapFont(game::Global::NUMBER, false);
    // The flags are already set, so this call must not put the number font back into the registry.
    manager->registbb_Font();
    EXPECT_EQ(TextField::getBitmapFont(game::Global::NUMBER), nullptr);
    for (const auto& f : fonts)
        EXPECT_EQ(TextField::getBitmapFont(f.name) != nullptr, f.name != game::Global::NUMBER);
    // Only the registry entry went; the manager still hands out the font it made before.
    EXPECT_EQ(manager->numFont(), fonts[1].font);
}

TEST_F(FontManagerTest, ButtonTextDrawsWithTheButtonFontAndCharcoalWithANativeFont) {
    FontManager::gi()->registbb_Font();
    // Two letters give two glyph quads in one batch.
    auto button = make<TextField>(60, 20, "AA", game::Global::BUTTON);
    button->redraw();
    auto* glyphs = childOf<engine::display::QuadBatch>(*button);
    ASSERT_NE(glyphs, nullptr);
    EXPECT_EQ(glyphs->numQuads(), 2);
    EXPECT_EQ(childOf<engine::display::Image>(*button), nullptr);

    // NUMFONT is not one of the registered bitmap fonts, so the text is drawn as a picture.
    auto native = make<TextField>(60, 20, "12", game::Global::NUMFONT);
    native->redraw();
    EXPECT_EQ(childOf<engine::display::QuadBatch>(*native), nullptr);
    EXPECT_NE(childOf<engine::display::Image>(*native), nullptr);
}

TEST_F(FontManagerTest, TheWordArtFontIsMadeWhenATextFirstAsksForIt) {
    // A broken texture shows when the font is made: registering does not make it.
    folder.embed("bb_font.ctf", "not a compressed texture");
    EXPECT_NO_THROW(FontManager::gi()->registbb_Font());
    // The lookup is what makes the font, so the unreadable texture raises its error here.
    EXPECT_THROW(TextField::getBitmapFont(game::Global::WORDART), platform::Error);

    // The reset drops the registration made with the broken file; then a good file takes its place
    // and the same steps must succeed.
    game::resetGame();
    tools::ctf::Picture picture{16, 16, std::vector<uint8_t>(16 * 16 * 4, 0xFF)};
    const auto ctf = tools::ctf::CtfEncoder::encode(picture, {});
    folder.embed("bb_font.ctf", std::string(ctf.begin(), ctf.end()));
    FontManager::gi()->registbb_Font();
    auto title = make<TextField>(60, 20, "AA", game::Global::WORDART);
    title->redraw();
    auto* glyphs = childOf<engine::display::QuadBatch>(*title);
    ASSERT_NE(glyphs, nullptr);
    EXPECT_EQ(glyphs->numQuads(), 2);
    EXPECT_EQ(TextField::getBitmapFont(game::Global::WORDART), FontManager::gi()->bbFont());
}

TEST_F(FontManagerTest, WordArtReleasedComesBackIntoTheSameTextureWhenAskedFor) {
    FontManager* manager = FontManager::gi();
    manager->registbb_Font();
    manager->releaseWordArt();  // not made yet: nothing to let go
    EXPECT_FALSE(manager->wordArtReleased());
    auto title = make<TextField>(60, 20, "AA", game::Global::WORDART);
    title->redraw();
    // The root texture is remembered to show at the end that the upload went into this object and
    // not into a new one.
    auto* texture = manager->bbFont()->texture()->root();
    // The size is read anew on each call, as releasing and restoring change what lies behind the
    // root texture.
    auto storage = [&] { return texture->base()->storageBytes(); };
    const size_t made = storage();
    // Without a size above 0 the later comparisons would prove nothing.
    ASSERT_GT(made, 0u);

    manager->releaseWordArt();
    EXPECT_TRUE(manager->wordArtReleased());
    EXPECT_EQ(storage(), 0u);
    // The result tells whether there was something to bring back, so a second call gives false.
    EXPECT_TRUE(manager->restoreWordArt());
    EXPECT_EQ(storage(), made);
    EXPECT_FALSE(manager->restoreWordArt());

    // Released again, a text that asks for the font brings it back, into the same font.
    manager->releaseWordArt();
    auto again = make<TextField>(60, 20, "AA", game::Global::WORDART);
    // Redrawing looks up the font, and that lookup restores the texture without a call to
    // restoreWordArt.
    again->redraw();
    EXPECT_FALSE(manager->wordArtReleased());
    EXPECT_EQ(storage(), made);
    EXPECT_EQ(manager->bbFont()->texture()->root(), texture);
    EXPECT_EQ(TextField::getBitmapFont(game::Global::WORDART), manager->bbFont());
}

TEST_F(FontManagerTest, PreparingWordArtMakesItOnceRegisteredAndUploadsItAgainAfterARelease) {
    FontManager* manager = FontManager::gi();
    // Not registered yet, no text can ask for it.
    EXPECT_FALSE(manager->wordArtPending());
    EXPECT_FALSE(manager->prepareWordArt());
    manager->registbb_Font();
    // Registration alone makes the work pending; the font itself does not exist yet.
    EXPECT_TRUE(manager->wordArtPending());
    // The result is true when work was done. The repeated call below finds nothing pending and
    // gives false.
    EXPECT_TRUE(manager->prepareWordArt());
    EXPECT_FALSE(manager->wordArtPending());
    EXPECT_FALSE(manager->prepareWordArt());
    engine::text::BitmapFont* font = manager->bbFont();
    const size_t made = font->texture()->root()->base()->storageBytes();
    ASSERT_GT(made, 0u);

    manager->releaseWordArt();
    EXPECT_TRUE(manager->wordArtPending());
    // After a release the same call uploads the texture again, and the font pointer and storage
    // size must match those from before.
    EXPECT_TRUE(manager->prepareWordArt());
    EXPECT_FALSE(manager->wordArtPending());
    EXPECT_EQ(manager->bbFont(), font);
    EXPECT_EQ(font->texture()->root()->base()->storageBytes(), made);
    EXPECT_EQ(TextField::getBitmapFont(game::Global::WORDART), font);
}

TEST_F(FontManagerTest, AFontWithoutItsFilesOrWithABrokenTextureRaisesAnError) {
    folder.embed("num_font.ctf", "not a compressed texture");
    EXPECT_THROW(FontManager::gi()->numFont(), platform::Error);
    // SetUp embedded the files of the base font, yet with this empty folder in place they are not
    // found. The font was not made before, so asking for it must read them now.
    game_test::MediaFolder empty;
    EXPECT_THROW(FontManager::gi()->commFont(), platform::Error);
}

}  // namespace
