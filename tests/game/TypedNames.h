#pragma once

#include <string>

#include "engine/text/BitmapFont.h"
#include "engine/text/TextField.h"

namespace game_test {

// Names as players type them, of characters that the game's own texts do not hold: the bitmap
// fonts, made from those texts, lack them (`bitmapFontLacks` tells a test that they still do).
inline const std::string kTypedName = "刘洋";
inline const std::string kOtherTypedName = "李娜";

// Whether the bitmap font registered under `font` lacks a character of `text`.
inline bool bitmapFontLacks(const std::string& font, const std::string& text) {
    const auto* bitmapFont = engine::text::TextField::getBitmapFont(font);
    return bitmapFont && !bitmapFont->hasChars(text);
}

}  // namespace game_test
