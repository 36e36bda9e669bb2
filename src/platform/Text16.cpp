/*
 * Decodes UTF-8 one code point at a time while counting UTF-16 units, so text can be measured and
 * cut by unit while it stays in UTF-8. The functions that return part of a text first bring their
 * bounds within 0 and its length, then let unitRange copy the bytes. Searching converts both texts
 * to UTF-16 instead. Nothing is cached: positions are found by scanning from the start, so a loop
 * that indexes unit by unit takes quadratic time.
 */
#include "platform/Text16.h"

#include <algorithm>
#include <cmath>

#include "platform/Convert.h"

namespace platform {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool isContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

int unitsOf(char32_t cp) {
    return cp >= 0x10000 ? 2 : 1;
}

// Appends the units [from, to) of the code point that spans [at, at + its units), whose UTF-8
// form is `bytes`.
void appendPart(std::string& out, std::string_view bytes, char32_t cp, int64_t at, int64_t from,
                int64_t to) {
    // Example: an emoji at units 3 and 4 cut by [4, 6) has at = 3 and end = 5. It does not fit
    // whole, but it overlaps the range, so its one unit inside comes out as U+FFFD.
    const int64_t end = at + unitsOf(cp);
    if (at >= from && end <= to) {
        // A size of 1 marks an invalid byte, since a real U+FFFD in the text takes three bytes.
        // Copying that byte as it is would put invalid UTF-8 in the result.
        if (cp == kReplacement && bytes.size() == 1)
            appendUtf8(out, kReplacement);
        else
            out.append(bytes);
    } else if (end > from && at < to) {
        appendUtf8(out, kReplacement);  // half of a surrogate pair
    }
}

// The units [from, to) of s, with 0 <= from <= to.
std::string unitRange(std::string_view s, int64_t from, int64_t to) {
    std::string out;
    if (from >= to) return out;
    int64_t unit = 0;
    size_t i = 0;
    while (i < s.size() && unit < to) {
        const size_t start = i;
        const char32_t cp = nextCodePoint(s, i);
        appendPart(out, s.substr(start, i - start), cp, unit, from, to);
        unit += unitsOf(cp);
    }
    return out;
}

int64_t clampIndex(int64_t i, int64_t length) {
    return std::clamp<int64_t>(i, 0, length);
}

// A bound of slice and substr: negative counts from the end.
int64_t fromEnd(int64_t i, int64_t length) {
    // With length 5, -2 becomes 3, -9 becomes 0 and 9 becomes 5.
    return i < 0 ? std::max<int64_t>(0, length + i) : std::min(i, length);
}

}  // namespace

// Needs i < s.size(). Each call advances i by at least one byte, which is what ends the callers'
// loops. A broken sequence gives up only its first byte and the rest is read afresh: E4 B8 41
// yields U+FFFD, U+FFFD, then 'A'.
char32_t nextCodePoint(std::string_view s, size_t& i) {
    const auto c0 = static_cast<unsigned char>(s[i]);
    if (c0 < 0x80) {
        ++i;
        return c0;
    }
    size_t n;
    char32_t cp;
    unsigned char lo = 0x80, hi = 0xBF;  // the allowed range of the second byte
    // C0 and C1 are left out because they could only begin overlong forms; they fall through to
    // the replacement below.
    if (c0 >= 0xC2 && c0 <= 0xDF) {
        n = 2;
        cp = c0 & 0x1F;
    } else if (c0 >= 0xE0 && c0 <= 0xEF) {
        n = 3;
        cp = c0 & 0x0F;
        if (c0 == 0xE0) lo = 0xA0;  // overlong
        if (c0 == 0xED) hi = 0x9F;  // encoded surrogates
    } else if (c0 >= 0xF0 && c0 <= 0xF4) {
        n = 4;
        cp = c0 & 0x07;
        if (c0 == 0xF0) lo = 0x90;  // overlong
        if (c0 == 0xF4) hi = 0x8F;  // past U+10FFFF
    } else {
        ++i;
        return kReplacement;
    }
    // A sequence cut off by the end of the text stops here, before the reads of s[i + 1] and
    // beyond.
    if (i + n > s.size()) {
        ++i;
        return kReplacement;
    }
    const auto c1 = static_cast<unsigned char>(s[i + 1]);
    if (c1 < lo || c1 > hi) {
        ++i;
        return kReplacement;
    }
    // Each continuation byte adds six bits: for E4 B8 AD, cp goes from 0x4 to 0x138 to 0x4E2D. The
    // loop starts at 1 again because the second byte has so far only been range-checked.
    for (size_t k = 1; k < n; ++k) {
        const auto c = static_cast<unsigned char>(s[i + k]);
        if (!isContinuation(c)) {
            ++i;
            return kReplacement;
        }
        cp = (cp << 6) | (c & 0x3F);
    }
    i += n;
    return cp;
}

