#pragma once

#include <cstdint>

// The colours of words that the generated art could not serve in their first colour: a sheet
// carries its words at 4.5:1 (3:1 from 24 units), and where one sheet holds both dark and light
// words, the fewer take the nearest of these (docs/design.md, "Readable art").
namespace game::ui::WordColours {

// On the light sheets (the popups, their lists, the level box): the popups' own brown for
// words, a burnt orange for what was picked out in yellow.
inline constexpr uint32_t PAPER_WORDS = 0x492100;
inline constexpr uint32_t PAPER_HIGHLIGHT = 0x7A2E00;
// On the dark sheets (scenes, frames, plates, rows): the screens' own cream for words, and light
// tones of the red of warnings and losses and of the green of gains.
inline constexpr uint32_t DARK_WORDS = 0xECCB96;
inline constexpr uint32_t DARK_WARNING = 0xFF9A90;
inline constexpr uint32_t DARK_GAIN = 0x7CE07C;
// A partner line not yet met, dimmed beside the white of one met.
inline constexpr uint32_t DARK_UNMET = 0xC8C8C8;

}  // namespace game::ui::WordColours
