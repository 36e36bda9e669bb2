#pragma once

#include <string>

#include "game/RunState.h"
#include "platform/Object.h"

namespace engine::text {
class BitmapFont;
}

namespace game::managers {

// The game's four bitmap fonts, each made from its embedded compressed texture and font
// description on first use, and registered with the engine's text field under the names every
// text of the game uses ("WordArt", "NUMBER", "BUTTON", "BASEFONT"); "WordArt" is made when a
// text first asks for it. A text given any other
// name, such as "CharcoalCY", is drawn with the native font of that name.
class FontManager : public platform::Object {
public:
    PLATFORM_CLASS_NAME("game.managers::FontManager")

    // The one manager, made on the first call.
    static FontManager* gi();
    // Put back by `resetGame()`: forgets the manager (its fonts stay registered with the text field
    // they went to).
    static const RunState::Entry runState;

    // The embedded assets of each font: description, picture (not used) and texture.
    const std::string bbFontXml = "bb_font_fnt";
    const std::string bbFontTexture = "bb_font_png";
    const std::string bbFontCTF = "bb_font_ctf";
    const std::string numFontXml = "num_font_fnt";
    const std::string numFontTexture = "num_font_png";
    const std::string numFontCTF = "num_font_ctf";
    const std::string btnFontXml = "btn_font_fnt";
    const std::string btnFontTexture = "btn_font_png";
    const std::string btnFontCTF = "btn_font_ctf";
    const std::string commFontXml = "base_font_fnt";
    const std::string commFontTexture = "base_font_png";
    const std::string commFontCTF = "base_font_ctf";

    // The fonts, made on first access and kept. A texture that is not a valid compressed
    // texture file, or a missing asset, raises the engine's error.
    engine::text::BitmapFont* bbFont();
    engine::text::BitmapFont* numFont();
    engine::text::BitmapFont* buttonFont();
    engine::text::BitmapFont* commFont();

    // Registers every font not registered yet; a repeated call registers nothing.
    void registbb_Font();

    // "WordArt" is drawn by one activity only: its texture's storage goes when the activity hub
    // is left and is uploaded again, into the same texture, when the hub opens or a text asks
    // for the font. Its glyphs stay valid throughout. `restoreWordArt` is false when there was
    // nothing to upload (never made, or not released).
    void releaseWordArt();
    bool restoreWordArt();
    bool wordArtReleased() const { return _bbFontReleased; }
    // Once the fonts are registered, makes "WordArt" if it is not made yet or uploads it again
    // if released: the hub does this in a frame of its own before it builds its pages, which
    // would otherwise make the font (about 6 ms) in their build. False when there was nothing
    // to do. `wordArtPending` tells whether there is.
    bool prepareWordArt();
    bool wordArtPending() const { return _bbFontsLoaded && (!_bbFont || _bbFontReleased); }

    bool bbFontsLoaded() const { return _bbFontsLoaded; }
    bool numFontsLoaded() const { return _numFontsLoaded; }
    bool btnFontsLoaded() const { return _btnFontsLoaded; }
    bool commFontsLoaded() const { return _commFontsLoaded; }

private:
    // compressBlocks: the texture stays block-compressed where the driver takes the blocks.
    static platform::Ref<engine::text::BitmapFont> makeFont(const std::string& ctf,
                                                            const std::string& xml,
                                                            bool compressBlocks = false);

    platform::Ref<engine::text::BitmapFont> _btnFont;
    platform::Ref<engine::text::BitmapFont> _bbFont;
    platform::Ref<engine::text::BitmapFont> _numFont;
    platform::Ref<engine::text::BitmapFont> _baseFont;
    bool _bbFontsLoaded = false;
    bool _bbFontReleased = false;
    bool _numFontsLoaded = false;
    bool _btnFontsLoaded = false;
    bool _commFontsLoaded = false;
};

}  // namespace game::managers
