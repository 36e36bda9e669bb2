#pragma once

#include <set>
#include <string>
#include <vector>

namespace engine::display {
class DisplayObject;
}

namespace game::tools {

// What a player would find wrong on a shown screen, read from the display tree (no frame needs
// to be drawn). It walks the visible part of `screen` in drawing order and reports, one line
// each:
// - a touch target (a button, or an object with a "touch" listener, of some area) whose centre,
//   hit-tested on the whole stage, lands on something that is not the target or inside it
//   (covered), or whose bounds leave the stage;
// - a text field whose text is cut (a bitmap-font text that placed fewer glyphs than it has,
//   or a native text larger than its box) or that lost glyphs its font lacks;
// - a text under a picture drawn after it beside it (an icon on a value plate);
// - a text that is a raw key of the texts table, holds a "{n}" placeholder or reads
//   "undefined" / "null" (with `rawTexts`).
// With `strict`, it also looks at the screen as it is drawn, across containers, with the bounds
// after every transform; within one screen (a scene, a popup, the page's frame: the children of
// the game's layers each count as one):
// - a text whose glyph boxes overlap those of another text;
// - a text whose characters lie under a later-drawn picture or quad that is mostly opaque
//   there: at least 40% of the ink of one of its characters sits where the picture's own
//   texels, times its vertex and parents' alpha, are at least half opaque;
// - a touch target cut by a clip along an axis the clip does not scroll (a list's row cut at
//   its view port's end can be scrolled into view; a control cut across the list cannot);
// - a text drawn smaller than `readableSize` (its font's size on the stage, after every scale);
// - a button with a blank face: no text, no picture or text of its own on its face (as its
//   children or drawn over it), and a plain skin (no sharp-edged mark inside its border);
// - a blank plate: a panel (a picture 1.5 to 3.25 times as wide as high, at least 24 units
//   high, larger than an icon (3000 square units), narrower than the stage and at most an
//   eighth of its area, opaque at its centre and near its corners) with no text on its inner
//   part, no picture drawn over it there and a plain skin as above (an empty panel, a plate whose
//   lines are all empty).
// Parts of the tree outside a clipping ancestor (a scrolled list, a strip of pages) are not
// seen by the player and are left out; a touch target counts by its part inside its clips.
// The reports below each have a field of their own, off by default (see docs/design.md, "Layout
// check", for what each sees and what it does not); all but `droppedPlaceholders` need `strict`.
struct LayoutCheck {
    bool rawTexts = true;
    // The texts table's keys; empty: those of the loaded configuration's texts table, if any.
    std::set<std::string> keys;
    // The reports that look at the screen as drawn (see above); off, only the reports before them.
    bool strict = true;
    // Stage units (the 640 x 960 design area) of a text's font size below which it is too small.
    double readableSize = 12;

    // A text that does not stand out from what lies behind it in the drawn frame: the stage is
    // drawn and read back with and without its texts (game::tools::LayoutCheckFrame), and each
    // text's glyphs are compared with the pixels behind them. Below `largeSize` a text needs
    // `leastContrast`, from it `leastLargeContrast`. Needs a context that draws.
    bool contrast = false;
    double leastContrast = 4.5;
    double leastLargeContrast = 3;
    double largeSize = 24;
    // A text drawn at less than `leastOpacity` (its own alpha times its parents').
    bool opacity = false;
    double leastOpacity = 0.5;
    // A text whose ink runs past its background (the picture drawn before it, in the nearest
    // ancestor that has one, that lies behind the text's middle and is about as large as the
    // text or larger: a popup's or panel's skin, a button's face) or past the stage.
    bool outside = false;
    // A text shown as the texts table's sentence with a placeholder dropped unfilled
    // (game::tools::Lang::filledShort).
    bool droppedPlaceholders = false;
    // A text with a line or a mark through its glyphs, drawn before it and showing there: a
    // picture thinner than a glyph, or a straight line in a picture's art (a tab's underline in
    // its skin, a plate's frame through a number too tall for it).
    bool crossed = false;

    // Every report on (the check's own tests, and the list of what today's screens fail).
    LayoutCheck& everyReport();

    std::vector<std::string> run(engine::display::DisplayObject* screen) const;

    // How the reports name an object: the classes (and names) of its parents and itself.
    static std::string describe(const engine::display::DisplayObject* object);
};

}  // namespace game::tools
