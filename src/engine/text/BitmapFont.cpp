/*
 * Builds a table of glyphs from a font XML and one texture, then places text with it. Construction
 * reads the metrics and glyph regions, dividing texture pixels by the texture's scale, and stores
 * the glyphs by character id. Both drawing calls go through one layout routine, which breaks the
 * text into lines in the font's own units, retries at smaller sizes when asked, aligns the lines
 * and scales them to the caller's units. The layout buffers and the helper image are shared by all
 * calls on a font, so a placement list has to be used up before the next layout.
 */
#include "engine/text/BitmapFont.h"

#include <pugixml.hpp>

#include <cmath>
#include <limits>

#include "engine/display/Image.h"
#include "engine/display/QuadBatch.h"
#include "engine/display/Sprite.h"
#include "engine/text/BitmapChar.h"
#include "engine/text/MiniBitmapFont.h"
#include "engine/textures/Texture.h"
#include "engine/textures/TextureSmoothing.h"
#include "engine/utils/HAlign.h"
#include "engine/utils/VAlign.h"
#include "engine/utils/XmlRegions.h"
#include "engine/utils/cleanMasterString.h"
#include "platform/Convert.h"
#include "platform/Error.h"
#include "platform/Text16.h"
#include "platform/Trace.h"
#include "platform/text/LineBreak.h"

namespace engine::text {

namespace {

constexpr char16_t CHAR_SPACE = 32;
constexpr char16_t CHAR_TAB = 9;
constexpr char16_t CHAR_NEWLINE = 10;
constexpr char16_t CHAR_CARRIAGE_RETURN = 13;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// The leading decimal number of an attribute's text; NaN when there is none.
double decimalAttribute(const pugi::xml_attribute& attribute) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    if (!attribute) return nan;
    std::string_view s = attribute.value();
    size_t i = 0;
    while (i < s.size() && isSpace(s[i])) ++i;
    const size_t start = i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    // The word may follow a sign, so "-Infinity" gives negative infinity.
    if (s.substr(i, 8) == "Infinity") {
        return s[start] == '-' ? -std::numeric_limits<double>::infinity()
                               : std::numeric_limits<double>::infinity();
    }
    size_t digits = 0;
    while (i < s.size() && isDigit(s[i])) ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && isDigit(s[i])) ++i, ++digits;
    }
    // A lone sign or point has no digit and counts as no number.
    if (digits == 0) return nan;
    // An exponent is taken in only if a digit follows it: "12e3" reads as 12000, while "12em"
    // stops at 12.
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
        if (j < s.size() && isDigit(s[j])) {
            while (j < s.size() && isDigit(s[j])) ++j;
            i = j;
        }
    }
    return platform::toNumber(s.substr(start, i - start));
}

// The leading integer of an attribute's text as a 32-bit integer; 0 when there is none.
int32_t integerAttribute(const pugi::xml_attribute& attribute) {
    std::string_view s = attribute.value();
    size_t i = 0;
    while (i < s.size() && isSpace(s[i])) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    int base = 10;
    if (s.substr(i, 2) == "0x" || s.substr(i, 2) == "0X") {
        base = 16;
        i += 2;
    }
    // Gathered in a double, so that a long run of digits cannot overflow an integer on the way;
    // "0x1F" gives 1, then 1 * 16 + 15 = 31.
    double value = 0;
    size_t digits = 0;
    for (; i < s.size(); ++i, ++digits) {
        const char c = s[i];
        int d = -1;
        if (isDigit(c))
            d = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        if (d < 0) break;
        value = value * base + d;
    }
    if (digits == 0) return 0;
    return platform::toInt32(negative ? -value : value);
}

}  // namespace

