#pragma once

#include <string>
#include <utility>
#include <vector>

#include "Canvas.h"

namespace tools::artgen {

// Lays named pictures out on one sheet and writes the sheet as `<dir>/<base>.png` and its
// atlas description as `<dir>/<base>.xml` (root "TextureAtlas" with imagePath "<base>.png"
// and one "SubTexture" per picture, in the order given).
class AtlasBuilder {
public:
    using Pictures = std::vector<std::pair<std::string, Canvas>>;

    struct Sheet {
        Canvas canvas;
        std::string xml;
    };

    static Sheet compose(const Pictures& pictures, const std::string& base);
    // Returns the sheet written.
    static Canvas write(const Pictures& pictures, const std::string& dir, const std::string& base);
};

}  // namespace tools::artgen
