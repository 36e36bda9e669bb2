/*
 * Turns BGRA pictures into texture files and back, with a small BC1 and BC3 compressor of its own.
 * encode() writes the header, then shrinks the picture level by level and puts a length before
 * each level's bytes; encodeLevel() cuts a level into 4 x 4 blocks and hands them to the colour
 * and alpha writers. decode() leaves the parsing to CtfFile and the unpacking to BlockDecoder. No
 * state is kept between calls. Pixel order is shared knowledge: readBlock() lays out the 16 pixels
 * row by row, and both writers pack their indices in that order.
 */
#include "CtfEncoder.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "platform/gpu/textures/BlockDecoder.h"

namespace tools::ctf {

using platform::gpu::textures::BlockDecoder;
using platform::gpu::textures::CtfFile;

namespace {

using Colour = std::array<int, 4>;  // B, G, R, A
using Block = std::array<Colour, 16>;

// A power of two has a single bit set, so side & (side - 1) is 0 for it. The result lies between 0
// and 15 and fits the header's one byte: 256 gives 8.
int log2Side(int32_t side) {
    if (side < 1 || side > 32768 || (side & (side - 1)) != 0) {
        throw std::invalid_argument("the picture's sides must be powers of two up to 32768");
    }
    int log = 0;
    while ((1 << log) < side) ++log;
    return log;
}

// bx and by count blocks, not pixels. On a 2 x 2 level block 0,0 reads column 3 as min(3, 1) = 1.
Block readBlock(const Picture& picture, int32_t bx, int32_t by) {
    Block block;
    for (int i = 0; i < 16; ++i) {
        // Pixels past the edge of a small level repeat the last row or column.
        const int32_t x = std::min(bx * 4 + i % 4, picture.width - 1);
        const int32_t y = std::min(by * 4 + i / 4, picture.height - 1);
        const uint8_t* p = picture.pixel(x, y);
        block[i] = {p[0], p[1], p[2], p[3]};
    }
    return block;
}

// Red goes into the top five bits, green into the middle six and blue into the low five; the bits
// dropped here are the format's loss.
uint16_t to565(const Colour& c) {
    return uint16_t((c[2] >> 3) << 11 | (c[1] >> 2) << 5 | (c[0] >> 3));
}

// Repeating the top bits in the low ones makes the full range come back: 31 becomes 248 | 7 = 255,
// and 0 stays 0.
Colour from565(uint16_t v) {
    const int r = (v >> 11) & 0x1F, g = (v >> 5) & 0x3F, b = v & 0x1F;
    return {b << 3 | b >> 2, g << 2 | g >> 4, r << 3 | r >> 2, 255};
}

// Squared distance over B, G and R. Alpha is left out, since the colour half cannot express it.
int distance(const Colour& a, const Colour& b) {
    int d = 0;
    for (int i = 0; i < 3; ++i) d += (a[i] - b[i]) * (a[i] - b[i]);
    return d;
}

// The colour half of a block; `threeColour` for BC1 blocks with transparent pixels.
void writeColourBlock(const Block& block, bool allowTransparent, uint8_t* out) {
    // With no opaque pixel, low stays white and high black. That already gives c0 < c1, and all
    // the pixels take index 3.
    bool transparent = false;
    Colour low{255, 255, 255, 255}, high{0, 0, 0, 255};
    for (const Colour& c : block) {
        if (allowTransparent && c[3] < 128) {
            transparent = true;
            continue;
        }
        for (int i = 0; i < 3; ++i) {
            low[i] = std::min(low[i], c[i]);
            high[i] = std::max(high[i], c[i]);
        }
    }
    // The order of the two end colours is what tells a BC1 decoder the mode: c0 > c1 means four
    // colours, otherwise three and transparent black. Swapping them any other way would change the
    // meaning of indices 2 and 3.
    uint16_t c0 = to565(high), c1 = to565(low);
    if (transparent ? c0 > c1 : c0 < c1) std::swap(c0, c1);
    const Colour e0 = from565(c0), e1 = from565(c1);
    std::array<Colour, 4> palette{e0, e1, {}, {}};
    const bool four = !transparent && c0 > c1;
    for (int i = 0; i < 3; ++i) {
        // With ends 255 and 0, the four-colour form gives 170 and 85 between them; the
        // three-colour form gives 127 and black.
        palette[2][i] = four ? (2 * e0[i] + e1[i]) / 3 : (e0[i] + e1[i]) / 2;
        palette[3][i] = four ? (e0[i] + 2 * e1[i]) / 3 : 0;
    }
    uint32_t indices = 0;
    for (int i = 0; i < 16; ++i) {
        uint32_t best = 0;
        if (transparent && block[i][3] < 128) {
            best = 3;
        } else if (c0 != c1) {
            // An opaque pixel in a three-colour block must not take index 3, which decodes as
            // transparent. When both ends are equal the search is skipped and index 0 serves.
            const int choices = four || !allowTransparent ? 4 : 3;
            for (int k = 1; k < choices; ++k) {
                if (distance(block[i], palette[k]) < distance(block[i], palette[best])) best = k;
            }
        }
        // Two bits a pixel, with the first pixel in the lowest bits.
        indices |= best << (2 * i);
    }
    out[0] = uint8_t(c0);
    out[1] = uint8_t(c0 >> 8);
    out[2] = uint8_t(c1);
    out[3] = uint8_t(c1 >> 8);
    for (int i = 0; i < 4; ++i) out[4 + i] = uint8_t(indices >> (8 * i));
}

// The largest alpha goes first because a0 > a1 selects the form with eight values. If all alphas
// are equal, index 0 is used throughout, which reads as a0 in either form.
void writeAlphaBlock(const Block& block, uint8_t* out) {
    int a0 = 0, a1 = 255;
    for (const Colour& c : block) {
        a0 = std::max(a0, c[3]);
        a1 = std::min(a1, c[3]);
    }
    std::array<int, 8> palette{a0, a1};
    // For 255 and 0 the steps run from 218 at index 2 down to 36 at index 7.
    for (int i = 2; i < 8; ++i) palette[i] = ((8 - i) * a0 + (i - 1) * a1) / 7;
    // Sixteen indices of three bits take 48 bits, hence the 64-bit integer and the six bytes
    // written below.
    uint64_t indices = 0;
    for (int i = 0; i < 16; ++i) {
        uint64_t best = 0;
        if (a0 != a1) {
            for (int k = 1; k < 8; ++k) {
                if (std::abs(block[i][3] - palette[k]) < std::abs(block[i][3] - palette[best])) {
                    best = uint64_t(k);
                }
            }
        }
        indices |= best << (3 * i);
    }
    out[0] = uint8_t(a0);
    out[1] = uint8_t(a1);
    for (int i = 0; i < 6; ++i) out[2 + i] = uint8_t(indices >> (8 * i));
}

}  // namespace

std::vector<uint8_t> CtfEncoder::encodeLevel(const Picture& picture, Encoding encoding) {
    if (encoding == Encoding::Bgra) return picture.bgra;
    // Rounds up so that a side below four still gets a block: 1 gives 1 and 5 gives 2.
    const int32_t across = (picture.width + 3) / 4, down = (picture.height + 3) / 4;
    const size_t blockBytes = encoding == Encoding::Bc1 ? 8 : 16;
    std::vector<uint8_t> out(size_t(across) * size_t(down) * blockBytes);
    for (int32_t by = 0; by < down; ++by) {
        for (int32_t bx = 0; bx < across; ++bx) {
            const Block block = readBlock(picture, bx, by);
            uint8_t* at = out.data() + (size_t(by) * across + bx) * blockBytes;
            if (encoding == Encoding::Bc1) {
                writeColourBlock(block, true, at);
            } else {
                // A BC3 block holds its alpha half in the first eight bytes and its colour half in
                // the last eight.
                writeAlphaBlock(block, at);
                writeColourBlock(block, false, at + 8);
            }
        }
    }
    return out;
}

std::vector<uint8_t> CtfEncoder::encode(const Picture& picture, const Options& options) {
    const int log2Width = log2Side(picture.width), log2Height = log2Side(picture.height);
    // The longer side decides the count: 256 x 64 gives 8 + 1 = 9 levels, the shorter side staying
    // at 1 once it gets there.
    const int levels = options.mipMaps ? std::max(log2Width, log2Height) + 1 : 1;
    const uint8_t format = options.encoding == Encoding::Bgra  ? 0
                           : options.encoding == Encoding::Bc1 ? 2
                                                               : 4;
    std::vector<uint8_t> file{'C', 'T', 'F', 0, 0, 0};
    if (options.longLayout) {
        // The six bytes added here bring the header from 10 bytes to 16.
        file[5] = options.countOverride;
        for (uint8_t b : {0xFF, 0, 0, 0, 0, 0}) file.push_back(b);
    }
    for (uint8_t b : {format, uint8_t(log2Width), uint8_t(log2Height), uint8_t(levels)})
        file.push_back(b);

    Picture level = picture;
    for (int i = 0; i < levels; ++i) {
        // Halves the uncompressed level above, so compression losses do not add up from level to
        // level.
        if (i > 0) level = halve(level);
        const std::vector<uint8_t> data = encodeLevel(level, options.encoding);
        const uint32_t length = uint32_t(data.size());
        // The length is written lowest byte first.
        for (int b = 0; b < 4; ++b) file.push_back(uint8_t(length >> (8 * b)));
        file.insert(file.end(), data.begin(), data.end());
    }
    return file;
}

Picture CtfEncoder::decode(std::span<const uint8_t> bytes, uint32_t level) {
    const CtfFile file(bytes);
    if (level >= file.levels().size()) throw std::out_of_range("the file has no such level");
    Picture picture;
    picture.width = CtfFile::levelSide(file.width(), level);
    picture.height = CtfFile::levelSide(file.height(), level);
    picture.bgra.resize(size_t(picture.width) * size_t(picture.height) * 4);
    const std::span<const uint8_t> data = file.levels()[level];
    switch (file.encoding()) {
        case Encoding::Bgra:
            std::copy(data.begin(), data.end(), picture.bgra.begin());
            break;
        case Encoding::Bc1:
            BlockDecoder::decodeBc1(data, picture.width, picture.height, picture.bgra);
            break;
        case Encoding::Bc3:
            BlockDecoder::decodeBc3(data, picture.width, picture.height, picture.bgra);
            break;
    }
    return picture;
}

Picture CtfEncoder::halve(const Picture& picture) {
    Picture half;
    half.width = std::max(1, picture.width / 2);
    half.height = std::max(1, picture.height / 2);
    half.bgra.resize(size_t(half.width) * size_t(half.height) * 4);
    // A side already at 1 is not halved further, so a 4 x 1 picture averages two pixels instead of
    // four.
    const int32_t stepX = picture.width > 1 ? 2 : 1, stepY = picture.height > 1 ? 2 : 1;
    for (int32_t y = 0; y < half.height; ++y) {
        for (int32_t x = 0; x < half.width; ++x) {
            for (int c = 0; c < 4; ++c) {
                int sum = 0;
                for (int32_t dy = 0; dy < stepY; ++dy) {
                    for (int32_t dx = 0; dx < stepX; ++dx) {
                        sum += picture.pixel(x * stepX + dx, y * stepY + dy)[c];
                    }
                }
                const int count = stepX * stepY;
                // Adding half the count rounds to nearest: a sum of 7 over 4 pixels gives 9 / 4 =
                // 2.
                half.pixel(x, y)[c] = uint8_t((sum + count / 2) / count);
            }
        }
    }
    return half;
}

}  // namespace tools::ctf
