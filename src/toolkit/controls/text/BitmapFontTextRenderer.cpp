/*
 * Turns a string into positioned glyph quads in one pass over its UTF-16 units and computes the
 * size they take. Validation enters at draw, which picks the format, has refreshBatching clear the
 * previous output and then runs layoutCharacters over the units getTruncatedText prepared. Records
 * of lines that may still move wait in the shared buffer; settled ones go into the quad batch or,
 * paired by index with images, into mLocations. measureText repeats the line-breaking steps
 * without placing anything, so a change to either loop belongs in both. render later adds the
 * pixel offset to the stored positions.
 */
#include "toolkit/controls/text/BitmapFontTextRenderer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/display/Image.h"
#include "engine/display/QuadBatch.h"
#include "engine/text/BitmapChar.h"
#include "engine/text/BitmapFont.h"
#include "platform/PropertyTable.h"
#include "platform/Text16.h"
#include "platform/Trace.h"
#include "platform/geom/Matrix.h"
#include "platform/text/LineBreak.h"

namespace toolkit::controls::text {

using engine::display::Image;
using engine::display::QuadBatch;
using engine::text::BitmapChar;
using engine::text::BitmapFont;
using platform::geom::Point;
using toolkit::text::BitmapFontTextFormat;

namespace {

// Marks the start of a line, where no glyph precedes. It lies outside the range of a UTF-16 unit
// (0 to 65535), so it cannot be mistaken for a real one.
constexpr int32_t kNoCode = -1;

// Also asked about the previous code: kNoCode is not whitespace, so the first glyph of a line does
// not count as the start of a new word.
bool isWhitespace(int32_t code) {
    return code == BitmapFontTextRenderer::CHARACTER_ID_SPACE ||
           code == BitmapFontTextRenderer::CHARACTER_ID_TAB;
}

bool isLineBreak(int32_t code) {
    return code == BitmapFontTextRenderer::CHARACTER_ID_LINE_FEED ||
           code == BitmapFontTextRenderer::CHARACTER_ID_CARRIAGE_RETURN;
}

// The format's size relative to its font's own; NaN means the font's own size.
double scaleOf(const BitmapFontTextFormat& format) {
    // A format size of 24 with a font made at size 16 gives 1.5. Advances, glyph offsets and the
    // line height are multiplied by this factor.
    return std::isnan(format.size) ? 1.0 : format.size / format.font->size();
}

// Refills `out` with the UTF-16 code units of `text` (keeps its capacity).
void fillUnits(const std::string& text, std::u16string& out) {
    out.clear();
    // The loop has no increment of its own because nextCodePoint moves i past the bytes it read.
    for (size_t i = 0; i < text.size();) {
        const char32_t cp = platform::nextCodePoint(text, i);
        if (cp >= 0x10000) {
            // Code points above the 16-bit range become a surrogate pair. U+1F600 leaves 0xF600
            // after the subtraction; its upper bits (0x3D) give 0xD83D and its lower ten bits
            // (0x200) give 0xDE00. The layout loops then look up each half as a code of its own.
            out.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
}

// A glyph without an area (a space, as fonts usually describe it) moves the pen but shows
// nothing; an image of it could not even be made.
bool hasArea(const BitmapChar& glyph) {
    return glyph.width() > 0 && glyph.height() > 0;
}

// Returns zero at a line start, so callers can add the result without testing for a first glyph.
// Callers must reset their previous code at every line break, or the new line would kern against
// the end of the old one.
double kerningOf(const BitmapChar& glyph, bool kerning, int32_t previous) {
    return kerning && previous != kNoCode ? glyph.getKerning(previous) : 0.0;
}

}  // namespace

// The state all renderers share: the line buffer of the layout in progress, the free glyph
// records and the stamp image. A layout runs to its end without yielding and empties the
// buffer when it starts, so sharing them is safe.
struct BitmapFontTextRenderer::Shared {
    CharLocationList buffer;
    // Owns the free records. A record is in exactly one place at a time: here, in the buffer, in
    // some renderer's mLocations, or in a local variable on its way between them.
    CharLocationList pool;
    platform::Ref<Image> helperImage;
    // Scratch values without meaning between calls: render fills the matrix and draw has the point
    // filled before reading them.
    platform::geom::Matrix helperMatrix;
    Point helperPoint;
};

BitmapFontTextRenderer::Shared& BitmapFontTextRenderer::shared() {
    // Never destroyed: the stamp image holds a texture, which must not be released after the
    // GPU context has gone at exit.
    static Shared* state = new Shared();
    return *state;
}

void BitmapFontTextRenderer::resetForTesting() {
    Shared& state = shared();
    state.buffer.clear();
    state.pool.clear();
    state.helperImage = nullptr;
}

size_t BitmapFontTextRenderer::pooledLocationCount() {
    return shared().pool.size();
}

// A reused record still carries the scale and position of its last use, since only the glyph is
// cleared on return. The caller has to set all four fields, as layoutCharacters does.
std::unique_ptr<BitmapFontTextRenderer::CharLocation> BitmapFontTextRenderer::takeLocation() {
    CharLocationList& pool = shared().pool;
    if (pool.empty()) return std::make_unique<CharLocation>();
    std::unique_ptr<CharLocation> location = std::move(pool.back());
    pool.pop_back();
    return location;
}

void BitmapFontTextRenderer::returnToPool(std::unique_ptr<CharLocation> location) {
    // Drops the pointer so that a free record does not keep referring to a glyph whose font may go
    // away while the record waits.
    location->glyph = nullptr;
    shared().pool.push_back(std::move(location));
}

BitmapFontTextRenderer::BitmapFontTextRenderer() {
    shared();
    setIsQuickHitAreaEnabled(true);
}

BitmapFontTextRenderer::~BitmapFontTextRenderer() {
    // Finds an empty list when dispose has already handed the records back, so running both is
    // harmless; it matters for a renderer destroyed without dispose.
    moveLocationsToPool();
}

const platform::PropertyTable& BitmapFontTextRenderer::propertyTable() {
    // Built once, on the first call, and chained to the base control's table so that inherited
    // properties are found too. The baseline entry has a getter alone and is therefore read-only.
    static const platform::PropertyTable table = [] {
        platform::PropertyTable t(&ToolkitControl::propertyTable());
        using C = BitmapFontTextRenderer;
        t.add<C>("textFormat", &C::textFormat, &C::setTextFormat)
            .add<C>("disabledTextFormat", &C::disabledTextFormat, &C::setDisabledTextFormat)
            .add<C>("text", &C::text, &C::setText)
            .add<C>("smoothing", &C::smoothing, &C::setSmoothing)
            .add<C>("wordWrap", &C::wordWrap, &C::setWordWrap)
            .add<C>("snapToPixels", &C::snapToPixels, &C::setSnapToPixels)
            .add<C>("truncationText", &C::truncationText, &C::setTruncationText)
            .add<C>("useSeparateBatch", &C::useSeparateBatch, &C::setUseSeparateBatch)
            .add<C>("baseline", &C::baseline);
        return t;
    }();
    return table;
}

const platform::PropertyTable* BitmapFontTextRenderer::properties() const {
    return &propertyTable();
}

void BitmapFontTextRenderer::setTextFormat(BitmapFontTextFormat* value) {
    if (mTextFormat.get() == value) return;
    mTextFormat = value;
    invalidate(INVALIDATION_FLAG_STYLES);
}

void BitmapFontTextRenderer::setDisabledTextFormat(BitmapFontTextFormat* value) {
    if (mDisabledTextFormat.get() == value) return;
    mDisabledTextFormat = value;
    invalidate(INVALIDATION_FLAG_STYLES);
}

void BitmapFontTextRenderer::setText(std::string value) {
    if (mText == value) return;
    mText = std::move(value);
    // The conversion to UTF-16 waits until refreshUnits is next called, by measuring or by layout,
    // so several text changes in a row cost one conversion.
    mUnitsStale = true;
    invalidate(INVALIDATION_FLAG_DATA);
}

void BitmapFontTextRenderer::setSmoothing(std::string value) {
    if (mSmoothing == value) return;
    mSmoothing = std::move(value);
    invalidate(INVALIDATION_FLAG_STYLES);
}

void BitmapFontTextRenderer::setWordWrap(bool value) {
    if (mWordWrap == value) return;
    mWordWrap = value;
    invalidate(INVALIDATION_FLAG_STYLES);
}

void BitmapFontTextRenderer::setSnapToPixels(bool value) {
    if (mSnapToPixels == value) return;
    mSnapToPixels = value;
    invalidate(INVALIDATION_FLAG_STYLES);
}

void BitmapFontTextRenderer::setTruncationText(std::string value) {
    if (mTruncationText == value) return;
    mTruncationText = std::move(value);
    mTruncationUnitsStale = true;
    invalidate(INVALIDATION_FLAG_DATA);
}

void BitmapFontTextRenderer::setUseSeparateBatch(bool value) {
    if (mUseSeparateBatch == value) return;
    mUseSeparateBatch = value;
    invalidate(INVALIDATION_FLAG_STYLES);
}

double BitmapFontTextRenderer::baseline() const {
    if (!mTextFormat || !mTextFormat->font) return 0;
    const BitmapFont& font = *mTextFormat->font;
    const double scale = scaleOf(*mTextFormat);
    // A font that gives no baseline (NaN) falls back to its line height: 20 units at scale 1.5
    // puts the baseline at 30.
    return (std::isnan(font.baseline()) ? font.lineHeight() : font.baseline()) * scale;
}

void BitmapFontTextRenderer::dispose() {
    moveLocationsToPool();
    ToolkitControl::dispose();
}

void BitmapFontTextRenderer::render(engine::core::RenderSupport& support, double parentAlpha) {
    double offsetX = 0;
    double offsetY = 0;
    if (mSnapToPixels) {
        platform::geom::Matrix& matrix = shared().helperMatrix;
        getTransformationMatrix(stage(), &matrix);
        // The shift to the nearest whole pixel, halves going up: a stage position of 10.3 gives
        // -0.3 and 10.5 gives +0.5. It is applied to the children and not to this control, so the
        // next frame starts from the same matrix and the shifts do not add up.
        offsetX = std::floor(matrix.tx + 0.5) - matrix.tx;
        offsetY = std::floor(matrix.ty + 0.5) - matrix.ty;
    }
    if (mCharacterBatch) {
        mCharacterBatch->setX(offsetX);
        mCharacterBatch->setY(offsetY);
    }
    // In batch mode both lists are empty and only the batch moves. In image mode they match by
    // index, but dispose empties mLocations alone, so the shorter length bounds the loop. Images
    // get their position here, since addLocation does not set one.
    const size_t placed = std::min(mImages.size(), mLocations.size());
    for (size_t i = 0; i < placed; ++i) {
        mImages[i]->setX(offsetX + mLocations[i]->x);
        mImages[i]->setY(offsetY + mLocations[i]->y);
    }
    ToolkitControl::render(support, parentAlpha);
}

void BitmapFontTextRenderer::refreshUnits() {
    if (!mUnitsStale) return;
    fillUnits(mText, mUnits);
    mUnitsStale = false;
}

double BitmapFontTextRenderer::lineWidthLimit() const {
    // NaN stands for an explicit width that was not set.
    return std::isnan(explicitWidth) ? maxWidth() : explicitWidth;
}

void BitmapFontTextRenderer::traceMissing(char16_t unit, const BitmapFont& font) const {
    platform::trace("Missing character " + platform::fromCharCode(static_cast<double>(unit)) +
                    " in font " + font.name() + ".");
}

Point BitmapFontTextRenderer::measureText(Point* result) {
    // Measuring can be asked for before validation has run, when currentTextFormat may still be
    // the earlier choice or null. The invalidation flags are left alone, so draw still does its
    // own work later.
    if (isInvalid(INVALIDATION_FLAG_STYLES) || isInvalid(INVALIDATION_FLAG_STATE)) {
        refreshTextFormat();
    }
    Point size(0, 0);
    refreshUnits();
    if (currentTextFormat && currentTextFormat->font && !mUnits.empty()) {
        const BitmapFontTextFormat& format = *currentTextFormat;
        const BitmapFont& font = *format.font;
        const double scale = scaleOf(format);
        const double lineHeight = font.lineHeight() * scale;
        const double spacing = format.letterSpacing;
        const double limit = lineWidthLimit();
        double maxX = 0, x = 0, y = 0, startX = 0, whitespaceWidth = 0;
        int32_t previous = kNoCode;
        int wordCount = 0;
        for (const char16_t unit : mUnits) {
            const int32_t code = unit;
            if (isLineBreak(code)) {
                // Letter spacing is added after each glyph but does not belong after the last one:
                // three glyphs of 10 with spacing 2 reach 36, and the line is 34 wide. The clamp
                // keeps an empty line at 0 instead of minus the spacing.
                x = std::max(0.0, x - spacing);
                maxX = std::max(maxX, x);
                previous = kNoCode;
                wordCount = 0;
                startX = 0;
                whitespaceWidth = 0;
                y += lineHeight;
                x = 0;
                continue;
            }
            const BitmapChar* glyph = font.getChar(code);
            if (!glyph) {
                traceMissing(unit, font);
                continue;
            }
            x += kerningOf(*glyph, format.isKerningEnabled, previous);
            const double advance = glyph->xAdvance() * scale;
            if (mWordWrap) {
                if (isWhitespace(code)) {
                    // Adds up a run of whitespace and starts over at the first one of a new run.
                    // The sum is taken off the line's width if the break falls right after this
                    // run, so that trailing spaces do not widen the text.
                    whitespaceWidth = isWhitespace(previous) ? whitespaceWidth + advance : advance;
                } else if (isWhitespace(previous)) {
                    ++wordCount;
                    startX = x;
                } else if (previous != kNoCode &&
                           platform::text::canBreakInside(static_cast<char32_t>(previous), code)) {
                    ++wordCount;
                    startX = x;
                    // This break has no whitespace before it; a sum left from an earlier run would
                    // wrongly shorten the line.
                    whitespaceWidth = 0;
                }
                // Breaks before the current word, not before the current glyph. With glyphs 10
                // wide, no spacing and a limit of 35, "ab cd" reaches c at x 30: the first line is
                // 30 - 10 = 20 wide and c restarts at 0. The first word of a line has wordCount 0,
                // so a single word wider than the limit stays whole and overflows.
                if (wordCount > 0 && x + advance > limit) {
                    maxX = std::max(maxX, startX - whitespaceWidth);
                    wordCount = 0;
                    whitespaceWidth = 0;
                    y += lineHeight;
                    x -= startX;
                    startX = 0;
                }
            }
            previous = code;
            x += advance + spacing;
        }
        x = std::max(0.0, x - spacing);
        maxX = std::max(maxX, x);
        size = Point(maxX, y + font.lineHeight() * scale);
    }
    if (result) *result = size;
    return size;
}

void BitmapFontTextRenderer::draw() {
    const bool dataInvalid = isInvalid(INVALIDATION_FLAG_DATA);
    const bool stylesInvalid = isInvalid(INVALIDATION_FLAG_STYLES);
    const bool sizeInvalid = isInvalid(INVALIDATION_FLAG_SIZE);
    const bool stateInvalid = isInvalid(INVALIDATION_FLAG_STATE);
    if (stylesInvalid || stateInvalid) refreshTextFormat();
    if (!dataInvalid && !stylesInvalid && !sizeInvalid) return;
    // Runs before the test for empty text, because that path relies on the batch having been reset
    // and the records returned.
    refreshBatching();
    if (!currentTextFormat || !currentTextFormat->font || mText.empty()) {
        // Nothing to draw: the images of an earlier text go too (the batch is already empty).
        for (const auto& image : mImages) image->removeFromParent(true);
        mImages.clear();
        setSizeInternal(0, 0, false);
        return;
    }
    Point& size = shared().helperPoint;
    layoutCharacters(&size);
    setSizeInternal(size.x, size.y, false);
}

void BitmapFontTextRenderer::refreshTextFormat() {
    if (!isEnabled() && mDisabledTextFormat) {
        currentTextFormat = mDisabledTextFormat;
    } else {
        currentTextFormat = mTextFormat;
    }
}

void BitmapFontTextRenderer::moveLocationsToPool() {
    for (auto& location : mLocations) returnToPool(std::move(location));
    mLocations.clear();
}

void BitmapFontTextRenderer::refreshBatching() {
    // Comes first in either mode: the records describe the previous layout, and layoutCharacters
    // appends to mLocations without clearing it.
    moveLocationsToPool();
    if (mUseSeparateBatch) {
        if (!mCharacterBatch) {
            mCharacterBatch = platform::make<QuadBatch>();
            mCharacterBatch->setTouchable(false);
            addChild(mCharacterBatch.get());
        }
        mCharacterBatch->reset();
        // Leaving image mode, the images have to go as children too, or the old glyphs would still
        // show beside the batch.
        for (const auto& image : mImages) image->removeFromParent(true);
        for (const auto& image : mImageCache) {
            if (image) image->removeFromParent(true);
        }
        mImages.clear();
        mImageCache.clear();
    } else if (mCharacterBatch) {
        mCharacterBatch->removeFromParent(true);
        mCharacterBatch = nullptr;
    }
}

void BitmapFontTextRenderer::getTruncatedText() {
    mDrawnUnits.clear();
    refreshUnits();
    if (mUnits.empty()) return;
    const double maxWidth = this->maxWidth();
    // Only a single unwrapped line is cut, and only against the maximum width; the explicit width
    // plays no part here. The caller must have made sure that a format and font exist, as draw
    // does.
    if (maxWidth == std::numeric_limits<double>::infinity() || mWordWrap ||
        std::any_of(mUnits.begin(), mUnits.end(), [](char16_t u) { return isLineBreak(u); })) {
        mDrawnUnits.assign(mUnits);
        return;
    }
    if (mTruncationUnitsStale) {
        fillUnits(mTruncationText, mTruncationUnits);
        mTruncationUnitsStale = false;
    }
    const BitmapFontTextFormat& format = *currentTextFormat;
    const BitmapFont& font = *format.font;
    const double scale = scaleOf(format);
    const double spacing = format.letterSpacing;
    const bool kerning = format.isKerningEnabled;

    double x = 0;
    int32_t previous = kNoCode;
    size_t truncationIndex = mUnits.size();
    for (size_t i = 0; i < mUnits.size(); ++i) {
        const BitmapChar* glyph = font.getChar(mUnits[i]);
        // Skipped without a trace, as layoutCharacters reports missing characters for the units it
        // draws.
        if (!glyph) continue;
        x += kerningOf(*glyph, kerning, previous) + glyph->xAdvance() * scale;
        // Tested before the spacing is added, because spacing after the last glyph does not count
        // towards the width.
        if (x > maxWidth) {
            truncationIndex = i;
            break;
        }
        x += spacing;
        previous = mUnits[i];
    }
    if (truncationIndex == mUnits.size()) {
        mDrawnUnits.assign(mUnits);
        return;
    }
    // Adds the truncation text to the width that already went over the limit, so the loop below
    // has only to subtract glyphs until the sum fits.
    for (const char16_t unit : mTruncationUnits) {
        const BitmapChar* glyph = font.getChar(unit);
        if (!glyph) continue;
        x += kerningOf(*glyph, kerning, previous) + glyph->xAdvance() * scale + spacing;
        previous = unit;
    }
    x -= spacing;
    // Counts down from truncationIndex to 0; the decrement inside the test keeps the unsigned
    // index from running below zero. With glyphs 10 wide, dots 5 wide, no spacing or kerning and a
    // limit of 45, "abcdef" overflows at e with 50. The dots make it 65, dropping e gives 55 and
    // dropping d gives 45, so "abc..." is drawn.
    for (size_t i = truncationIndex + 1; i-- > 0;) {
        const BitmapChar* glyph = font.getChar(mUnits[i]);
        if (!glyph) continue;
        const int32_t before = i > 0 ? static_cast<int32_t>(mUnits[i - 1]) : kNoCode;
        x -= kerningOf(*glyph, kerning, before) + glyph->xAdvance() * scale + spacing;
        if (x <= maxWidth) {
            mDrawnUnits.assign(mUnits, 0, i);
            mDrawnUnits.append(mTruncationUnits);
            return;
        }
    }
    // Reached when no prefix leaves enough room; the truncation text then stands alone, itself
    // uncut.
    mDrawnUnits.assign(mTruncationUnits);
}

Point BitmapFontTextRenderer::layoutCharacters(Point* result) {
    const BitmapFontTextFormat& format = *currentTextFormat;
    const BitmapFont& font = *format.font;
    const double scale = scaleOf(format);
    const double lineHeight = font.lineHeight() * scale;
    const double spacing = format.letterSpacing;
    const bool kerning = format.isKerningEnabled;
    const double limit = lineWidthLimit();
    getTruncatedText();
    const bool isAligned = format.align != "left";
    const bool isLeft = !isAligned;
    // Aligned lines must wait until their width is known, and wrapped words until it is clear
    // which line they end on. Plain left-aligned text without wrapping is final at once and skips
    // the buffer.
    const bool buffered = isAligned || mWordWrap;

    CharLocationList& buffer = shared().buffer;
    for (auto& location : buffer) returnToPool(std::move(location));
    buffer.clear();
    if (!mUseSeparateBatch) {
        // The images of the last layout become the cache to draw from, and mImages takes over the
        // cache vector, which the previous layout left empty. Swapping keeps the capacity of both.
        std::swap(mImages, mImageCache);
        mNextCachedImage = 0;
    }

    double maxX = 0, x = 0, y = 0, startX = 0, whitespaceWidth = 0;
    int32_t previous = kNoCode;
    int wordCount = 0;
    size_t wordLength = 0;
    for (const char16_t unit : mDrawnUnits) {
        const int32_t code = unit;
        if (isLineBreak(code)) {
            x = std::max(0.0, x - spacing);
            if (buffered) {
                alignBuffer(limit, x, 0);
                addBufferToBatch(0);
            }
            maxX = std::max(maxX, x);
            previous = kNoCode;
            wordLength = 0;
            wordCount = 0;
            y += lineHeight;
            x = 0;
            startX = 0;
            whitespaceWidth = 0;
            continue;
        }
        BitmapChar* glyph = font.getChar(code);
        if (!glyph) {
            traceMissing(unit, font);
            continue;
        }
        x += kerningOf(*glyph, kerning, previous);
        const double advance = glyph->xAdvance() * scale;
        if (mWordWrap) {
            if (isWhitespace(code)) {
                whitespaceWidth = isWhitespace(previous) ? whitespaceWidth + advance : advance;
            } else if (isWhitespace(previous) ||
                       (previous != kNoCode &&
                        platform::text::canBreakInside(static_cast<char32_t>(previous), code))) {
                // A word starts after a space, and so does each CJK character a line may start
                // with.
                if (!isWhitespace(previous)) whitespaceWidth = 0;
                ++wordCount;
                wordLength = 0;
                // Left-aligned lines are final up to here: the buffer keeps only this word.
                if (isLeft) addBufferToBatch(0);
                // Remembers where the word begins, so that a later glyph of the same word can
                // still carry the whole word to the next line.
                startX = x;
            }
            if (wordCount > 0 && x + advance > limit) {
                if (isAligned) {
                    // Trim, align and flush must run in this order: trimming and aligning work on
                    // records still in the buffer. The last wordLength records, the word that is
                    // moving down, are left out of all three.
                    trimBuffer(wordLength);
                    alignBuffer(limit, startX - whitespaceWidth, wordLength);
                    addBufferToBatch(wordLength);
                }
                // Now only the unfinished word is buffered. With glyphs 10 wide and a limit of 45,
                // the d of "ab cd" overflows at x 40; c moves from 30 to 0 and one line down, and
                // d follows at 10.
                moveBufferedCharacters(-startX, lineHeight, 0);
                maxX = std::max(maxX, startX - whitespaceWidth);
                wordLength = 0;
                wordCount = 0;
                y += lineHeight;
                x -= startX;
                startX = 0;
                whitespaceWidth = 0;
            }
        }
        const double placedX = x + glyph->xOffset() * scale;
        const double placedY = y + glyph->yOffset() * scale;
        // A record is needed when the glyph may still move or when render has to position its
        // image. An unbuffered glyph in batch mode goes straight in without one.
        if (buffered || !mUseSeparateBatch) {
            std::unique_ptr<CharLocation> location = takeLocation();
            location->glyph = glyph;
            location->x = placedX;
            location->y = placedY;
            location->scale = scale;
            if (buffered) {
                buffer.push_back(std::move(location));
                ++wordLength;
            } else {
                addLocation(std::move(location));
            }
        } else {
            addCharacterToBatch(glyph, placedX, placedY, scale);
        }
        previous = code;
        x += advance + spacing;
    }
    x = std::max(0.0, x - spacing);
    if (buffered) {
        alignBuffer(limit, x, 0);
        addBufferToBatch(0);
    }
    maxX = std::max(maxX, x);

    if (!mUseSeparateBatch) {
        // The text now shows fewer glyphs than before, so the unused images leave the display
        // list. Entries before mNextCachedImage were moved out and must not be touched.
        for (size_t i = mNextCachedImage; i < mImageCache.size(); ++i) {
            mImageCache[i]->removeFromParent(true);
        }
        mImageCache.clear();
        mNextCachedImage = 0;
    }
    const Point size(maxX, y + font.lineHeight() * scale);
    if (result) *result = size;
    return size;
}

// Drops the whitespace at the end of the line part and hands its records back. The skipped tail
// keeps its length, so the same skipCount stays valid for the calls that follow.
void BitmapFontTextRenderer::trimBuffer(size_t skipCount) {
    CharLocationList& buffer = shared().buffer;
    const size_t lineEnd = buffer.size() - std::min(skipCount, buffer.size());
    size_t trimmedStart = lineEnd;
    while (trimmedStart > 0 && isWhitespace(buffer[trimmedStart - 1]->glyph->charID())) {
        --trimmedStart;
    }
    if (trimmedStart == lineEnd) return;
    for (size_t i = trimmedStart; i < lineEnd; ++i) returnToPool(std::move(buffer[i]));
    buffer.erase(buffer.begin() + static_cast<std::ptrdiff_t>(trimmedStart),
                 buffer.begin() + static_cast<std::ptrdiff_t>(lineEnd));
}

void BitmapFontTextRenderer::alignBuffer(double maxLineWidth, double currentLineWidth,
                                         size_t skipCount) {
    // Without a finite width a line has nothing to align against: it stays where it is.
    if (std::isinf(maxLineWidth)) return;
    const std::string& align = currentTextFormat->align;
    double offset = 0;
    if (align == "center") {
        offset = (maxLineWidth - currentLineWidth) / 2;
    } else if (align == "right") {
        offset = maxLineWidth - currentLineWidth;
    } else {
        return;
    }
    moveBufferedCharacters(offset, 0, skipCount);
}

void BitmapFontTextRenderer::moveBufferedCharacters(double xOffset, double yOffset,
                                                    size_t skipCount) {
    CharLocationList& buffer = shared().buffer;
    // Clamping skipCount keeps the unsigned subtraction from wrapping round when it exceeds the
    // buffer size.
    const size_t lineEnd = buffer.size() - std::min(skipCount, buffer.size());
    for (size_t i = 0; i < lineEnd; ++i) {
        buffer[i]->x += xOffset;
        buffer[i]->y += yOffset;
    }
}

void BitmapFontTextRenderer::addBufferToBatch(size_t skipCount) {
    CharLocationList& buffer = shared().buffer;
    const size_t lineEnd = buffer.size() - std::min(skipCount, buffer.size());
    for (size_t i = 0; i < lineEnd; ++i) {
        std::unique_ptr<CharLocation> location = std::move(buffer[i]);
        if (mUseSeparateBatch) {
            addCharacterToBatch(location->glyph, location->x, location->y, location->scale);
            returnToPool(std::move(location));
        } else {
            addLocation(std::move(location));
        }
    }
    // The flushed entries are null after the move, so they must be erased before other methods
    // walk the buffer. What remains is the skipped tail, now at the front as the start of the next
    // line.
    buffer.erase(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(lineEnd));
}

void BitmapFontTextRenderer::addCharacterToBatch(BitmapChar* glyph, double x, double y,
                                                 double scale) {
    if (!hasArea(*glyph)) return;
    platform::Ref<Image>& stamp = shared().helperImage;
    if (!stamp) {
        stamp = platform::make<Image>(glyph->texture());
    } else {
        // The stamp was last used for another glyph, perhaps by another renderer, so the texture,
        // size, scale, position, color and smoothing are all set again each time.
        stamp->setTexture(glyph->texture());
        stamp->readjustSize();
    }
    stamp->setScaleX(scale);
    stamp->setScaleY(scale);
    stamp->setX(x);
    stamp->setY(y);
    stamp->setColor(currentTextFormat->color);
    stamp->setSmoothing(mSmoothing);
    mCharacterBatch->addImage(*stamp, 1.0);
}

void BitmapFontTextRenderer::addLocation(std::unique_ptr<CharLocation> location) {
    // The record goes back before either list grows, which keeps mImages and mLocations the same
    // length and in step.
    if (!hasArea(*location->glyph)) {
        returnToPool(std::move(location));
        return;
    }
    platform::Ref<Image> image;
    if (mNextCachedImage < mImageCache.size()) {
        // A cached image is already a child of this control, so only a newly made one needs
        // addChild. Moving it out leaves its slot unused while mImages takes over the reference.
        image = std::move(mImageCache[mNextCachedImage++]);
        image->setTexture(location->glyph->texture());
        image->readjustSize();
    } else {
        image = platform::make<Image>(location->glyph->texture());
        addChild(image.get());
    }
    image->setScaleX(location->scale);
    image->setScaleY(location->scale);
    image->setSmoothing(mSmoothing);
    image->setColor(currentTextFormat->color);
    mImages.push_back(std::move(image));
    mLocations.push_back(std::move(location));
}

}  // namespace toolkit::controls::text
