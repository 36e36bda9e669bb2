/*
 * Picks a decoder by the leading bytes and converts the picture to 32-bit ARGB pixels. PNG goes
 * through libpng's simplified API straight into the bitmap, while JPEG is read row by row through
 * libjpeg into a buffer that is then handed to a bitmap. Both paths check the size before
 * allocating pixels, and failures reported by either library end in the same IOError.
 */
#include "platform/display/PictureDecoder.h"

#include <jpeglib.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <memory>
#include <vector>

#include "platform/Error.h"
#include "platform/display/BitmapData.h"

namespace platform::display {
namespace {

constexpr const char* kUnknown = "Error #2124: Loaded file is an unknown type.";

[[noreturn]] void fail() {
    throw IOError(kUnknown, 2124);
}

void checkSize(uint32_t width, uint32_t height) {
    if (width < 1 || height < 1 || width > static_cast<uint32_t>(BitmapData::MAX_SIDE) ||
        height > static_cast<uint32_t>(BitmapData::MAX_SIDE))
        fail();
}

Ref<BitmapData> toBitmap(uint32_t width, uint32_t height, bool transparent,
                         std::vector<uint32_t>& pixels) {
    auto bitmap =
        make<BitmapData>(static_cast<int32_t>(width), static_cast<int32_t>(height), transparent, 0);
    bitmap->setVector(bitmap->rect(), pixels);
    return bitmap;
}

// mgr must stay the first member: libjpeg hands back a pointer to it, and jpegFail() casts that to
// the whole struct.
struct JpegError {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};

// libjpeg requires that this handler never returns; its default one ends the process. The jump
// lands at the setjmp in decodeJpeg().
void jpegFail(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

// Replaces the default handler, which may print warnings to stderr.
void jpegQuiet(j_common_ptr, int) {}

}  // namespace

bool PictureDecoder::isPng(std::span<const uint8_t> bytes) {
    static const uint8_t sig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    // The length test comes first because the comparison reads eight bytes.
    return bytes.size() >= 8 && std::equal(sig, sig + 8, bytes.begin());
}

bool PictureDecoder::isJpeg(std::span<const uint8_t> bytes) {
    return bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

Ref<BitmapData> PictureDecoder::decode(std::span<const uint8_t> bytes) {
    if (isPng(bytes)) return decodePng(bytes);
    if (isJpeg(bytes)) return decodeJpeg(bytes);
    fail();
}

Ref<BitmapData> PictureDecoder::decodePng(std::span<const uint8_t> bytes) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) fail();
    // Only the header has been read so far, so an oversized picture is refused before its pixels
    // are allocated. From here on the image holds libpng state that must be freed.
    if (image.width < 1 || image.height < 1 || image.width > BitmapData::MAX_SIDE ||
        image.height > BitmapData::MAX_SIDE) {
        png_image_free(&image);
        fail();
    }
    // BGRA in memory is 0xAARRGGBB in a little-endian word: the rows are read straight into the
    // picture. Pictures from PNG files are always transparent.
    image.format = PNG_FORMAT_BGRA;
    auto bitmap = make<BitmapData>(static_cast<int32_t>(image.width),
                                   static_cast<int32_t>(image.height), true, 0);
    // A row stride of 0 means tightly packed rows.
    if (!png_image_finish_read(&image, nullptr, bitmap->raster().pixels, 0, nullptr)) {
        png_image_free(&image);
        fail();
    }
    return bitmap;
}

Ref<BitmapData> PictureDecoder::decodeJpeg(std::span<const uint8_t> bytes) {
    jpeg_decompress_struct info{};
    JpegError error{};
    // Fills in the default handlers, so the replacements must follow it.
    info.err = jpeg_std_error(&error.mgr);
    error.mgr.error_exit = jpegFail;
    error.mgr.emit_message = jpegQuiet;
    // Everything that must be freed after a jump lives outside this frame's registers.
    auto pixels = std::make_unique<std::vector<uint32_t>>();
    auto row = std::make_unique<std::vector<uint8_t>>();
    // Must precede the first libjpeg call that can fail. It returns 0 at first and 1 after a jump;
    // info starts zeroed, so destroying it is valid even if creation fails early.
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        fail();
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) {
        jpeg_destroy_decompress(&info);
        fail();
    }
    if (info.image_width < 1 || info.image_height < 1 ||
        info.image_width > static_cast<JDIMENSION>(BitmapData::MAX_SIDE) ||
        info.image_height > static_cast<JDIMENSION>(BitmapData::MAX_SIDE)) {
        jpeg_destroy_decompress(&info);
        fail();
    }
    // Has to sit between reading the header, which sets a default, and starting the decoder. The
    // three bytes per pixel below depend on it.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    uint32_t width = info.output_width, height = info.output_height;
    pixels->resize(static_cast<size_t>(width) * height);
    row->resize(static_cast<size_t>(width) * 3);
    while (info.output_scanline < height) {
        uint8_t* line = row->data();
        // Taken before the read, which advances output_scanline.
        uint32_t y = info.output_scanline;
        jpeg_read_scanlines(&info, &line, 1);
        uint32_t* out = pixels->data() + static_cast<size_t>(y) * width;
        // Bytes 0x12, 0x34, 0x56 become 0xFF123456; JPEG has no alpha, so pixels are opaque.
        for (uint32_t x = 0; x < width; ++x)
            out[x] = 0xFF000000u | (uint32_t(line[x * 3]) << 16) |
                     (uint32_t(line[x * 3 + 1]) << 8) | line[x * 3 + 2];
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    checkSize(width, height);
    return toBitmap(width, height, false, *pixels);
}

}  // namespace platform::display
