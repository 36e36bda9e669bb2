/*
 * Moves pictures between Canvas objects and files: PNG both ways through libpng with alpha kept,
 * JPEG for writing only through libjpeg with alpha flattened. Both writers hand the rows over from
 * top to bottom and keep the C file handle in an owner that closes it on return or on an
 * exception.
 */
#include "ImageFile.h"

#include <jpeglib.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <vector>

namespace tools::artgen {

namespace {
// Lets unique_ptr close the file. It is called only for a non-null handle, so a failed fopen needs
// no care here.
struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<FILE, FileCloser>;

File open(const std::string& path, const char* mode) {
    File f(std::fopen(path.c_str(), mode));
    if (!f) throw std::runtime_error("cannot open " + path);
    return f;
}
}  // namespace

void ImageFile::writePng(const Canvas& canvas, const std::string& path) {
    File f = open(path, "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // One check covers both allocations, since info stays null when png is null.
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        throw std::runtime_error("cannot write " + path);
    }
    // With no error handlers given, libpng reports an error by jumping back here. The setjmp
    // therefore has to come before the first call that writes.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("cannot write " + path);
    }
    png_init_io(png, f.get());
    // The build reads these back at once: speed over size.
    png_set_compression_level(png, 1);
    png_set_IHDR(png, info, png_uint_32(canvas.width()), png_uint_32(canvas.height()), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // The canvas holds its pixels as packed RGBA, four bytes each, which matches the 8-bit RGBA
    // header above.
    const uint8_t* row = canvas.pixels().data();
    for (int y = 0; y < canvas.height(); ++y, row += size_t(canvas.width()) * 4)
        png_write_row(png, const_cast<png_bytep>(row));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
}

Canvas ImageFile::readPng(const std::string& path) {
    png_image image{};
    // The simplified libpng interface requires the version to be set before the first call.
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        throw std::runtime_error("cannot read " + path + ": " + image.message);
    // Asks libpng to convert whatever the file holds to 8-bit RGBA. The canvas is sized from the
    // header first, and the row stride 0 below means packed rows.
    image.format = PNG_FORMAT_RGBA;
    Canvas canvas(int(image.width), int(image.height));
    if (!png_image_finish_read(&image, nullptr, canvas.pixels().data(), 0, nullptr)) {
        png_image_free(&image);
        throw std::runtime_error("cannot read " + path + ": " + image.message);
    }
    return canvas;
}

void ImageFile::writeJpeg(const Canvas& canvas, const std::string& path, int quality) {
    File f = open(path, "wb");
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    // The error manager must be in place before the compressor is created, as creation can already
    // report an error.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, f.get());
    info.image_width = JDIMENSION(canvas.width());
    info.image_height = JDIMENSION(canvas.height());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on the input colour space, so that is set before this call, and the
    // quality after it, or the defaults would overwrite it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<uint8_t> row(size_t(canvas.width()) * 3);
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            Rgba c = canvas.at(x, y);
            // Multiplying by alpha puts the pixel over black: red 200 at alpha 128 becomes 200 *
            // 128 / 255 = 100.
            row[size_t(x) * 3] = uint8_t(c.r * c.a / 255);
            row[size_t(x) * 3 + 1] = uint8_t(c.g * c.a / 255);
            row[size_t(x) * 3 + 2] = uint8_t(c.b * c.a / 255);
        }
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    // Writes out the buffered rest of the picture, so it must run while the file is still open.
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
}

}  // namespace tools::artgen
