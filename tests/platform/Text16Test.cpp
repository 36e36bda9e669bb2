/*
 * Pins down text functions that take and return UTF-8 but count and cut in UTF-16 units. Most
 * cases use one five-unit sample: 卡 at 0, 牌 at 1, the emoji's two halves at 2 and 3, and A at 4.
 * Malformed bytes and lone surrogates come out as U+FFFD, which takes one unit, so lengths stay
 * consistent with the cuts.
 */
#include "platform/Text16.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace platform;

namespace {
// "卡牌😀A": two Chinese characters, an emoji outside the basic plane (two units), a letter.
const std::string kText =
    "卡牌\xF0\x9F\x98\x80"
    "A";
const std::string kEmoji = "\xF0\x9F\x98\x80";
const std::string kReplacement = "\xEF\xBF\xBD";
}  // namespace

TEST(Text16, LengthCountsUtf16Units) {
    const struct {
        std::string text;
        size_t units;
    } cases[] = {
        {"", 0},
        {"abc", 3},
        {"中文", 2},
        {kEmoji, 2},
        {kText, 5},
        {"\xC3\xA9", 1},  // é
        {"\xFF"
         "a",
         2},                  // a stray byte counts as one unit
        {"\xE4\xB8", 2},      // a cut sequence: one unit per byte
        {"\xED\xA0\x80", 3},  // an encoded surrogate is not UTF-8
    };
    for (const auto& c : cases) {
        EXPECT_EQ(length16(c.text), c.units) << c.text;
        // The counted length and the converted text must agree for malformed input too, or indexes
        // from one would miss in the other.
        EXPECT_EQ(toUtf16(c.text).size(), c.units) << c.text;
    }
}

TEST(Text16, ConvertsBothWays) {
    const std::u16string units = toUtf16(kText);
    EXPECT_EQ(units, (std::u16string{0x5361, 0x724C, 0xD83D, 0xDE00, u'A'}));
    EXPECT_EQ(toUtf8(units), kText);
    EXPECT_EQ(toUtf8(std::u16string{0xD83D, u'x'}), kReplacement + "x");
    EXPECT_EQ(toUtf8(std::u16string{0xDE00}), kReplacement);
    // A bad byte does not survive the round trip: it returns as the three bytes of U+FFFD.
    EXPECT_EQ(toUtf8(toUtf16("\xFF")), kReplacement);
}

TEST(Text16, CutsByUnits) {
    EXPECT_EQ(substring16(kText, 0, 2), "卡牌");
    EXPECT_EQ(substring16(kText, 2, 4), kEmoji);
    EXPECT_EQ(substring16(kText, 4), "A");
    // The ends are put in order first, so (4, 1) cuts units 1 to 3.
    EXPECT_EQ(substring16(kText, 4, 1), "牌" + kEmoji);  // swapped
    // Ends outside the text are clamped: -3 becomes 0, and 99 below becomes 5.
    EXPECT_EQ(substring16(kText, -3, 1), "卡");
    EXPECT_EQ(substring16(kText, 2, 99), kEmoji + "A");

    EXPECT_EQ(substr16(kText, 1, 1), "牌");
    // Here a negative start counts from the end, 5 - 3 = 2, and the second argument is a length,
    // not an end.
    EXPECT_EQ(substr16(kText, -3), kEmoji + "A");
    EXPECT_EQ(substr16(kText, -1, 5), "A");
    EXPECT_EQ(substr16(kText, 1, -2), "");

    // A negative end counts back as well, 5 - 1 = 4, but ends in the wrong order give an empty
    // text instead of being swapped.
    EXPECT_EQ(slice16(kText, 1, -1), "牌" + kEmoji);
    EXPECT_EQ(slice16(kText, -1), "A");
    EXPECT_EQ(slice16(kText, 3, 1), "");
}

TEST(Text16, ACutInsideASurrogatePairLeavesAReplacementUnit) {
    const std::string head = substring16(kText, 0, 3);
    EXPECT_EQ(head, "卡牌" + kReplacement);
    // The half pair became one U+FFFD, so the piece still measures the three units asked for.
    EXPECT_EQ(length16(head), 3u);
    EXPECT_EQ(substring16(kText, 3), kReplacement + "A");
    EXPECT_EQ(substring16(kText, 3, 3), "");
    EXPECT_EQ(substring16(kEmoji, 1, 1), "");
}

TEST(Text16, CharactersAndCodesByIndex) {
    EXPECT_EQ(charAt16(kText, 1), "牌");
    EXPECT_EQ(charAt16(kText, 2), kReplacement);
    EXPECT_EQ(charAt16(kText, 5), "");
    EXPECT_EQ(charAt16(kText, -1), "");
    EXPECT_EQ(charAt16(kText, kEndOfText), "");

    EXPECT_EQ(charCodeAt16(kText, 0), 0x5361);
    EXPECT_EQ(charCodeAt16(kText, 2), 0xD83D);
    EXPECT_EQ(charCodeAt16(kText, 3), 0xDE00);
    EXPECT_EQ(charCodeAt16(kText, 4), 'A');
    // NaN compares unequal even to itself, so EXPECT_EQ could not check this.
    EXPECT_TRUE(std::isnan(charCodeAt16(kText, 5)));
    EXPECT_TRUE(std::isnan(charCodeAt16(kText, -1)));
}

TEST(Text16, IndexOfCountsUnits) {
    EXPECT_EQ(indexOf16(kText, "A"), 4);
    EXPECT_EQ(indexOf16(kText, kEmoji), 2);
    // 牌 lies at 1, before the start of the search.
    EXPECT_EQ(indexOf16(kText, "牌", 2), -1);
    EXPECT_EQ(indexOf16(kText, "", 2), 2);
    EXPECT_EQ(indexOf16("a,b,c", ",", 2), 3);
    EXPECT_EQ(indexOf16(kText, "Z"), -1);
    // Starting inside the emoji's pair, an empty search answers the start.
    EXPECT_EQ(indexOf16(kText, "", 3), 3);
    EXPECT_EQ(indexOf16(kText, "A", 3), 4);
    // A bad byte is one U+FFFD: no hit inside a character, and U+FFFD finds it.
    EXPECT_EQ(indexOf16("\xC3\xA9", "\xA9"), -1);
    const std::string mixed =
        "a\xA9"
        "b\xC3\xA9";
    EXPECT_EQ(indexOf16(mixed, kReplacement), 1);
    EXPECT_EQ(indexOf16(mixed, "\xA9"), 1);
    EXPECT_EQ(indexOf16(mixed, "b\xC3\xA9"), 2);
}

TEST(Text16, FromCharCode) {
    EXPECT_EQ(fromCharCode(0x5361, 0x724C), "卡牌");
    EXPECT_EQ(fromCharCode(0xD83D, 0xDE00), kEmoji);
    EXPECT_EQ(fromCharCode(0xD83D), kReplacement);
    EXPECT_EQ(fromCharCode(65 + 65536, -65536 + 66), "AB");  // modulo 2^16
    EXPECT_EQ(fromCharCode(), "");
}
