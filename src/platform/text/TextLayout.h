#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/display/RasterTarget.h"
#include "platform/text/FontLibrary.h"

namespace platform::text {

// The resolved look of a run of characters.
struct TextStyle {
    FontLibrary::Face* face = nullptr;
    double size = 12;
    uint32_t color = 0;
    bool underline = false;
    std::string align = "left";
    double leftMargin = 0;
    double rightMargin = 0;
    double indent = 0;
    double leading = 0;
    double letterSpacing = 0;
    bool kerning = false;
};

// Lines and glyph positions of a text field's text. Lines end at line breaks ("\n", "\r",
// "\r\n") and, with word wrap, before the word (or Chinese character) that would cross the
// wrap width; a word longer than a line is cut between characters. Coordinates are the field's,
// with the 2-pixel gutter on every side.
class TextLayout {
public:
    static constexpr double GUTTER = 2;

    // styleOf[i] indexes `styles` for character i. The buffers are reused from call to call.
    void layout(const std::u32string& text, const std::vector<uint16_t>& styleOf,
                const std::vector<TextStyle>& styles, double fieldWidth, bool wordWrap);

    double textWidth() const { return mTextWidth; }
    double textHeight() const { return mTextHeight; }
    int numLines() const { return static_cast<int>(mLines.size()); }
    // The first character of a line, and the characters it holds (line break excluded).
    size_t lineOffset(int line) const { return mLines[line].start; }
    size_t lineLength(int line) const { return mLines[line].end - mLines[line].start; }
    // The line's left edge, top, visible width, ascent, descent and leading.
    void lineMetrics(int line, double& x, double& top, double& width, double& ascent,
                     double& descent, double& leading) const {
        const Line& l = mLines[line];
        x = l.x;
        top = l.top;
        width = l.width;
        ascent = l.ascent;
        descent = l.descent;
        leading = l.leading;
    }
    // Where the caret stands before the character at `index` (the text's length: after the
    // last one), in field coordinates: its left edge, the top of its line and the line's height
    // without leading. At the seam of a wrapped line the caret starts the next line.
    void caretPlace(size_t index, double& x, double& top, double& height) const;

    // The character (an index into the text) whose box holds the point, in field coordinates;
    // -1 for none.
    long charIndexAtPoint(double x, double y) const;
    // The box of a placed character in field coordinates; false for one not placed.
    bool charBoundaries(size_t index, double& x, double& y, double& width, double& height) const;

    // Draws the glyphs into the target, clipped to the field's box (0, 0, width, height).
    void draw(const display::RasterTarget& target, const display::RasterTransform& transform,
              const std::u32string& text, const std::vector<TextStyle>& styles, double width,
              double height) const;

private:
    struct Line {
        size_t start, end;  // characters [start, end), line break excluded
        double x;           // left edge of the first glyph
        double top;
        double ascent, descent, width;
        double leading;
        double advance;  // of all its characters, trailing spaces included
    };
    struct Placed {
        size_t index;  // into the text
        double x;      // from the line's left edge
        int line;
        uint16_t style;
    };
    void addLine(const std::u32string& text, const std::vector<uint16_t>& styleOf,
                 const std::vector<TextStyle>& styles, size_t start, size_t end, size_t styleAt,
                 double fieldWidth, double& top);

    std::vector<Line> mLines;
    std::vector<Placed> mPlaced;
    double mTextWidth = 0;
    double mTextHeight = 0;
    double mLastLeading = 0;
};

}  // namespace platform::text
