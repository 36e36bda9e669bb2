#include "platform/parseJson.h"

#include <gtest/gtest.h>

#include <string>

#include "support/MutatedTexts.h"

namespace {

using platform::Json;
using platform::parseJson;

// What the library's own parse gives with a depth callback: the result to compare with. It
// refuses a value inside more than maxDepth lists and objects.
std::optional<Json> referenceParse(const std::string& text, int maxDepth) {
    bool tooDeep = false;
    Json parsed = Json::parse(
        text,
        [&tooDeep, maxDepth](int depth, Json::parse_event_t, Json&) {
            if (depth > maxDepth) tooDeep = true;
            return !tooDeep;
        },
        false);
    if (tooDeep || parsed.is_discarded()) return std::nullopt;
    return parsed;
}

void expectSameAsReference(const std::string& text, int maxDepth) {
    const std::optional<Json> expected = referenceParse(text, maxDepth);
    const std::optional<Json> parsed = parseJson(text, maxDepth);
    ASSERT_EQ(parsed.has_value(), expected.has_value()) << maxDepth << ": " << text;
    // The dump shows the key order as well as the values.
    if (parsed) {
        ASSERT_EQ(parsed->dump(), expected->dump()) << text;
    }
}

TEST(ParseJsonTest, DepthLimit) {
    struct Case {
        const char* text;
        int maxDepth;
        bool read;
    };
    const Case cases[] = {
        {"1", 0, true},
        {"[]", 0, true},
        {"[1]", 0, false},
        {"[[]]", 1, true},
        {"[[1]]", 1, false},
        {R"({"a": {}})", 1, true},
        {R"({"a": {"b": 1}})", 1, false},
        {R"({"a": [[]]})", 2, true},
        {R"([{"a": 1}, [2]])", 1, false},
        {R"([{"a": 1}, [2]])", 2, true},
        {"[[[[[[[[1]]]]]]]]", 8, true},
        {"[[[[[[[[1]]]]]]]]", 7, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parseJson(c.text, c.maxDepth).has_value(), c.read) << c.text << " " << c.maxDepth;
        expectSameAsReference(c.text, c.maxDepth);
    }
    // Far deeper than any limit, open or closed: refused where it goes too deep.
    EXPECT_FALSE(parseJson(std::string(1'000'000, '['), 64));
    EXPECT_FALSE(parseJson(std::string(100'000, '[') + std::string(100'000, ']'), 64));
}

TEST(ParseJsonTest, RepeatedKeysKeepTheirFirstPlaceAndTakeTheLastValue) {
    // Small objects and objects large enough to be indexed, with repeats among the first members
    // and beyond them, and repeated keys whose values are lists and objects.
    for (int members : {3, 15, 16, 17, 40, 1000}) {
        std::string text = "{";
        for (int i = 0; i < members; ++i)
            text += "\"k" + std::to_string(i) + "\": " + std::to_string(i) + ", ";
        for (int i = 0; i < members; i += 3)
            text += "\"k" + std::to_string(i) + "\": [" + std::to_string(-i) + "], ";
        text += R"("k1": {"x": 1}, "k1": "last", "": 0, "": 1})";
        expectSameAsReference(text, 64);
        const Json parsed = *parseJson(text, 64);
        EXPECT_EQ(parsed.size(), static_cast<size_t>(members) + 1);
        EXPECT_EQ(parsed.begin().key(), "k0");
        EXPECT_EQ(parsed["k1"], "last");
        EXPECT_EQ(parsed[""], 1);
    }
}

TEST(ParseJsonTest, MutatedTextsReadAsTheLibraryReadsThem) {
    const std::string valid =
        R"({"errno": 0, "data": {"user_info": {"level": 3, "name": "玩家\u4e00",
        "exp": 1.5e3, "big": 18446744073709551615, "neg": -9223372036854775808},
        "list": [[1, [2, [3, {"a": [4, {"b": null}]}]]], true, false, "x\"y"],
        "wide": {"a": 1, "b": 2, "c": 3, "d": 4, "e": 5, "f": 6, "g": 7, "h": 8, "i": 9, "j": 10,
                 "k": 11, "l": 12, "m": 13, "n": 14, "o": 15, "p": 16, "q": 17, "a": 18, "r": {}}},
        "servertime": 1700000000})";
    for (int maxDepth : {2, 4, 6, 64}) {
        expectSameAsReference(valid, maxDepth);
        for (const std::string& text : testing_support::mutatedTexts(valid, 2000, 93 + maxDepth))
            expectSameAsReference(text, maxDepth);
    }
}

TEST(ParseJsonTest, WideAndLongTexts) {
    std::string text = "{";
    for (int i = 0; i < 50'000; ++i)
        text += (i ? ",\"" : "\"") + std::to_string(i) + "\":[" + std::to_string(i) + "]";
    text += "}";
    const std::optional<Json> parsed = parseJson(text, 64);
    ASSERT_TRUE(parsed);
    ASSERT_EQ(parsed->size(), 50'000u);
    EXPECT_EQ(parsed->back(), Json::array({49'999}));
    EXPECT_EQ((*parsed)["12345"], Json::array({12'345}));
    // Cut anywhere, it is refused.
    EXPECT_FALSE(parseJson(std::string_view(text).substr(0, text.size() - 1), 64));
    EXPECT_FALSE(parseJson("", 64));
    EXPECT_FALSE(parseJson("1 2", 64));
}

}  // namespace
