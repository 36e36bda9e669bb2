#pragma once

#include <set>
#include <string>
#include <vector>

namespace engine::display {
class DisplayObject;
}

namespace game_test {

// What a player would find wrong on a shown screen, read from the display tree (no frame needs
// to be drawn). It walks the visible part of `screen` and reports, one line each:
// - a touch target (a button, or an object with a "touch" listener, of some area) whose centre,
//   hit-tested on the whole stage, lands on something that is not the target or inside it
//   (covered), or whose bounds leave the stage;
// - a text field whose text is cut (a bitmap-font text that placed fewer glyphs than it has,
//   or a native text larger than its box) or that lost glyphs its font lacks;
// - a text that is a raw key of the texts table, holds a "{n}" placeholder or reads
//   "undefined" / "null" (with `rawTexts`).
// Parts of the tree outside a clipping ancestor (a scrolled list, a strip of pages) are not
// seen by the player and are left out; a touch target counts by its part inside its clips.
struct LayoutCheck {
    bool rawTexts = true;
    // The texts table's keys; empty: those of the loaded configuration's texts table, if any.
    std::set<std::string> keys;

    std::vector<std::string> run(engine::display::DisplayObject* screen) const;
};

// Fails the current test with every report of `LayoutCheck` on the screen, naming where.
void expectLayoutOk(engine::display::DisplayObject* screen, const std::string& where,
                    const LayoutCheck& check = {});

}  // namespace game_test
