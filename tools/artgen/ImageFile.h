#pragma once

#include <string>

#include "Canvas.h"

namespace tools::artgen {

// Reading and writing pictures. Errors throw std::runtime_error naming the file.
class ImageFile {
public:
    static void writePng(const Canvas& canvas, const std::string& path);
    static Canvas readPng(const std::string& path);
    // JPEG has no alpha: transparent pixels come out over black.
    static void writeJpeg(const Canvas& canvas, const std::string& path, int quality = 85);
};

}  // namespace tools::artgen
