#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>

// UTF-8 text measured and cut in UTF-16 code units, as the runtime counts characters: a Chinese
// character is one unit, an emoji outside the basic plane is two (a surrogate pair).
//
// A cut that falls inside a surrogate pair leaves a lone half, which UTF-8 cannot hold: that
// half becomes U+FFFD, so the result still has the number of units asked for and indexes into
// the original stay valid. Bytes that are not valid UTF-8 count as one unit each and read as
// U+FFFD.
namespace platform {

inline constexpr int64_t kEndOfText = std::numeric_limits<int64_t>::max();

// The next code point of `s` at byte `i`, advancing `i` past it (U+FFFD and one byte for bytes
// that are not valid UTF-8).
char32_t nextCodePoint(std::string_view s, size_t& i);
void appendUtf8(std::string& out, char32_t cp);

// The two halves of a character beyond the Basic Multilingual Plane in UTF-16.
constexpr bool isHighSurrogate(char32_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
constexpr bool isLowSurrogate(char32_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

size_t length16(std::string_view s);
std::u16string toUtf16(std::string_view s);
std::string toUtf8(std::u16string_view s);

// substring(start, end): negative bounds clamp to 0, bounds past the end to the
// length, and the two are swapped when start > end.
std::string substring16(std::string_view s, int64_t start, int64_t end = kEndOfText);
// substr(start, length): a negative start counts from the end.
std::string substr16(std::string_view s, int64_t start, int64_t length = kEndOfText);
// slice(start, end): negative bounds count from the end; empty when start >= end.
std::string slice16(std::string_view s, int64_t start, int64_t end = kEndOfText);
// The unit at index as text ("" outside the text).
std::string charAt16(std::string_view s, int64_t index);
// The unit at index (NaN outside the text).
double charCodeAt16(std::string_view s, int64_t index);
// The index in units of the first `search` at or after unit `from`, or -1.
int64_t indexOf16(std::string_view s, std::string_view search, int64_t from = 0);

// Text from code units; each code is taken modulo 2^16, as the runtime does.
std::string fromCharCodes(std::span<const double> codes);
template <class... Codes>
std::string fromCharCode(Codes... codes) {
    const double units[] = {static_cast<double>(codes)..., 0};
    return fromCharCodes(std::span<const double>(units, sizeof...(Codes)));
}

}  // namespace platform
