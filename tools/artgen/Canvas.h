#pragma once

#include <cstdint>
#include <vector>

namespace tools::artgen {

// A straight-alpha colour.
struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 255;

    static Rgba hex(uint32_t rgb, uint8_t alpha = 255) {
        return {uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb), alpha};
    }
    // The colour moved toward white (amount > 0) or black (amount < 0), amount in [-1, 1].
    Rgba shade(double amount) const;
    Rgba grey() const;
    // Relative luminance (the channels linearised from sRGB), 0 for black to 1 for white.
    double luminance() const;
    // The contrast ratio of two opaque colours, (L1 + 0.05) / (L2 + 0.05): 1 to 21.
    static double contrast(Rgba a, Rgba b);
    // Moved toward black just far enough that its luminance is at most `most` (unchanged when
    // it is already), or toward white until it is at least `least`.
    Rgba darkenedTo(double most) const;
    Rgba lightenedTo(double least) const;
    // Moved toward black or white until its luminance is `target`, as near as 8 bits allow.
    Rgba atLuminance(double target) const;
    bool operator==(const Rgba&) const = default;
};

// An RGBA picture, top row first, that the placeholder art is drawn into. Every operation
// lays its colour over the picture ("over" with straight alpha) and clips to the picture.
class Canvas {
public:
    Canvas() = default;
    Canvas(int width, int height);

    int width() const { return mWidth; }
    int height() const { return mHeight; }
    // Bytes r, g, b, a per pixel, rows top first.
    const std::vector<uint8_t>& pixels() const { return mPixels; }
    std::vector<uint8_t>& pixels() { return mPixels; }

    Rgba at(int x, int y) const;
    void set(int x, int y, Rgba c);
    // Lays c over the pixel with its alpha scaled by coverage (0..255).
    void blend(int x, int y, Rgba c, int coverage = 255);

    void fill(Rgba c);
    void fillRect(int x, int y, int w, int h, Rgba c);
    // Top colour on the first row, bottom colour on the last.
    void gradientRect(int x, int y, int w, int h, Rgba top, Rgba bottom);
    // A border of the given thickness inside the rectangle.
    void frameRect(int x, int y, int w, int h, int thickness, Rgba c);
    // A rounded rectangle with a vertical gradient and anti-aliased corners.
    void roundRect(int x, int y, int w, int h, int radius, Rgba top, Rgba bottom);
    // A disc shaded from the centre colour to the rim colour, anti-aliased.
    void disc(double cx, double cy, double radius, Rgba centre, Rgba rim);
    // A filled convex or concave polygon (even-odd), anti-aliased by 4 x 4 sampling.
    void polygon(const std::vector<double>& xy, Rgba c);
    // Copies src with its top-left corner at (x, y), pixel for pixel (no blending).
    void copyFrom(const Canvas& src, int x, int y);

private:
    int mWidth = 0;
    int mHeight = 0;
    std::vector<uint8_t> mPixels;
};

}  // namespace tools::artgen