BitmapFont::BitmapFont(textures::Texture* texture, const pugi::xml_node* fontXml) {
    // Keeps the built-in texture alive until mTexture takes its own reference.
    platform::Ref<textures::Texture> miniTexture;
    if (!texture && !fontXml) {
        miniTexture = MiniBitmapFont::texture();
        texture = miniTexture.get();
        fontXml = &MiniBitmapFont::xml();
    }
    mTexture = texture;
    // Has to exist before the XML is parsed: a "smooth" attribute of 0 is passed on to this image.
    mHelperImage = platform::make<display::Image>(texture);
    if (fontXml) parseFontXml(*fontXml);
}

BitmapFont::~BitmapFont() = default;

void BitmapFont::dispose() {
    if (mTexture) mTexture->dispose();
}

int32_t BitmapFont::rowsDrawn(const pugi::xml_node& fontXml) {
    utils::RowsReached rows;
    // A missing y or height reads as NaN, and the sum carries it into the row count.
    for (const pugi::xml_node glyph : utils::rootElement(fontXml).child("chars").children("char"))
        rows.add(decimalAttribute(glyph.attribute("y")) +
                 decimalAttribute(glyph.attribute("height")));
    return rows.rows();
}

// Lengths in the XML are texture pixels and are divided by the texture's scale to become points: a
// size of 32 on a texture of scale 2 gives 16.
void BitmapFont::parseFontXml(const pugi::xml_node& xml) {
    const pugi::xml_node font = utils::rootElement(xml);
    const double scale = mTexture->scale();
    const auto frame = mTexture->frame();
    // Added to each glyph's region below; zero when the texture has no frame.
    const double frameX = frame ? frame->x : 0.0;
    const double frameY = frame ? frame->y : 0.0;

    const pugi::xml_node info = font.child("info");
    const pugi::xml_node common = font.child("common");
    mName = utils::cleanMasterString(info.attribute("face").value());
    mSize = decimalAttribute(info.attribute("size")) / scale;
    mLineHeight = decimalAttribute(common.attribute("lineHeight")) / scale;
    mBaseline = decimalAttribute(common.attribute("base")) / scale;
    if (std::string_view(info.attribute("smooth").value()) == "0") {
        setSmoothing(textures::TextureSmoothing::NONE);
    }
    // The layout divides by the size, so it must not stay zero: 0 becomes 16, and a negative size
    // such as -24 becomes 24.
    if (mSize <= 0) {
        platform::trace("[Engine] Warning: invalid font size in '" + mName + "' font.");
        mSize = mSize == 0.0 ? 16.0 : -mSize;
    }

    for (const pugi::xml_node charElement : font.child("chars").children("char")) {
        const int32_t id = integerAttribute(charElement.attribute("id"));
        const double xOffset = decimalAttribute(charElement.attribute("xoffset")) / scale;
        const double yOffset = decimalAttribute(charElement.attribute("yoffset")) / scale;
        const double xAdvance = decimalAttribute(charElement.attribute("xadvance")) / scale;
        const platform::geom::Rectangle region(
            decimalAttribute(charElement.attribute("x")) / scale + frameX,
            decimalAttribute(charElement.attribute("y")) / scale + frameY,
            decimalAttribute(charElement.attribute("width")) / scale,
            decimalAttribute(charElement.attribute("height")) / scale);
        const platform::Ref<textures::Texture> glyphTexture =
            textures::Texture::fromTexture(mTexture.get(), region);
        // The font's table takes its own reference, so the new glyph outlives this temporary one.
        addChar(
            id,
            platform::make<BitmapChar>(id, glyphTexture.get(), xOffset, yOffset, xAdvance).get());
    }

    // Runs after the glyph loop because a pair is stored on its second glyph, keyed by the first
    // id. With first 65, second 86 and amount -2 at scale 2, glyph 86 moves by -1 after 65. A pair
    // whose second glyph is absent is skipped.
    for (const pugi::xml_node kerning : font.child("kernings").children("kerning")) {
        const int32_t first = integerAttribute(kerning.attribute("first"));
        const int32_t second = integerAttribute(kerning.attribute("second"));
        const double amount = decimalAttribute(kerning.attribute("amount")) / scale;
        if (BitmapChar* glyph = getChar(second)) glyph->addKerning(first, amount);
    }
}

