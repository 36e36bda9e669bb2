/*
 * Keeps styled, editable text and turns it into a laid-out, drawn box. Characters are held as
 * whole code points, each with an index into a table of distinct formats, while callers give and
 * get positions in UTF-16 code units, so methods convert at the border. Changes to text, format or
 * box end in relayout(), which resolves the formats, places the lines, fits an auto-sized box and
 * redraws the decoration. Key events edit through the same range replacement as code does, then
 * dispatch the change event. Drawing only reads the result of the last layout.
 */
#include "platform/text/TextField.h"

#include <algorithm>
#include <cmath>

#include "platform/Error.h"
#include "platform/Text16.h"
#include "platform/display/Stage.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/events/TextEvent.h"

namespace platform::text {

namespace {

std::u32string decodeUtf8(const std::string& s) {
    std::u32string out;
    out.reserve(s.size());
    // No increment in the loop header: nextCodePoint moves i past the bytes it reads. The byte
    // count reserved above is enough, since a character takes at least one byte.
    for (size_t i = 0; i < s.size();) out.push_back(nextCodePoint(s, i));
    return out;
}

// The character that holds UTF-16 code unit `unit` (the length for one past the end).
size_t charAtUnit(const std::u32string& chars, int32_t unit) {
    // Walks from the start, counting 2 units for characters above 0xFFFF and 1 for others. For
    // "a", U+1F600, "b" the characters start at units 0, 1 and 3, so unit 3 gives index 2. A
    // negative unit gives 0, and one past the end gives the character count.
    int32_t u = 0;
    for (size_t i = 0; i < chars.size(); ++i) {
        if (u >= unit) return i;
        u += chars[i] > 0xFFFF ? 2 : 1;
    }
    return chars.size();
}

TextFormat baseFormat() {
    TextFormat f("Times New Roman", 12.0, 0u, false, false, false, "left", 0.0, 0.0, 0.0, 0.0);
    f.letterSpacing = 0.0;
    return f;
}

}  // namespace

// The decoration must exist before relayout() runs, because relayout() clears and redraws it.
TextField::TextField() : mDefaultFormat(baseFormat()), mDecoration(make<display::Graphics>()) {
    relayout();
}

void TextField::setText(const std::string& text) {
    mText = text;
    mChars = decodeUtf8(text);
    // The format table restarts with the default as its sole entry, so index 0 is valid for all
    // the new characters. Formats set on the old text are dropped here.
    mFormats.assign(1, mDefaultFormat);
    mFormatOf.assign(mChars.size(), 0);
    // The selection may reach past the end of a shorter text, so it is cut back before the layout
    // announces the change.
    clampSelection();
    relayout();
}

void TextField::appendText(const std::string& text) {
    std::u32string more = decodeUtf8(text);
    // Earlier characters keep their formats; the added ones take the current default, which may
    // differ from entry 0 if it was changed after the text was set. One index is added per
    // character, so mFormatOf stays as long as mChars.
    uint16_t f = formatIndex(mDefaultFormat);
    mText += text;
    mChars += more;
    mFormatOf.insert(mFormatOf.end(), more.size(), f);
    relayout();
}

int32_t TextField::length() const {
    int32_t n = 0;
    for (char32_t c : mChars) n += c > 0xFFFF ? 2 : 1;
    return n;
}

Ref<TextFormat> TextField::defaultTextFormat() const {
    return make<TextFormat>(mDefaultFormat);
}

void TextField::setDefaultTextFormat(const TextFormat* format) {
    if (!format) throw NullReferenceError();
    mDefaultFormat.apply(*format);
    // Existing characters keep the format they have. With no text, no index points into the table,
    // so it can be replaced, and the layout of the empty field follows the new default.
    if (mChars.empty()) {
        mFormats.assign(1, mDefaultFormat);
        relayout();
    }
}

void TextField::setTextFormat(const TextFormat* format, int32_t beginIndex, int32_t endIndex) {
    if (!format) throw NullReferenceError();
    int32_t len = length();
    if (beginIndex == -1 && endIndex == -1) {
        beginIndex = 0;
        endIndex = len;
    } else if (endIndex == -1) {
        // An end of -1 with a real begin means one code unit: begin 3 gives [3, 4). It is filled
        // in before the range check, so a begin equal to the length then fails as out of bounds.
        endIndex = beginIndex + 1;
    }
    if (beginIndex < -1 || beginIndex > len || endIndex > len || endIndex < beginIndex)
        throw RangeError("Error #2006: The supplied index is out of bounds.", 2006);
    size_t from = charAtUnit(mChars, beginIndex), to = charAtUnit(mChars, endIndex);
    for (size_t i = from; i < to; ++i) {
        // Works on a copy, because other characters may share the table entry and formatIndex may
        // grow the table. Making the middle of "abc" bold adds one entry and turns the indices
        // 0,0,0 into 0,1,0.
        TextFormat f = mFormats[mFormatOf[i]];
        f.apply(*format);
        mFormatOf[i] = formatIndex(f);
    }
    relayout();
}

Ref<TextFormat> TextField::getTextFormat(int32_t beginIndex) const {
    size_t i = beginIndex < 0 ? 0 : charAtUnit(mChars, beginIndex);
    // An index at or past the end, or an empty text, gives the default format instead of an error.
    if (i >= mChars.size()) return defaultTextFormat();
    return make<TextFormat>(mFormats[mFormatOf[i]]);
}

// Finds an equal format or appends a new one, so characters that look alike share an entry.
// Entries are not removed here even when unused, because mFormatOf refers to them by position.
uint16_t TextField::formatIndex(const TextFormat& format) {
    auto it = std::find(mFormats.begin(), mFormats.end(), format);
    if (it != mFormats.end()) return static_cast<uint16_t>(it - mFormats.begin());
    mFormats.push_back(format);
    return static_cast<uint16_t>(mFormats.size() - 1);
}

void TextField::setWordWrap(bool v) {
    mWordWrap = v;
    relayout();
}

void TextField::setAutoSize(const std::string& v) {
    if (v != AUTO_SIZE_NONE && v != AUTO_SIZE_LEFT && v != AUTO_SIZE_CENTER && v != AUTO_SIZE_RIGHT)
        throw ArgumentError("Error #2008: Parameter autoSize must be one of the accepted values.",
                            2008);
    mAutoSize = v;
    relayout();
}

void TextField::setBackground(bool v) {
    mBackground = v;
    relayout();
}

void TextField::setBackgroundColor(uint32_t v) {
    // Drops any bits above the 24 colour bits, such as an alpha byte: 0xFF112233 is kept as
    // 0x112233.
    mBackgroundColor = v & 0xFFFFFF;
    relayout();
}

void TextField::setBorder(bool v) {
    mBorder = v;
    relayout();
}

void TextField::setBorderColor(uint32_t v) {
    mBorderColor = v & 0xFFFFFF;
    relayout();
}

uint32_t TextField::textColor() const {
    // Text of mixed colours reports the colour of its first character; an empty field reports that
    // of the default format.
    const TextFormat& f = mChars.empty() ? mDefaultFormat : mFormats[mFormatOf[0]];
    return f.color.value_or(0);
}

void TextField::setTextColor(uint32_t color) {
    TextFormat f;
    f.color = color & 0xFFFFFF;
    // Only the colour is set in f, so applying it leaves font, size and the rest alone. Changing
    // the table entries in place recolours all characters without touching their indices. Entries
    // that become equal do no harm, as formatIndex takes the first match.
    mDefaultFormat.apply(f);
    for (TextFormat& each : mFormats) each.apply(f);
    relayout();
}

double TextField::width() const {
    return mWidth * std::abs(scaleX());
}

void TextField::setWidth(double v) {
    // Written as a negated comparison so that NaN is ignored along with negative values.
    if (!(v >= 0)) return;
    mWidth = v;
    relayout();
}

double TextField::height() const {
    return mHeight * std::abs(scaleY());
}

void TextField::setHeight(double v) {
    if (!(v >= 0)) return;
    // With auto-size on, relayout() replaces this value at once with the height of the text.
    mHeight = v;
    relayout();
}

int32_t TextField::getLineOffset(int32_t line) const {
    if (line < 0 || line >= numLines())
        throw RangeError("Error #2006: The supplied index is out of bounds.", 2006);
    int32_t units = 0;
    // The layout counts characters, the caller UTF-16 units, so the units of all characters before
    // the line are added up.
    for (size_t i = 0; i < mLayout.lineOffset(line); ++i) units += mChars[i] > 0xFFFF ? 2 : 1;
    return units;
}

int32_t TextField::getLineLength(int32_t line) const {
    if (line < 0 || line >= numLines())
        throw RangeError("Error #2006: The supplied index is out of bounds.", 2006);
    size_t i = mLayout.lineOffset(line);
    const size_t end = i + mLayout.lineLength(line);
    int32_t units = 0;
    for (; i < end; ++i) units += mChars[i] > 0xFFFF ? 2 : 1;
    // The break that ends the line belongs to it.
    if (i < mChars.size() && mChars[i] == U'\r') {
        ++units;
        ++i;
    }
    if (i < mChars.size() && mChars[i] == U'\n' && (i == end || mChars[i - 1] == U'\r')) ++units;
    return units;
}

TextLineMetrics TextField::getLineMetrics(int32_t line) const {
    if (line < 0 || line >= numLines())
        throw RangeError("Error #2006: The supplied index is out of bounds.", 2006);
    TextLineMetrics m;
    double top;
    // The layout also reports the top of the line; TextLineMetrics is not given it.
    mLayout.lineMetrics(line, m.x, top, m.width, m.ascent, m.descent, m.leading);
    m.height = m.ascent + m.descent + m.leading;
    return m;
}

std::string TextField::getLineText(int32_t line) const {
    if (line < 0 || line >= numLines())
        throw RangeError("Error #2006: The supplied index is out of bounds.", 2006);
    std::string out;
    size_t start = mLayout.lineOffset(line);
    for (size_t i = start; i < start + mLayout.lineLength(line); ++i) appendUtf8(out, mChars[i]);
    return out;
}

// Rebuilds all that is derived from text, formats and box. The order matters: styles first, then
// the layout that uses them, then the box that may follow the text, and last the decoration drawn
// at the final size.
void TextField::relayout() {
    FontLibrary& fonts = FontLibrary::instance();
    if (mFormats.empty()) mFormats.assign(1, mDefaultFormat);
    // mStyles runs parallel to mFormats, so an index in mFormatOf serves for both. Unset
    // attributes get their fallback here, and sizes below 1 are raised to 1.
    mStyles.resize(mFormats.size());
    for (size_t i = 0; i < mFormats.size(); ++i) {
        const TextFormat& f = mFormats[i];
        TextStyle& s = mStyles[i];
        s.face = fonts.resolve(f.font.value_or("_sans"), f.bold.value_or(false),
                               f.italic.value_or(false));
        s.size = std::max(1.0, f.size.value_or(12));
        s.color = f.color.value_or(0);
        s.underline = f.underline.value_or(false);
        s.align = f.align.value_or("left");
        s.leftMargin = f.leftMargin.value_or(0);
        s.rightMargin = f.rightMargin.value_or(0);
        s.indent = f.indent.value_or(0);
        s.leading = f.leading.value_or(0);
        s.letterSpacing = f.letterSpacing.value_or(0);
        s.kerning = f.kerning.value_or(false);
    }
    mLayout.layout(shownChars(), mFormatOf, mStyles, mWidth, mWordWrap);
    if (mAutoSize != AUTO_SIZE_NONE) {
        mHeight = mLayout.textHeight() + 2 * TextLayout::GUTTER;
        if (!mWordWrap) {
            // The shift keeps the chosen edge or the centre in place. When the width goes from 100
            // to 60, "center" moves the field by 20 and "right" by 40, times scaleX, since x is in
            // the parent's coordinates; "left" moves nothing.
            double newWidth = mLayout.textWidth() + 2 * TextLayout::GUTTER;
            double shift = mAutoSize == AUTO_SIZE_CENTER  ? (mWidth - newWidth) / 2
                           : mAutoSize == AUTO_SIZE_RIGHT ? mWidth - newWidth
                                                          : 0;
            mWidth = newWidth;
            if (shift != 0) setX(x() + shift * scaleX());
            // Lines were placed in the old box; place them again in the new one.
            mLayout.layout(shownChars(), mFormatOf, mStyles, mWidth, mWordWrap);
        }
    }
    mDecoration->clear();
    if (mBackground) {
        mDecoration->beginFill(mBackgroundColor);
        mDecoration->drawRect(0, 0, mWidth, mHeight);
        mDecoration->endFill();
    }
    if (mBorder) {
        mDecoration->lineStyle(1, mBorderColor);
        // The line is 1 wide and centred on its path, so the half-pixel inset keeps it within the
        // box: at width 100 the path runs from 0.5 to 99.5 and the line covers 0 to 100. Boxes
        // narrower than 1 are held at 0.
        mDecoration->drawRect(0.5, 0.5, std::max(0.0, mWidth - 1), std::max(0.0, mHeight - 1));
    }
    changed();
}

void TextField::rasterizeContent(const display::RasterTarget& target,
                                 const display::RasterTransform& t) const {
    mDecoration->rasterize(target, t);
    // Back to front: background and border, selection, text, caret. A field that is on no stage
    // has no focus and shows neither selection nor caret.
    const bool focused = stage() && stage()->focus() == this;
    if (focused && mSelBegin < mSelEnd) drawSelection(target, t);
    mLayout.draw(target, t, shownChars(), mStyles, mWidth, mHeight);
    if (focused && mSelBegin == mSelEnd && mType == TYPE_INPUT) drawCaret(target, t);
}

void TextField::fillBox(const display::RasterTarget& target, const display::RasterTransform& t,
                        double x, double y, double width, double height, uint32_t color) const {
    // Clipped to the field's box, as its text is.
    const double left = std::max(x, 0.0), top = std::max(y, 0.0);
    const double right = std::min(x + width, mWidth), bottom = std::min(y + height, mHeight);
    if (!(left < right && top < bottom) || !(t.alpha > 0)) return;
    // Edges are rounded, not sizes, and the loops leave out the far edge. Boxes that share an edge
    // therefore meet at the same pixel, with no gap and no column blended twice. The result is
    // also cut to the target, so blend gets coordinates inside it.
    const int x0 = std::max(0, static_cast<int>(std::lround(t.mapX(left))));
    const int y0 = std::max(0, static_cast<int>(std::lround(t.mapY(top))));
    const int x1 = std::min(target.width, static_cast<int>(std::lround(t.mapX(right))));
    const int y1 = std::min(target.height, static_cast<int>(std::lround(t.mapY(bottom))));
    // Opacity goes from 0..1 to 0..255 and is capped at 1: 0.5 becomes 128.
    const auto alpha = static_cast<uint32_t>(std::lround(255 * std::min(t.alpha, 1.0)));
    for (int py = y0; py < y1; ++py)
        for (int px = x0; px < x1; ++px) target.blend(px, py, color, alpha);
}

void TextField::drawSelection(const display::RasterTarget& target,
                              const display::RasterTransform& t) const {
    const size_t from = charAtUnit(mChars, mSelBegin), to = charAtUnit(mChars, mSelEnd);
    double x, y, width, height;
    for (size_t i = from; i < to; ++i) {
        // A character without a shown box is skipped, and the rest of the selection is still
        // drawn.
        if (!mLayout.charBoundaries(i, x, y, width, height)) continue;
        fillBox(target, t, x, y, width, height, SELECTION_COLOR);
    }
}

void TextField::drawCaret(const display::RasterTarget& target,
                          const display::RasterTransform& t) const {
    const size_t at = charAtUnit(mChars, mSelEnd);
    double x, top, height;
    mLayout.caretPlace(at, x, top, height);
    // The caret takes the colour of the text it follows.
    const uint32_t color = mChars.empty() ? mDefaultFormat.color.value_or(0)
                                          : mStyles[mFormatOf[at > 0 ? at - 1 : 0]].color;
    // One target pixel wide, whatever the scale.
    const double width = t.scaleX > 0 ? 1 / t.scaleX : 1;
    fillBox(target, t, std::min(x, mWidth - width), top, width, height, color);
}

const std::u32string& TextField::shownChars() const {
    if (!mDisplayAsPassword) return mChars;
    // One star per character, not per UTF-16 unit, so mFormatOf and all character indices from the
    // layout fit the masked text too. The returned reference is to a buffer that the next call
    // rewrites.
    mMasked.assign(mChars.size(), U'*');
    return mMasked;
}

void TextField::setType(const std::string& v) {
    if (v != TYPE_DYNAMIC && v != TYPE_INPUT)
        throw ArgumentError("Parameter type must be one of the accepted values.", 2008);
    mType = v;
}

void TextField::setDisplayAsPassword(bool v) {
    // The stars have other widths than the text, so a real change needs a new layout; setting the
    // same value skips that work.
    if (v == mDisplayAsPassword) return;
    mDisplayAsPassword = v;
    relayout();
}

void TextField::setMaxChars(int32_t v) {
    // A negative limit becomes 0, which means no limit.
    mMaxChars = std::max(0, v);
}

void TextField::setSelection(int32_t beginIndex, int32_t endIndex) {
    int32_t n = length();
    // Clamps first, then swaps: (7, 2) in a text of 5 units becomes (5, 2) and then 2 to 5. The
    // rest of the class relies on begin <= end. Lines do not depend on the selection, so a redraw
    // is enough.
    mSelBegin = std::clamp(beginIndex, 0, n);
    mSelEnd = std::clamp(endIndex, 0, n);
    if (mSelBegin > mSelEnd) std::swap(mSelBegin, mSelEnd);
    changed();
}

void TextField::clampSelection() {
    int32_t n = length();
    // Cutting both ends to the same limit cannot put them out of order.
    mSelBegin = std::min(mSelBegin, n);
    mSelEnd = std::min(mSelEnd, n);
}

bool TextField::restrictAllows(char32_t c) const {
    if (mRestrict.empty()) return true;
    std::u32string r = decodeUtf8(mRestrict);
    // Ranges ("a-z") and single characters are allowed; after a "^" they are refused until the
    // next "^"; a backslash takes the next character as it is.
    bool anyAllowList = false, allowed = false, refused = false, negate = false;
    for (size_t i = 0; i < r.size(); ++i) {
        char32_t a = r[i];
        if (a == U'^') {
            negate = !negate;
            continue;
        }
        if (a == U'\\' && i + 1 < r.size()) a = r[++i];
        char32_t b = a;
        // For "a-z", b becomes "z" and i stops on it, so the loop goes on after the range. A "-"
        // with nothing behind it does not form a range and counts as a character of its own.
        if (i + 2 < r.size() && r[i + 1] == U'-') {
            b = r[i + 2];
            if (b == U'\\' && i + 3 < r.size()) {
                b = r[i + 3];
                ++i;
            }
            i += 2;
        }
        if (!negate) anyAllowList = true;
        if (c >= a && c <= b) (negate ? refused : allowed) = true;
    }
    // A refusal wins over an allowance: "a-z^q" takes the letters a to z except q. With refusals
    // alone, as in "^0-9", there is no allow list, and everything but the digits passes.
    if (refused) return false;
    return allowed || !anyAllowList;
}

void TextField::replaceRange(int32_t beginIndex, int32_t endIndex, const std::u32string& chars) {
    // Both ends are converted before mChars changes, since the unit positions refer to the old
    // text.
    size_t from = charAtUnit(mChars, beginIndex), to = charAtUnit(mChars, endIndex);
    uint16_t f = formatIndex(mDefaultFormat);
    mChars.replace(from, to - from, chars);
    // The same range is cut from the format indices and refilled with the default format, keeping
    // one index per character. The UTF-8 text is then rebuilt from the characters. The selection
    // is left to the callers, which move it after this returns.
    mFormatOf.erase(mFormatOf.begin() + from, mFormatOf.begin() + to);
    mFormatOf.insert(mFormatOf.begin() + from, chars.size(), f);
    mText.clear();
    for (char32_t c : mChars) appendUtf8(mText, c);
    relayout();
}

void TextField::replaceSelectedText(const std::string& value) {
    std::u32string chars = decodeUtf8(value);
    int32_t units = 0;
    for (char32_t c : chars) units += c > 0xFFFF ? 2 : 1;
    replaceRange(mSelBegin, mSelEnd, chars);
    // The caret goes behind the new text, counted in UTF-16 units: begin 4 with "a" and U+1F600
    // put in gives 4 + 3 = 7.
    mSelBegin = mSelEnd = mSelBegin + units;
}

bool TextField::typeText(const std::string& value) {
    std::u32string chars;
    // The selected units will be replaced, so they count as free: with a limit of 5, a full text
    // and 2 units selected, there is room for 2. If code has set a longer text, room can be
    // negative and nothing fits.
    int32_t room = mMaxChars > 0 ? mMaxChars - (length() - (mSelEnd - mSelBegin)) : INT32_MAX;
    for (size_t i = 0; i < value.size();) {
        char32_t c = nextCodePoint(value, i);
        if ((c == U'\n' || c == U'\r') && !mMultiline) continue;
        if (c < 0x20 && c != U'\n' && c != U'\r' && c != U'\t') continue;
        if (!restrictAllows(c)) continue;
        int32_t units = c > 0xFFFF ? 2 : 1;
        // Stops at the first character that does not fit, so a pair that needs 2 units is not cut
        // in half, nor passed over for a shorter character behind it.
        if (units > room) break;
        room -= units;
        chars.push_back(c);
    }
    // Nothing that may be typed: the selection stays as it is.
    if (chars.empty()) return false;
    int32_t units = 0;
    for (char32_t c : chars) units += c > 0xFFFF ? 2 : 1;
    replaceRange(mSelBegin, mSelEnd, chars);
    mSelBegin = mSelEnd = mSelBegin + units;
    return true;
}

// In "a", U+1F600, "b", a step left from 3 gives 1 and a step right from 1 gives 3. At either end
// of the text the index stays where it is.
int32_t TextField::stepUnits(int32_t index, int direction) const {
    // Moves over one character, a pair of UTF-16 code units as one.
    int32_t u = 0;
    for (char32_t c : mChars) {
        int32_t w = c > 0xFFFF ? 2 : 1;
        if (direction < 0 && u + w >= index) return u;
        if (direction > 0 && u >= index) return u + w;
        u += w;
    }
    return direction < 0 ? 0 : u;
}

int32_t TextField::getCharIndexAtPoint(double x, double y) const {
    long i = mLayout.charIndexAtPoint(x, y);
    // A negative index from the layout means no character there; it must not reach the loop, whose
    // result of 0 would name the first character.
    if (i < 0) return -1;
    int32_t units = 0;
    for (long k = 0; k < i; ++k) units += mChars[k] > 0xFFFF ? 2 : 1;
    return units;
}

bool TextField::getCharBoundaries(int32_t charIndex, double& x, double& y, double& width,
                                  double& height) const {
    if (charIndex < 0) return false;
    return mLayout.charBoundaries(charAtUnit(mChars, charIndex), x, y, width, height);
}

void TextField::keyDefault(const events::Event& event) {
    bool input = mType == TYPE_INPUT;
    // Entered text arrives as a text event; key events serve only for editing and moving. The
    // change event goes out only when typeText put something in.
    if (auto* text = dynamic_cast<const events::TextEvent*>(&event)) {
        if (input && typeText(text->text())) dispatchEventType(CHANGE);
        return;
    }
    auto* key = dynamic_cast<const events::KeyboardEvent*>(&event);
    if (!key || key->type() != events::KeyboardEvent::KEY_DOWN) return;
    int32_t n = length();
    bool edited = false;
    switch (key->keyCode()) {
        case 8:   // Backspace
        case 46:  // Delete
            if (!input) return;
            // Without a selection, the key first selects one whole character beside the caret, so
            // one removal serves both cases. At the start of the text for Backspace, or the end
            // for Delete, the selection stays empty, and the method returns with no change event.
            if (mSelBegin == mSelEnd) {
                if (key->keyCode() == 8 && mSelBegin > 0)
                    mSelBegin = stepUnits(mSelBegin, -1);
                else if (key->keyCode() == 46 && mSelEnd < n)
                    mSelEnd = stepUnits(mSelEnd, 1);
            }
            if (mSelBegin == mSelEnd) return;
            replaceRange(mSelBegin, mSelEnd, {});
            mSelEnd = mSelBegin;
            edited = true;
            break;
        case 13:  // Enter
            // Goes through typeText, so the length limit and the restrict rules hold for the break
            // as well.
            if (input && mMultiline) edited = typeText("\n");
            break;
        case 37:  // Left
            // With a selection, Left only collapses it to its beginning, and Right to its end;
            // without one, the caret moves by one character. Both ends get the same value, so
            // nothing stays selected.
            setSelection(mSelBegin == mSelEnd ? stepUnits(mSelBegin, -1) : mSelBegin,
                         mSelBegin == mSelEnd ? stepUnits(mSelBegin, -1) : mSelBegin);
            break;
        case 39:  // Right
            setSelection(mSelBegin == mSelEnd ? stepUnits(mSelEnd, 1) : mSelEnd,
                         mSelBegin == mSelEnd ? stepUnits(mSelEnd, 1) : mSelEnd);
            break;
        case 36:  // Home
            setSelection(0, 0);
            break;
        case 35:  // End
            setSelection(n, n);
            break;
        case 65:  // A: with Control, select all
            if (key->ctrlKey()) setSelection(0, n);
            break;
        default:
            break;
    }
    // Dispatched last, when text, layout and caret already agree, so a listener that reads or
    // changes the field finds it complete.
    if (edited) dispatchEventType(CHANGE);
}

}  // namespace platform::text
