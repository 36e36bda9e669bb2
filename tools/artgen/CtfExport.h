#pragma once

#include <string>

#include "Canvas.h"

namespace tools::artgen {

// Writes a picture as the compressed texture file the game uploads: uncompressed BGRA with
// every mip level (the game asks for mip maps), through the project's CTF encoder.
class CtfExport {
public:
    // Throws std::invalid_argument for sides that are not powers of two.
    static void write(const Canvas& canvas, const std::string& path);
};

}  // namespace tools::artgen
