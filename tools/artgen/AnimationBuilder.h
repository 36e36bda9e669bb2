#pragma once

#include <string>

#include "json/Json.h"

#include "AtlasBuilder.h"
#include "GlyphRenderer.h"
#include "Manifest.h"

namespace tools::artgen {

// Makes one animation asset: a description with one image symbol per picture and one looping
// movie clip per clip name, and the pictures themselves. Each clip shows six frames of a
// turning, pulsing shape; its labels divide the frames evenly.
class AnimationBuilder {
public:
    static constexpr int kFrames = 6;

    struct Result {
        nlohmann::ordered_json description;
        AtlasBuilder::Pictures pictures;
    };

    // Picture names are the clip name without "mc_", then "_f" and the frame number.
    static Result build(const Manifest::Animation& animation, GlyphRenderer& glyphs);
    // Writes `<dir>/<name>.anim` (packed) and the atlas `<dir>/<name>_tex.png/.xml`.
    static void write(const Manifest::Animation& animation, GlyphRenderer& glyphs,
                      const std::string& dir);
};

}  // namespace tools::artgen
