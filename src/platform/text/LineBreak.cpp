/*
 * Decides where wrapped text may break, one pair of neighbouring characters at a time; the
 * character tests hold no state and the two pair functions combine them.
 */
#include "platform/text/LineBreak.h"

#include <string_view>

namespace platform::text {

bool isBreakSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == 0x3000;
}

bool isCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

bool noBreakBefore(char32_t c) {
    static constexpr std::u32string_view kClosing =
        U",.!?;:)]}%"
        U"，。！？、；：）》」』】〉〕〗｝］”’…·ー々〃ぁぃぅぇぉっゃゅょァィゥェォッャュョ";
    return kClosing.find(c) != std::u32string_view::npos;
}

bool noBreakAfter(char32_t c) {
    static constexpr std::u32string_view kOpening = U"([{（《「『【〈〔〖｛［“‘";
    return kOpening.find(c) != std::u32string_view::npos;
}

// Punctuation rules come before the CJK test: an ideograph followed by "A" may split, but followed
// by "。" it may not.
bool canBreakInside(char32_t before, char32_t after) {
    if (isBreakSpace(before) || isBreakSpace(after)) return false;
    if (noBreakBefore(after) || noBreakAfter(before)) return false;
    return isCjk(before) || isCjk(after);
}

// A space stays on the line it ends: "a b" can break after the space, not before it.
bool canBreakBetween(char32_t a, char32_t b) {
    if (noBreakBefore(b) || isBreakSpace(b) || noBreakAfter(a)) return false;
    return isBreakSpace(a) || isCjk(a) || isCjk(b);
}

}  // namespace platform::text