BitmapChar* BitmapFont::getChar(int32_t charID) const {
    const auto it = mChars.find(charID);
    return it == mChars.end() ? nullptr : it->second.get();
}

// Shares ownership of the glyph. One already stored under the same id is replaced and its
// reference dropped, so a pointer got earlier from getChar may no longer be valid.
void BitmapFont::addChar(int32_t charID, BitmapChar* bitmapChar) {
    mChars[charID] = platform::Ref<BitmapChar>(bitmapChar);
}

// The caller's list is moved out, extended and copied back, so the list and the return value end
// up equal, with the earlier entries first.
std::vector<int32_t> BitmapFont::getCharIDs(std::vector<int32_t>* result) const {
    std::vector<int32_t> ids = result ? std::move(*result) : std::vector<int32_t>();
    for (const auto& [id, glyph] : mChars) ids.push_back(id);
    if (result) *result = ids;
    return ids;
}

bool BitmapFont::hasChars(std::optional<std::string_view> text) const {
    if (!text) return true;
    // The lookup goes by UTF-16 unit: U+1F600 is tested as 0xD83D and 0xDE00, and both need a
    // glyph.
    for (const char16_t unit : platform::toUtf16(*text)) {
        if (unit != CHAR_SPACE && unit != CHAR_TAB && unit != CHAR_NEWLINE &&
            unit != CHAR_CARRIAGE_RETURN && !getChar(unit)) {
            return false;
        }
    }
    return true;
}

const std::string& BitmapFont::smoothing() const {
    return mHelperImage->smoothing();
}

// Kept on the helper image alone, so it is that image which carries the font's smoothing into a
// quad batch.
void BitmapFont::setSmoothing(std::string_view value) {
    mHelperImage->setSmoothing(value);
}

platform::Ref<display::Sprite> BitmapFont::createSprite(double width, double height,
                                                        std::string_view text, double fontSize,
                                                        uint32_t color, std::string_view hAlign,
                                                        std::string_view vAlign, bool autoScale,
                                                        bool kerning) {
    // Refers to the font's own result buffer, so nothing in the loop may start another layout on
    // this font.
    const auto& locations =
        arrangeChars(width, height, text, fontSize, hAlign, vAlign, autoScale, kerning);
    auto sprite = platform::make<display::Sprite>();
    for (const CharLocation& location : locations) {
        auto image = location.glyph->createImage();
        image->setX(location.x);
        image->setY(location.y);
        image->setScaleX(location.scale);
        image->setScaleY(location.scale);
        image->setColor(color);
        sprite->addChild(image.get());
    }
    return sprite;
}

void BitmapFont::fillQuadBatch(display::QuadBatch& quadBatch, double width, double height,
                               std::string_view text, double fontSize, uint32_t color,
                               std::string_view hAlign, std::string_view vAlign, bool autoScale,
                               bool kerning) {
    const auto& locations =
        arrangeChars(width, height, text, fontSize, hAlign, vAlign, autoScale, kerning);
    mHelperImage->setColor(color);
    // Tested before the first quad is added, so a text that is too long leaves the batch as it
    // was. Glyphs without an area, such as most spaces, are already gone from the count.
    if (locations.size() > static_cast<size_t>(MAX_PLACED_CHARS)) {
        throw platform::ArgumentError("Bitmap Font text is limited to 8192 characters.");
    }
    for (const CharLocation& location : locations) {
        // One image serves for all glyphs, so every property that differs between glyphs is set
        // anew, and the size is fitted again after the texture changes.
        mHelperImage->setTexture(location.glyph->texture());
        mHelperImage->readjustSize();
        mHelperImage->setX(location.x);
        mHelperImage->setY(location.y);
        mHelperImage->setScaleX(location.scale);
        mHelperImage->setScaleY(location.scale);
        quadBatch.addImage(*mHelperImage);
    }
}

