#pragma once

#include <string>

#include "Picture.h"

namespace tools::ctf {

// Reads and writes PNG files as straight-alpha BGRA pictures; failures throw
// std::runtime_error with the library's message.
class PngFile {
public:
    PngFile() = delete;

    static Picture read(const std::string& path);
    static void write(const std::string& path, const Picture& picture);
};

}  // namespace tools::ctf
