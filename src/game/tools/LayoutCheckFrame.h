#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine::display {
class DisplayObject;
class Stage;
}  // namespace engine::display

namespace game::tools {

// The stage as the player sees it, for the layout check's contrast report: drawn into the back
// buffer of the current engine's context and read back twice, once as it is and once with the
// texts to judge hidden, so that each pixel of a glyph can be compared with what lies behind it.
// Nothing is presented: the next frame draws over both.
class LayoutCheckFrame {
public:
    // The pixels of one character (back-buffer pixels): where its glyph is opaque (its ink) and
    // those around it that the text may colour too (its anti-aliased edge, an outline, a glow
    // or a shadow drawn outside the glyph's own texels).
    struct Glyph {
        std::vector<int32_t> ink;
        std::vector<int32_t> around;
    };
    // How a text stands out from what lies behind it. `ratio` is the relative-luminance
    // contrast (1 ... 21) of its lowest glyphs: the larger of the contrast of the glyph's pixels
    // with those behind them (the median over its ink) and, for a glyph drawn in two tones (a
    // light core in a dark rim, a glow), that of the two tones with each other.
    struct Contrast {
        bool judged = false;  // false: too few pixels to tell
        double ratio = 1;
        uint32_t text = 0;    // 0xRRGGBB of its ink, a median
        uint32_t behind = 0;  // of what lies behind its ink
        uint32_t rim = 0;     // of its second tone, when `rimmed`
        bool rimmed = false;
    };

    // Draws `stage` and reads it back, then again with `hidden` hidden (each shown again
    // afterwards). False, with the reason in `why`, where nothing can be read back: no engine
    // with a context, or a driver that draws nothing.
    bool read(engine::display::Stage* stage,
              const std::vector<engine::display::DisplayObject*>& hidden, std::string& why);

    int32_t width() const { return mWidth; }
    int32_t height() const { return mHeight; }
    // Back-buffer pixels per stage unit, across and down.
    double scaleX() const { return mScaleX; }
    double scaleY() const { return mScaleY; }
    // The pixel index of a back-buffer position, or -1 outside the buffer.
    int32_t indexOf(int32_t x, int32_t y) const {
        return x < 0 || y < 0 || x >= mWidth || y >= mHeight ? -1 : y * mWidth + x;
    }

    Contrast measure(const std::vector<Glyph>& glyphs) const;

    // The relative luminance of 0xRRGGBB (sRGB linearised), and the contrast of two of them.
    static double luminance(uint32_t rgb);
    static double contrast(double luminanceA, double luminanceB);
    // Whether two packed pixels differ by at least `step` in one of their lowest `channels`
    // bytes (3: the colour alone, 4: alpha too).
    static bool differ(uint32_t a, uint32_t b, int step, int channels);

private:
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    double mScaleX = 1;
    double mScaleY = 1;
    std::vector<uint32_t> mDrawn;
    std::vector<uint32_t> mBehind;
};

}  // namespace game::tools
