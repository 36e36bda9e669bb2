/*
 * Pins down the conversions between numbers, text, booleans, JSON and the dynamic Value type,
 * which follow ECMAScript's loose rules in most respects. Most tests walk a table of inputs and
 * expected results, and several run the same row through both Json and Value so that the two paths
 * cannot drift apart. The number tests also go back and forth between text and double, where
 * rounding, signed zero and NaN need separate care. Strict parsing of a whole text and lenient
 * parsing of its start are tested apart, as they differ on the same input.
 */
#include "platform/Convert.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace platform;

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// The class name is qualified, but text conversion shows only the part after the colons: [object
// Thing].
struct Thing : Object {
    PLATFORM_CLASS_NAME("engine.display::Thing")
};

// Equal numbers, NaN equal to NaN, and -0 told apart from 0.
::testing::AssertionResult sameNumber(double expected, double actual) {
    // NaN never equals itself, so it needs its own branch ahead of the comparison.
    if (std::isnan(expected) && std::isnan(actual)) return ::testing::AssertionSuccess();
    // 0 == -0 is true in C++, so only the sign bit tells them apart.
    if (expected == actual && std::signbit(expected) == std::signbit(actual))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "expected " << expected << ", got " << actual;
}

}  // namespace

// Surrounding white space is dropped and nothing left counts as 0, but any leftover character
// makes the whole text NaN, as in "12px" or "1e". Too large a number becomes infinity and too
// small a one 0. The text 9007199254740993 is 2^53 + 1, halfway between two doubles, and goes to
// the even one below.
TEST(Convert, ToNumberOfText) {
    const struct {
        const char* text;
        double number;
    } cases[] = {
        {"", 0},
        {"   ", 0},
        {"12", 12},
        {" 12 ", 12},
        {"\t\n12\r\n", 12},
        {"\xC2\xA0"
         "7\xE3\x80\x80",
         7},  // no-break and ideographic spaces
        {"+5", 5},
        {"-5", -5},
        {"0x1F", 31},
        {"0X1f", 31},
        {" 0x1F ", 31},
        {"0x", kNaN},
        {"0x1G", kNaN},
        {"1e3", 1000},
        {"1E+2", 100},
        {"2.5e-1", 0.25},
        {"1e", kNaN},
        {"1e+", kNaN},
        {".5", 0.5},
        {"-.5", -0.5},
        {"5.", 5},
        {".", kNaN},
        {"-", kNaN},
        {"abc", kNaN},
        {"12px", kNaN},
        {"1 2", kNaN},
        {"Infinity", kInf},
        {"+Infinity", kInf},
        {"-Infinity", -kInf},
        {"infinity", kNaN},
        {"1e400", kInf},
        {"-1e400", -kInf},
        {"1e-400", 0},
        {"-0", -0.0},
        {"007", 7},
        {"0.1", 0.1},
        {"9007199254740993", 9007199254740992.0},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(sameNumber(c.number, toNumber(std::string_view(c.text))))
            << '"' << c.text << '"';
    }
}

// An array goes through its text: an empty one gives "" and so 0, [5] gives "5", and [1,2] gives
// "1,2", which is no number. The largest 64-bit integer has no exact double and rounds up to 2^64.
TEST(Convert, ToNumberOfValuesAndJson) {
    EXPECT_TRUE(std::isnan(toNumber(Value())));
    EXPECT_EQ(toNumber(Value(nullptr)), 0);
    EXPECT_EQ(toNumber(Value(true)), 1);
    EXPECT_EQ(toNumber(Value(false)), 0);
    EXPECT_EQ(toNumber(Value(" 3 ")), 3);
    EXPECT_TRUE(std::isnan(toNumber(Value(make<Thing>()))));

    const struct {
        Json json;
        double number;
    } cases[] = {
        {Json(nullptr), 0},     {Json(true), 1},
        {Json(42), 42},         {Json(-7), -7},
        {Json(2.5), 2.5},       {Json(" 8 "), 8},
        {Json("x"), kNaN},      {Json::array(), 0},
        {Json::array({5}), 5},  {Json::array({1, 2}), kNaN},
        {Json::object(), kNaN}, {Json(uint64_t{18446744073709551615u}), 18446744073709551616.0},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(sameNumber(c.number, toNumber(c.json))) << c.json.dump();
        // The wrapped form must give the same number as the bare JSON.
        EXPECT_TRUE(sameNumber(c.number, toNumber(Value::fromJson(c.json)))) << c.json.dump();
    }
}

