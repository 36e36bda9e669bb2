/*
 * Breaks styled text into lines, places each glyph, and answers hit tests, caret queries and
 * drawing from the result. layout finds where each line starts and ends and hands the range to
 * addLine, which records the line in mLines and its characters in mPlaced. A placed glyph's x
 * counts from its line's left edge, so alignment and indent move a whole line by changing the line
 * alone. The queries and draw read only what the last layout stored, so layout has to run again
 * after the text, styles or field width change.
 */
#include "platform/text/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/text/LineBreak.h"

namespace platform::text {

namespace {

// The kerning of the pair that ends at character i, when both are set alike with kerning on.
double pairKerning(FontLibrary& fonts, const std::u32string& text,
                   const std::vector<uint16_t>& styleOf, const std::vector<TextStyle>& styles,
                   size_t i) {
    // Style indexes are compared, not style contents, so two equal styles stored at different
    // indexes get no kerning between them.
    if (i == 0 || styleOf[i - 1] != styleOf[i]) return 0;
    const TextStyle& s = styles[styleOf[i]];
    return s.kerning ? fonts.kerning(s.face, s.size, text[i - 1], text[i]) : 0;
}

bool isBreak(char32_t c) {
    return c == U'\n' || c == U'\r';
}

}  // namespace

// styleOf needs an entry for each character, and styles needs at least one entry even for empty
// text, because styles[0] then supplies the metrics of the single empty line.
void TextLayout::layout(const std::u32string& text, const std::vector<uint16_t>& styleOf,
                        const std::vector<TextStyle>& styles, double fieldWidth, bool wordWrap) {
    mLines.clear();
    mPlaced.clear();
    mLastLeading = 0;
    mTextWidth = 0;
    mTextHeight = 0;
    FontLibrary& fonts = FontLibrary::instance();
    auto advance = [&](size_t i) {
        const TextStyle& s = styles[styleOf[i]];
        // A line break is not a visible neighbour, so the first character after one gets no
        // kerning.
        return fonts.glyph(s.face, s.size, text[i]).advance + s.letterSpacing +
               (i > 0 && !isBreak(text[i - 1]) ? pairKerning(fonts, text, styleOf, styles, i) : 0);
    };
    double top = GUTTER;
    size_t i = 0;
    const size_t n = text.size();
    for (;;) {
        size_t paraEnd = i;
        while (paraEnd < n && !isBreak(text[paraEnd])) ++paraEnd;
        // A paragraph takes its margins, indent, alignment and leading from its first character.
        // After a final line break there is no such character, so the index is held at the last
        // one: for "ab\n" the empty second paragraph starts at 3 and uses the style of character
        // 2.
        size_t styleAt = std::min(i, n ? n - 1 : 0);
        const TextStyle& para = styles[n ? styleOf[styleAt] : 0];
        size_t lineStart = i;
        bool firstLine = true;
        while (true) {
            double limit = fieldWidth - 2 * GUTTER - para.leftMargin - para.rightMargin -
                           (firstLine ? para.indent : 0);
            double x = 0;
            size_t lastBreak = lineStart;
            size_t j = lineStart;
            for (; j < paraEnd; ++j) {
                double adv = advance(j);
                // Requiring j > lineStart puts at least one character on a line even when the
                // limit is tiny or negative, otherwise the loop would not advance. Spaces may run
                // past the limit, so they stay at the end of the line they follow.
                if (wordWrap && j > lineStart && x + adv > limit && !isBreakSpace(text[j])) break;
                x += adv;
                if (j + 1 < paraEnd && canBreakBetween(text[j], text[j + 1])) lastBreak = j + 1;
            }
            size_t lineEnd = j;
            // Stopping before paraEnd means the line is full, so it goes back to the last
            // permitted break, or is cut at j if there was none. With a limit of 50 and plain
            // 10-pixel characters, "hello world" stops at the w (60 + 10 > 50); if a break is
            // permitted after the space, lastBreak is 6 and the next line starts with "world".
            if (j < paraEnd && lastBreak > lineStart) lineEnd = lastBreak;
            addLine(text, styleOf, styles, lineStart, lineEnd, styleAt, fieldWidth, top);
            // The indent is added after addLine has aligned the line, and only to the paragraph's
            // first line.
            if (firstLine) mLines.back().x += para.indent;
            firstLine = false;
            lineStart = lineEnd;
            if (lineStart >= paraEnd) break;
        }
        // This test comes after the line is added, so empty text still gives one line and "a\n"
        // gives two, the second one empty.
        if (paraEnd >= n) break;
        i = paraEnd + 1;
        if (text[paraEnd] == U'\r' && i < n && text[i] == U'\n') ++i;
    }
    // Leading separates lines, so the one below the last line does not count: two lines of 12 with
    // leading 4 add up to 32 and give 28. The clamp covers strongly negative leading.
    mTextHeight -= mLastLeading;
    mTextHeight = std::max(0.0, mTextHeight);
}

bool TextLayout::charBoundaries(size_t index, double& x, double& y, double& width,
                                double& height) const {
    for (size_t i = 0; i < mPlaced.size(); ++i) {
        const Placed& p = mPlaced[i];
        if (p.index != index) continue;
        const Line& line = mLines[p.line];
        // A box reaches to the next glyph on the same line, so it includes letter spacing and
        // kerning. The last glyph ends at the visible width; for a trailing space that lies left
        // of its own x, and the max makes its width 0 instead of negative.
        double right = i + 1 < mPlaced.size() && mPlaced[i + 1].line == p.line
                           ? mPlaced[i + 1].x
                           : std::max(p.x, line.width);
        x = line.x + p.x;
        y = line.top;
        width = right - p.x;
        height = line.ascent + line.descent;
        return true;
    }
    return false;
}

void TextLayout::caretPlace(size_t index, double& x, double& top, double& height) const {
    x = GUTTER;
    top = GUTTER;
    height = 0;
    if (mLines.empty()) return;
    // The last line that starts at or before the index holds the caret.
    size_t lineIndex = 0;
    while (lineIndex + 1 < mLines.size() && mLines[lineIndex + 1].start <= index) ++lineIndex;
    const Line& line = mLines[lineIndex];
    x = line.x;
    top = line.top;
    height = line.ascent + line.descent;
    // Past the line's last character the caret uses the full advance, so it moves with trailing
    // spaces as they are typed. In "a\nb" index 1 is the line break, which is not placed, and the
    // caret lands after the a.
    if (index >= line.end) {
        x += line.advance;
        return;
    }
    double y;
    double w;
    double h;
    charBoundaries(index, x, y, w, h);
}

long TextLayout::charIndexAtPoint(double px, double py) const {
    double x, y, w, h;
    for (const Placed& p : mPlaced) {
        if (!charBoundaries(p.index, x, y, w, h)) continue;
        // The right and bottom edges are excluded, so a point on the border of two boxes belongs
        // to the later one. Boxes leave out the leading, and a point in that gap hits nothing.
        if (px >= x && px < x + w && py >= y && py < y + h) return static_cast<long>(p.index);
    }
    return -1;
}

void TextLayout::addLine(const std::u32string& text, const std::vector<uint16_t>& styleOf,
                         const std::vector<TextStyle>& styles, size_t start, size_t end,
                         size_t styleAt, double fieldWidth, double& top) {
    FontLibrary& fonts = FontLibrary::instance();
    Line line{start, end, 0, top, 0, 0, 0, 0, 0};
    int lineIndex = static_cast<int>(mLines.size());
    double x = 0, visibleWidth = 0;
    for (size_t k = start; k < end; ++k) {
        const TextStyle& s = styles[styleOf[k]];
        FontLibrary::Metrics m = fonts.metrics(s.face, s.size);
        line.ascent = std::max(line.ascent, m.ascent);
        line.descent = std::max(line.descent, m.descent);
        if (k > start) x += pairKerning(fonts, text, styleOf, styles, k);
        mPlaced.push_back(Placed{k, x, lineIndex, styleOf[k]});
        x += fonts.glyph(s.face, s.size, text[k]).advance + s.letterSpacing;
        // Trailing spaces count in x but not in visibleWidth: two 10-pixel letters and a 5-pixel
        // space give 20 visible and 25 of advance. Alignment uses the first, the caret the second.
        if (!isBreakSpace(text[k])) visibleWidth = x;
    }
    const TextStyle& para = styles[text.empty() ? 0 : styleOf[std::min(styleAt, text.size() - 1)]];
    // An empty line has no glyphs to measure, so its height comes from the style at its start,
    // which for an empty paragraph is that of its line break.
    if (start == end) {
        const TextStyle& s = styles[text.empty() ? 0 : styleOf[std::min(start, text.size() - 1)]];
        FontLibrary::Metrics m = fonts.metrics(s.face, s.size);
        line.ascent = m.ascent;
        line.descent = m.descent;
    }
    line.width = visibleWidth;
    line.advance = x;
    double room = fieldWidth - 2 * GUTTER - para.leftMargin - para.rightMargin;
    line.x = GUTTER + para.leftMargin;
    // In a field 100 wide without margins, room is 96; a centred line of 40 moves by 28 and starts
    // at 30. The max keeps a line wider than the room at the left margin. Other align values,
    // "justify" included, are set flush left.
    if (para.align == "center") {
        line.x += std::max(0.0, (room - visibleWidth) / 2);
    } else if (para.align == "right") {
        line.x += std::max(0.0, room - visibleWidth);
    }
    mLines.push_back(line);
    mTextWidth = std::max(mTextWidth, visibleWidth + para.leftMargin + para.rightMargin);
    line.leading = para.leading;
    double height = line.ascent + line.descent + para.leading;
    mLastLeading = para.leading;
    mTextHeight += height;
    top += height;
}

// text and styles must match those given to layout, because mPlaced holds indexes into them.
void TextLayout::draw(const display::RasterTarget& target, const display::RasterTransform& tr,
                      const std::u32string& text, const std::vector<TextStyle>& styles,
                      double width, double height) const {
    int clipL = std::max(0, static_cast<int>(std::floor(tr.mapX(0))));
    int clipT = std::max(0, static_cast<int>(std::floor(tr.mapY(0))));
    int clipR = std::min(target.width, static_cast<int>(std::ceil(tr.mapX(width))));
    int clipB = std::min(target.height, static_cast<int>(std::ceil(tr.mapY(height))));
    // The negated comparison also turns away a NaN alpha.
    if (clipL >= clipR || clipT >= clipB || !(tr.alpha > 0)) return;
    FontLibrary& fonts = FontLibrary::instance();
    double alpha = std::min(tr.alpha, 1.0);
    // Glyphs are rendered at the drawn size, so scaled text stays sharp.
    double scale = std::abs(tr.scaleY);
    for (const Placed& p : mPlaced) {
        const Line& line = mLines[p.line];
        const TextStyle& s = styles[p.style];
        const FontLibrary::Glyph& g = fonts.glyph(s.face, s.size * scale, text[p.index]);
        // Positions come from the unscaled layout and are mapped here, then rounded to whole
        // pixels; only the glyph image depends on the scale.
        int penX = static_cast<int>(std::lround(tr.mapX(line.x + p.x)));
        int baseline = static_cast<int>(std::lround(tr.mapY(line.top + line.ascent)));
        int x0 = penX + g.left, y0 = baseline - g.top;
        // Starting at the first row inside the clip box avoids testing each pixel: with clipT 10
        // and y0 7, rows 0 to 2 are skipped.
        for (int gy = std::max(0, clipT - y0); gy < g.rows && y0 + gy < clipB; ++gy) {
            const uint8_t* row = g.coverage.data() + static_cast<size_t>(gy) * g.width;
            for (int gx = std::max(0, clipL - x0); gx < g.width && x0 + gx < clipR; ++gx) {
                if (row[gx] == 0) continue;
                target.blend(x0 + gx, y0 + gy, s.color,
                             static_cast<uint32_t>(std::lround(row[gx] * alpha)));
            }
        }
        if (s.underline) {
            double adv = fonts.glyph(s.face, s.size, text[p.index]).advance;
            // The underline is one pixel row, placed about one field unit below the baseline and
            // at least one pixel: a scale of 0.3 gives 1, a scale of 3 gives 3.
            int uy = baseline + std::max(1, static_cast<int>(std::lround(scale)));
            if (uy < clipT || uy >= clipB) continue;
            int ux1 = static_cast<int>(std::lround(tr.mapX(line.x + p.x + adv)));
            for (int ux = std::max(penX, clipL); ux < std::min(ux1, clipR); ++ux)
                target.blend(ux, uy, s.color, static_cast<uint32_t>(std::lround(255 * alpha)));
        }
    }
}

}  // namespace platform::text