void appendUtf8(std::string& out, char32_t cp) {
    // UTF-8 has no form for surrogates or values past U+10FFFF, so replacing them here keeps the
    // output valid for every caller.
    if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) cp = kReplacement;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

size_t length16(std::string_view s) {
    size_t units = 0;
    for (size_t i = 0; i < s.size();) units += static_cast<size_t>(unitsOf(nextCodePoint(s, i)));
    return units;
}

std::u16string toUtf16(std::string_view s) {
    std::u16string out;
    // Enough for any input, as no unit comes from less than one byte.
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const char32_t cp = nextCodePoint(s, i);
        if (cp >= 0x10000) {
            // U+1F600 leaves 0xF600 after the subtraction: the top bits 0x3D give D83D and the low
            // ten bits 0x200 give DE00.
            out += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    return out;
}

std::string toUtf8(std::u16string_view s) {
    std::string out;
    // Only a lower bound: one unit can need three bytes, so the string may still grow.
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        const char32_t u = s[i];
        if (isHighSurrogate(u) && i + 1 < s.size() && isLowSurrogate(s[i + 1])) {
            appendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (s[i + 1] - 0xDC00));
            ++i;
        } else {
            appendUtf8(out, u);  // a lone surrogate becomes U+FFFD
        }
    }
    return out;
}

std::string substring16(std::string_view s, int64_t start, int64_t end) {
    const auto length = static_cast<int64_t>(length16(s));
    start = clampIndex(start, length);
    end = clampIndex(end, length);
    // Swapped after clamping, so the bounds 3 and -1 select the first three units.
    if (start > end) std::swap(start, end);
    return unitRange(s, start, end);
}

std::string substr16(std::string_view s, int64_t start, int64_t length) {
    const auto total = static_cast<int64_t>(length16(s));
    start = fromEnd(start, total);
    // The length is limited to what remains before it is added, so the default kEndOfText cannot
    // overflow the sum.
    const int64_t end = start + std::clamp<int64_t>(length, 0, total - start);
    return unitRange(s, start, end);
}

std::string slice16(std::string_view s, int64_t start, int64_t end) {
    const auto length = static_cast<int64_t>(length16(s));
    start = fromEnd(start, length);
    end = fromEnd(end, length);
    if (start >= end) return {};
    return unitRange(s, start, end);
}

std::string charAt16(std::string_view s, int64_t index) {
    if (index < 0 || index >= static_cast<int64_t>(length16(s))) return {};
    return unitRange(s, index, index + 1);
}

double charCodeAt16(std::string_view s, int64_t index) {
    if (index < 0) return std::nan("");
    int64_t unit = 0;
    for (size_t i = 0; i < s.size();) {
        const char32_t cp = nextCodePoint(s, i);
        // Both halves of a pair can be read here as their real values, whereas charAt16 gives
        // U+FFFD for either.
        if (cp >= 0x10000) {
            if (unit == index) return 0xD800 + ((cp - 0x10000) >> 10);
            if (unit + 1 == index) return 0xDC00 + ((cp - 0x10000) & 0x3FF);
            unit += 2;
        } else {
            if (unit == index) return cp;
            ++unit;
        }
    }
    return std::nan("");
}

int64_t indexOf16(std::string_view s, std::string_view search, int64_t from) {
    // Searched unit by unit, as the runtime does: a start inside a surrogate pair stays there,
    // and a bad byte is one U+FFFD that only a U+FFFD matches.
    const std::u16string units = toUtf16(s);
    // An empty search matches at the clamped start, so it returns from, or the length when from
    // lies past the end.
    from = clampIndex(from, static_cast<int64_t>(units.size()));
    const size_t hit = units.find(toUtf16(search), static_cast<size_t>(from));
    return hit == std::u16string::npos ? -1 : static_cast<int64_t>(hit);
}

std::string fromCharCodes(std::span<const double> codes) {
    std::u16string units;
    units.reserve(codes.size());
    for (double c : codes) units += static_cast<char16_t>(toUint32(c) & 0xFFFF);
    // Converted only once all units are gathered, so two codes forming a surrogate pair join into
    // one character.
    return toUtf8(units);
}

}  // namespace platform
