#pragma once

namespace platform::text {

// Where a line may end in wrapped text. Chinese (and other CJK) characters may be split from
// their neighbours without a space, but a line never starts with closing punctuation
// ("，", "。", ")" ...) nor ends with opening punctuation ("（", "《" ...); Latin words break only
// at spaces.

// A space that a line may end at: the space, the tab and the ideographic space.
bool isBreakSpace(char32_t c);
// A CJK ideograph, kana, hangul, CJK punctuation or full-width form.
bool isCjk(char32_t c);
// Punctuation that must not begin a line.
bool noBreakBefore(char32_t c);
// Punctuation that must not end a line.
bool noBreakAfter(char32_t c);
// Whether a line may end between two characters that are not spaces (a break between CJK
// characters or at the seam of CJK and Latin text).
bool canBreakInside(char32_t before, char32_t after);
// Whether a line may end between a and b, spaces included: after a space, or inside as above.
bool canBreakBetween(char32_t a, char32_t b);

}  // namespace platform::text