// Works in the font's own units and scales at the end: with a font size of 16 and a requested 32,
// scale is 2 and a box 200 wide is laid out as 100. Each pass places the text from scratch; with
// autoScale, a pass that doesn't fit is repeated one size smaller. Without it, the lines completed
// before space ran out are returned.
const std::vector<BitmapFont::CharLocation>& BitmapFont::arrangeChars(
    double width, double height, std::string_view text, double fontSize, std::string_view hAlign,
    std::string_view vAlign, bool autoScale, bool kerning) {
    mResult.clear();
    if (text.empty()) return mResult;
    // Negative sizes are multiples of the font's own: -2 with a size of 16 gives 32.
    if (fontSize < 0) fontSize *= -mSize;

    mUnits = platform::toUtf16(text);
    const int64_t length = static_cast<int64_t>(mUnits.size());
    size_t numLines = 0;
    double scale = 0, containerWidth = 0, containerHeight = 0, currentY = 0;
    bool finished = false;

    // Opens the line at index numLines, which must be counted up before the call. Growing mLines
    // can move its vectors, so the caller must take the new reference and drop the old one.
    // Clearing keeps a line's capacity for reuse.
    auto startLine = [&]() -> std::vector<CharLocation>& {
        if (mLines.size() <= numLines) mLines.resize(numLines + 1);
        mLines[numLines].clear();
        return mLines[numLines];
    };

    while (!finished) {
        numLines = 0;
        scale = fontSize / mSize;
        containerWidth = width / scale;
        containerHeight = height / scale;
        // Judged on the size of this pass: starting at 5, the passes run at 5, 4 and 3, and the
        // one at 3 is the last.
        const bool canShrink = fontSize > 3;
        currentY = 0;

        // When not even one line fits, nothing is placed, and the pass counts as not fitting.
        if (mLineHeight <= containerHeight) {
            // The last place the line may end: after the glyph at breakIndex, which is dropped
            // when it is a space (a break between two CJK glyphs keeps both).
            int64_t breakIndex = -1;
            bool breakAtSpace = false;
            int32_t lastCharID = -1;
            double currentX = 0;
            std::vector<CharLocation>* currentLine = &startLine();

            for (int64_t i = 0; i < length; ++i) {
                bool lineFull = false;
                const char16_t charID = mUnits[static_cast<size_t>(i)];
                BitmapChar* glyph = getChar(charID);
                if (!glyph && charID != CHAR_NEWLINE && charID != CHAR_CARRIAGE_RETURN) {
                    if (mReportedMissing.insert(charID).second)
                        platform::trace("[Engine] Missing character: " + std::to_string(charID));
                    // A character the font lacks shows the stand-in, so that a text never loses
                    // it unseen; a pair of surrogates is one character and shows one.
                    const bool pairEnd = platform::isLowSurrogate(charID) && i > 0 &&
                                         platform::isHighSurrogate(mUnits[size_t(i) - 1]);
                    if (!pairEnd) glyph = getChar(STAND_IN);
                }

                if (charID == CHAR_NEWLINE || charID == CHAR_CARRIAGE_RETURN) {
                    lineFull = true;
                } else if (glyph) {
                    if (charID == CHAR_SPACE || charID == CHAR_TAB) {
                        breakIndex = i;
                        breakAtSpace = true;
                    } else if (lastCharID != -1 && platform::text::canBreakInside(
                                                       static_cast<char32_t>(lastCharID), charID)) {
                        breakIndex = i - 1;
                        breakAtSpace = false;
                    }
                    if (kerning) currentX += glyph->getKerning(lastCharID);
                    // The scale stays NaN until the final pass, since the size may still shrink.
                    const CharLocation location{glyph, std::numeric_limits<double>::quiet_NaN(),
                                                currentX + glyph->xOffset(),
                                                currentY + glyph->yOffset(), i};
                    currentLine->push_back(location);
                    currentX += glyph->xAdvance();
                    lastCharID = charID;

                    // Measures the glyph's right edge, not its advance, so blank room after the
                    // last glyph does not cause a wrap.
                    if (location.x + glyph->width() > containerWidth) {
                        // Gives the pass up so that a smaller size is tried instead of cutting a
                        // word in two.
                        if (autoScale && breakIndex == -1) break;
                        // What follows the last break goes to the next line (without its
                        // space), or with no break on the line, the glyph that overflows. The
                        // glyphs go by the text's units: a unit may place none.
                        const int64_t lineEnd = breakIndex == -1 ? i - 1 : breakIndex;
                        while (!currentLine->empty() && currentLine->back().unit > lineEnd)
                            currentLine->pop_back();
                        // Not even the first glyph fits. Going on would place the same glyph again
                        // without end.
                        if (currentLine->empty()) break;
                        // Steps back so that the loop resumes after the break. In "ab cd" with d
                        // overflowing, the break is at unit 2, c and d are removed, and the next
                        // round starts at unit 3.
                        i = lineEnd;
                        lineFull = true;
                    }
                }

                // Has to come after the step back: an overflow at the last unit moves i back, and
                // the text is then not yet done.
                if (i == length - 1) {
                    ++numLines;
                    finished = true;
                } else if (lineFull) {
                    ++numLines;
                    if (breakAtSpace && breakIndex == i) currentLine->pop_back();
                    // The next line must fit whole. With a line height of 20 in a box of 50, the
                    // second line passes (0 + 40), the third does not (20 + 40), and leaving here
                    // with finished still false asks for a smaller size.
                    if (currentY + 2 * mLineHeight <= containerHeight) {
                        currentLine = &startLine();
                        currentX = 0;
                        currentY += mLineHeight;
                        breakIndex = -1;
                        breakAtSpace = false;
                        lastCharID = -1;
                    } else {
                        break;
                    }
                }
            }
        }

        if (autoScale && !finished && canShrink) {
            fontSize -= 1;
        } else {
            finished = true;
        }
    }

    // The lower edge of the last line started, from which the whole block is shifted down.
    const double bottom = currentY + mLineHeight;
    int32_t yOffset = 0;
    if (vAlign == utils::VAlign::BOTTOM) {
        yOffset = platform::toInt32(containerHeight - bottom);
    } else if (vAlign == utils::VAlign::CENTER) {
        yOffset = platform::toInt32((containerHeight - bottom) / 2);
    }

    for (size_t lineID = 0; lineID < numLines; ++lineID) {
        std::vector<CharLocation>& line = mLines[lineID];
        if (line.empty()) continue;
        const CharLocation& last = line.back();
        // The pen position after the last glyph: x 52 with offset 2 and advance 10 gives 60, so
        // centring in 100 shifts the line by 20. It is read before the loop below changes x.
        const double right = last.x - last.glyph->xOffset() + last.glyph->xAdvance();
        int32_t xOffset = 0;
        if (hAlign == utils::HAlign::RIGHT) {
            xOffset = platform::toInt32(containerWidth - right);
        } else if (hAlign == utils::HAlign::CENTER) {
            xOffset = platform::toInt32((containerWidth - right) / 2);
        }
        for (CharLocation& location : line) {
            // The font's offsets are added before scaling, so they grow with the text size.
            location.x = scale * (location.x + xOffset + mOffsetX);
            location.y = scale * (location.y + yOffset + mOffsetY);
            location.scale = scale;
            // Glyphs without an area have done their part in the spacing and would add empty
            // quads.
            if (location.glyph->width() > 0 && location.glyph->height() > 0) {
                mResult.push_back(location);
            }
        }
    }
    return mResult;
}

}  // namespace engine::text
