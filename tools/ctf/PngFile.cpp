/*
 * Wraps libpng's simplified API, whose png_image structure carries the state and the error text of
 * a read or a write. Both directions ask for BGRA, so libpng does the conversion.
 */
#include "PngFile.h"

#include <png.h>

#include <stdexcept>

namespace tools::ctf {

Picture PngFile::read(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        throw std::runtime_error(path + ": " + image.message);
    }
    // Must be set before PNG_IMAGE_SIZE, which works out the buffer's size from it.
    image.format = PNG_FORMAT_BGRA;
    Picture picture;
    picture.width = int32_t(image.width);
    picture.height = int32_t(image.height);
    picture.bgra.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, picture.bgra.data(), 0, nullptr)) {
        // Frees libpng's internal state; the message lives in image itself and can still be read.
        png_image_free(&image);
        throw std::runtime_error(path + ": " + image.message);
    }
    return picture;
}

void PngFile::write(const std::string& path, const Picture& picture) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(picture.width);
    image.height = png_uint_32(picture.height);
    image.format = PNG_FORMAT_BGRA;
    if (!png_image_write_to_file(&image, path.c_str(), 0, picture.bgra.data(), 0, nullptr)) {
        throw std::runtime_error(path + ": " + image.message);
    }
}

}  // namespace tools::ctf
