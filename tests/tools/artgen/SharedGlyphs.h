#pragma once

#include "artgen/GlyphRenderer.h"

namespace artgen_test {

// One glyph renderer for the tests of a program: loading the fonts is the costly part.
inline tools::artgen::GlyphRenderer& glyphs() {
    static tools::artgen::GlyphRenderer g;
    return g;
}

}  // namespace artgen_test
