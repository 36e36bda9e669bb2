#pragma once

#include <cstdint>
#include <string>

#include "Canvas.h"
#include "GlyphRenderer.h"
#include "json/Json.h"

namespace tools::artgen {

// The pictures drawn from a row of the configuration, so that a player tells one from another:
//   face       a card's portrait on a clear ground (the frame behind it shows through): a figure
//              in its camp's colours (robe, trim, headgear and weapon varied by the card), a halo
//              behind it, the name's first character large on a seal of the rarity's colour at
//              the top right of the middle (clear of the right fifth, where the line-up window
//              hangs the rarity banner), the rarity's letter at the top left and one pip per
//              grade below the seal;
//   head       the same figure's bust on the camp's ground, the seal, and a rim of the rarity's
//              colour;
//   skill      the kind's mark (one blade for a single target, a burst for a group, a raised
//              shield for a strengthening) on the element's colour, the seal and the rarity rim;
//   equipment  the kind's mark (a sword, a breastplate, a ring) on the material's colour, the
//              seal and the rarity rim;
//   item       a mark of the item's kind (chest, key, coin, scroll, bottle, gem, gift) and the
//              seal;
//   leader     a camp leader's whole figure on a clear ground (the camp screen's light shows
//              behind it), standing on its shadow, the seal small at the top right.
// The same row gives the same picture on every build.
class Portraits {
public:
    using Json = nlohmann::ordered_json;

    // Draws the look ("face", "head", "skill", "equipment", "item", "leader") at that size.
    static Canvas draw(const std::string& look, const Json& row, int width, int height,
                       GlyphRenderer& glyphs);

    static Canvas cardFace(const Json& row, int width, int height, GlyphRenderer& glyphs);
    static Canvas cardHead(const Json& row, int width, int height, GlyphRenderer& glyphs);
    static Canvas skillIcon(const Json& row, int width, int height, GlyphRenderer& glyphs);
    static Canvas equipmentIcon(const Json& row, int width, int height, GlyphRenderer& glyphs);
    static Canvas itemIcon(const Json& row, int width, int height, GlyphRenderer& glyphs);
    // A leader's figure drawn from its card's row (a row without a name draws no seal).
    static Canvas leader(const Json& row, int width, int height, GlyphRenderer& glyphs);

    // The colours the art gives camps (1 red, 2 blue, as the camp screen shows them) and
    // rarities ("A" gold, "B" purple, "C" blue, "D" green; codes 4 to 1 alike).
    static Rgba campColour(int camp);
    static Rgba rarityColour(const std::string& rarity);
    // The rarity letter of a row's "rarity" (a letter, or a code 1 D to 4 A); "D" otherwise.
    static std::string rarityOf(const Json& row);
};

}  // namespace tools::artgen
