/*
 * Turns a canvas into a compressed texture file: the pixels are reordered for the encoder, the
 * alpha channel decides the block format, and the encoder's bytes are saved as they come.
 */
#include "CtfExport.h"

#include <fstream>
#include <stdexcept>

#include "CtfEncoder.h"

namespace tools::artgen {

platform::gpu::textures::CtfFile::Encoding CtfExport::encoding(const Canvas& canvas) {
    using Encoding = platform::gpu::textures::CtfFile::Encoding;
    const std::vector<uint8_t>& rgba = canvas.pixels();
    // Alpha is the fourth byte of a pixel, hence the start at 3; one value below 255 settles it,
    // and an empty canvas counts as opaque.
    for (size_t i = 3; i < rgba.size(); i += 4) {
        if (rgba[i] != 0xFF) return Encoding::Bc3;
    }
    return Encoding::Bc1;
}

void CtfExport::write(const Canvas& canvas, const std::string& path) {
    tools::ctf::Picture picture;
    picture.width = canvas.width();
    picture.height = canvas.height();
    picture.bgra.resize(canvas.pixels().size());
    const std::vector<uint8_t>& rgba = canvas.pixels();
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
        // Red and blue trade places: 10, 20, 30, 255 becomes 30, 20, 10, 255.
        picture.bgra[i] = rgba[i + 2];
        picture.bgra[i + 1] = rgba[i + 1];
        picture.bgra[i + 2] = rgba[i];
        picture.bgra[i + 3] = rgba[i + 3];
    }
    tools::ctf::CtfEncoder::Options options;
    options.encoding = encoding(canvas);
    options.mipMaps = false;
    std::vector<uint8_t> bytes = tools::ctf::CtfEncoder::encode(picture, options);
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!f) throw std::runtime_error("cannot write " + path);
}

}  // namespace tools::artgen
