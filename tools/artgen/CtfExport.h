#pragma once

#include <string>

#include "Canvas.h"
#include "platform/gpu/textures/CtfFile.h"

namespace tools::artgen {

// Writes a picture (an atlas sheet or a font page) as the compressed texture file the game
// uploads, through the project's CTF encoder: one level, since the game draws atlases and fonts
// at their own size and smaller levels would never be sampled, block-compressed (BC1 where every
// pixel is opaque, else BC3: an eighth or a quarter of the memory of BGRA).
class CtfExport {
public:
    // Throws std::invalid_argument for sides that are not powers of two.
    static void write(const Canvas& canvas, const std::string& path);
    // The encoding chosen for a picture.
    static platform::gpu::textures::CtfFile::Encoding encoding(const Canvas& canvas);
};

}  // namespace tools::artgen