// The fraction is cut toward zero first and the rest taken modulo 2^32: -3.9 becomes -3, which is
// 4294967293 unsigned. 2^53 and 1e300 are multiples of 2^32 and give 0, as NaN and the infinities
// do. The lowest int is written as -2147483647 - 1 because 2147483648 does not fit an int.
TEST(Convert, ToInt32AndToUint32WrapModulo2To32) {
    const struct {
        double in;
        int32_t i;
        uint32_t u;
    } cases[] = {
        {0, 0, 0},
        {-0.0, 0, 0},
        {3.9, 3, 3},
        {-3.9, -3, 4294967293u},
        {-1, -1, 4294967295u},
        {2147483647, 2147483647, 2147483647u},
        {2147483648.0, -2147483647 - 1, 2147483648u},
        {-2147483648.0, -2147483647 - 1, 2147483648u},
        {4294967295.5, -1, 4294967295u},
        {4294967296.0 + 5, 5, 5},
        {-4294967296.0 - 5, -5, 4294967291u},
        {9007199254740992.0, 0, 0},
        {1e300, 0, 0},
        {kNaN, 0, 0},
        {kInf, 0, 0},
        {-kInf, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(toInt32(c.in), c.i) << c.in;
        EXPECT_EQ(toUint32(c.in), c.u) << c.in;
    }
    // Values and JSON become numbers by the toNumber rules first, hexadecimal text included.
    EXPECT_EQ(toInt32(Value("0x10")), 16);
    EXPECT_EQ(toUint32(Value(nullptr)), 0u);
    EXPECT_EQ(toInt32(Json("-2")), -2);
}

// Text is judged by length alone, so "0", "false" and a single space are true. Among numbers only
// zero of either sign and NaN are false, and an empty array or object is still true.
TEST(Convert, Truthiness) {
    const struct {
        Value value;
        bool truthy;
    } values[] = {
        {Value(), false},    {Value(nullptr), false},      {Value(false), false},
        {Value(0), false},   {Value(-0.0), false},         {Value(kNaN), false},
        {Value(""), false},  {Value(true), true},          {Value(-1), true},
        {Value(kInf), true}, {Value("0"), true},           {Value("false"), true},
        {Value(" "), true},  {Value(make<Thing>()), true},
    };
    for (const auto& c : values) EXPECT_EQ(toBoolean(c.value), c.truthy) << toString(c.value);

    const struct {
        Json json;
        bool truthy;
    } jsons[] = {
        {Json(nullptr), false}, {Json(false), false},  {Json(0), false},
        {Json(0.0), false},     {Json(""), false},     {Json(1), true},
        {Json("0"), true},      {Json::array(), true}, {Json::object(), true},
    };
    for (const auto& c : jsons) {
        EXPECT_EQ(toBoolean(c.json), c.truthy) << c.json.dump();
        EXPECT_EQ(toBoolean(Value::fromJson(c.json)), c.truthy) << c.json.dump();
    }
}

// Null and undefined equal each other but not 0, false or empty text. Booleans turn into numbers,
// so true equals "1" but not "true", which reads as NaN. Two texts are compared as text, which
// keeps "1" and "1.0" apart. An object meeting text is compared by its own text.
TEST(Convert, LooseEquality) {
    auto a = make<Thing>();
    auto b = make<Thing>();
    const struct {
        Value x, y;
        bool equal;
    } cases[] = {
        {Value(nullptr), Value(), true},
        {Value(), Value(), true},
        {Value(nullptr), Value(0), false},
        {Value(), Value(0), false},
        {Value(nullptr), Value(false), false},
        {Value(nullptr), Value(""), false},
        {Value("1"), Value(1), true},
        {Value(" 1 "), Value(1), true},
        {Value(""), Value(0), true},
        {Value("0x10"), Value(16), true},
        {Value(true), Value(1), true},
        {Value(true), Value("1"), true},
        {Value(false), Value("0"), true},
        {Value(true), Value("true"), false},
        {Value("abc"), Value(kNaN), false},
        {Value(kNaN), Value(kNaN), false},
        {Value(0), Value(-0.0), true},
        {Value("a"), Value("a"), true},
        {Value("1"), Value("1.0"), false},
        {Value(a), Value(a), true},
        {Value(a), Value(b), false},
        {Value(a), Value(nullptr), false},
        {Value(a), Value("[object Thing]"), true},
        {Value::fromJson(Json(3)), Value(3), true},
        {Value::fromJson(Json("3")), Value(3), true},
        {Value::fromJson(Json(nullptr)), Value(), true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(looseEquals(c.x, c.y), c.equal) << toString(c.x) << " == " << toString(c.y);
        // Repeated with the sides swapped, because the rule is picked by the pair of types and
        // must not depend on their order.
        EXPECT_EQ(looseEquals(c.y, c.x), c.equal) << toString(c.y) << " == " << toString(c.x);
    }

    // JSON arrays and objects compare by identity, like any object.
    auto shared = std::make_shared<Json>(Json::array({1}));
    EXPECT_TRUE(looseEquals(Value(shared), Value(shared)));
    // Equal contents are not enough: each fromJson() call here yields a separate array.
    EXPECT_FALSE(looseEquals(Value::fromJson(Json::array({1})), Value::fromJson(Json::array({1}))));
    const Json list = Json::array({1});
    // For bare JSON, identity means the very same object on both sides.
    EXPECT_TRUE(looseEquals(list, list));
    EXPECT_FALSE(looseEquals(list, Json::array({1})));
    EXPECT_TRUE(looseEquals(Json("2"), Json(2)));
    EXPECT_TRUE(looseEquals(Json(nullptr), Json(nullptr)));
}

TEST(Convert, NumberText) {
    const struct {
        double number;
        const char* text;
    } cases[] = {
        {0.1 + 0.2, "0.30000000000000004"},
        {0, "0"},
        {-0.0, "0"},
        {kNaN, "NaN"},
        {kInf, "Infinity"},
        {-kInf, "-Infinity"},
        {1, "1"},
        {-42, "-42"},
        {1.5, "1.5"},
        {100, "100"},
        {123456789012, "123456789012"},
        {9007199254740992.0, "9007199254740992"},
        {1e20, "100000000000000000000"},
        {1e21, "1e+21"},
        {-1e21, "-1e+21"},
        {1.5e21, "1.5e+21"},
        {1e100, "1e+100"},
        {1.7976931348623157e308, "1.7976931348623157e+308"},
        {0.000001, "0.000001"},
        {1.5e-6, "0.0000015"},
        {1e-7, "1e-7"},
        {-1e-7, "-1e-7"},
        {123e-20, "1.23e-18"},
        {5e-324, "5e-324"},
        {0.1, "0.1"},
        {1.0 / 3, "0.3333333333333333"},
    };
    for (const auto& c : cases) EXPECT_EQ(numberToString(c.number), c.text) << c.text;
    // Every text reads back as the number it came from.
    for (const auto& c : cases) {
        // NaN would fail the comparison even after a correct round trip. Negative zero passes,
        // since its text "0" reads as 0 and the two compare equal.
        if (std::isnan(c.number)) continue;
        EXPECT_EQ(toNumber(std::string_view(numberToString(c.number))), c.number) << c.text;
    }
}

TEST(Convert, TextOfValuesAndJson) {
    EXPECT_EQ(toString(Value()), "undefined");
    EXPECT_EQ(toString(Value(nullptr)), "null");
    EXPECT_EQ(toString(Value(true)), "true");
    EXPECT_EQ(toString(Value(2.50)), "2.5");
    EXPECT_EQ(toString(Value("中文")), "中文");
    EXPECT_EQ(toString(Value(make<Thing>())), "[object Thing]");

    EXPECT_EQ(toString(Json(nullptr)), "null");
    EXPECT_EQ(toString(Json(false)), "false");
    EXPECT_EQ(toString(Json(42)), "42");
    EXPECT_EQ(toString(Json(1.0)), "1");
    EXPECT_EQ(toString(Json(1e21)), "1e+21");
    // Nested arrays are flattened by the commas, and null inside an array leaves an empty place,
    // hence the two commas after a.
    EXPECT_EQ(toString(Json::parse(R"([1,"a",null,[2,3],true])")), "1,a,,2,3,true");
    EXPECT_EQ(toString(Json::object()), "[object Object]");
    EXPECT_EQ(toString(Value::fromJson(Json::parse(R"({"a":1})"))), "[object Object]");
}

TEST(Convert, TextOfDeeplyNestedJsonNeedsNoDeepStack) {
    const int depth = 100000;
    // One number inside 100000 arrays. A conversion that called itself once per level could run
    // out of stack here.
    const Json deep = Json::parse(std::string(depth, '[') + "7" + std::string(depth, ']'));
    EXPECT_EQ(toString(deep), "7");
    EXPECT_EQ(toNumber(deep), 7);
    Json wide = Json::array();
    for (int i = 0; i < 3; ++i) wide.push_back(Json::parse("[[1,null],[],2]"));
    // Each part is "1," for [1,null], nothing for [] and then 2, joined as "1,,,2".
    EXPECT_EQ(toString(wide), "1,,,2,1,,,2,1,,,2");
}

TEST(Convert, HexadecimalTextIsRoundedOnce) {
    auto number = [](std::string_view text) { return toNumber(text); };
    // This is 2^57 + 17, where neighbouring doubles are 32 apart, so it rounds up to 2^57 + 32.
    // Rounding after each digit would lose the first 1 on a tie and end at 2^57.
    EXPECT_EQ(number("0x200000000000011"), 144115188075855904.0);
    EXPECT_EQ(number("0x0000000000000000000001"), 1.0);
    EXPECT_EQ(number("0x" + std::string(300, 'f')), kInf);
    // 16^256 is 2^1024, just past the largest double. With 254 zeros, as in the next check, it is
    // 2^1016 and exact.
    EXPECT_EQ(number("0x1" + std::string(256, '0')), kInf);
    EXPECT_EQ(number("0x1" + std::string(255, '0').substr(1)), std::ldexp(1.0, 1016));
    // Against the compiler's correctly rounded conversion of 128-bit integers.
    uint64_t state = 12345;
    auto next = [&] { return state = state * 6364136223846793005ULL + 1442695040888963407ULL; };
    for (int i = 0; i < 5000; ++i) {
        // The top five bits give 0 to 31, hence at most 32 digits, which is all a 128-bit integer
        // can hold.
        const int digits = 1 + static_cast<int>(next() >> 59);  // 1 ... 32
        std::string text = "0x";
        unsigned __int128 value = 0;
        for (int d = 0; d < digits; ++d) {
            // Runs of zeros and of f's make the halfway cases that single roundings miss.
            const uint64_t r = next() >> 60;
            // Of 16 equally likely values, 5 give a 0, 5 give an f and the other 6 draw a fresh
            // digit.
            const int digit = r < 5 ? 0 : r < 10 ? 15 : static_cast<int>(next() >> 60);
            text += "0123456789abcdef"[digit];
            value = value * 16 + static_cast<unsigned>(digit);
        }
        ASSERT_EQ(number(text), static_cast<double>(value)) << text;
    }
}

TEST(Convert, JsonAndValuesRoundTrip) {
    const Json data = Json::parse(R"({"z":1,"a":[2.5,"x",null,true],"m":{"k":-3}})");
    const Value v = fromJson(data);
    ASSERT_TRUE(v.isJson());
    EXPECT_EQ(toJson(v), data);
    // Comparing the dumped text also checks that z still comes before a, as in the input, and is
    // not sorted.
    EXPECT_EQ(toJson(v).dump(), R"({"z":1,"a":[2.5,"x",null,true],"m":{"k":-3}})");  // key order

    // Scalars become plain values, while the object above stayed wrapped as JSON.
    EXPECT_TRUE(fromJson(Json(nullptr)).isNull());
    EXPECT_EQ(fromJson(Json(7)), Value(7));
    EXPECT_EQ(fromJson(Json("s")), Value("s"));
    EXPECT_EQ(fromJson(Json(true)), Value(true));

    // Whole numbers are written as integers, so 3.0 loses its point and -0 its sign; 1e300 is far
    // beyond any integer type and stays a floating-point number.
    EXPECT_EQ(toJson(Value(3.0)).dump(), "3");
    EXPECT_EQ(toJson(Value(0.5)).dump(), "0.5");
    EXPECT_EQ(toJson(Value(-0.0)).dump(), "0");
    EXPECT_EQ(toJson(Value(1e300)).dump(), "1e+300");
    // JSON has no counterpart for undefined or for a class object, so both become null.
    EXPECT_TRUE(toJson(Value()).is_null());
    EXPECT_TRUE(toJson(Value(make<Thing>())).is_null());
    EXPECT_EQ(toJson(Value("t")), Json("t"));
}

// Takes the longest number at the start and ignores the rest: "1e" stops before the unfinished
// exponent and gives 1. Hexadecimal is not known here, so "0x1F" gives 0, whereas toNumber gives
// 31.
TEST(Convert, ParseFloatReadsTheNumberAtTheStart) {
    const std::pair<const char*, double> cases[] = {
        {"12", 12},    {"  -2.5px", -2.5}, {"+.5", 0.5},
        {"5.", 5},     {"1e3x", 1000},     {"1e", 1},
        {"2E-1", 0.2}, {"0x1F", 0},        {"-Infinity!", -std::numeric_limits<double>::infinity()},
        {"\n7 8", 7},
    };
    for (const auto& [text, value] : cases) EXPECT_EQ(platform::parseFloat(text), value) << text;
    // None of these begins with a complete number: a lone point or sign has no digit, and "Inf" is
    // not the full word Infinity.
    for (const char* none : {"", "px", ".", "-", "e5", "Inf", " . 5"}) {
        EXPECT_TRUE(std::isnan(platform::parseFloat(none))) << none;
    }
}
