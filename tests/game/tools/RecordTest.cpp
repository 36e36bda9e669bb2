/*
 * Checks the helpers that read loosely typed JSON rows. Conversions to int and text give a fixed
 * fallback for values they can't use, and the equality helpers come in a loose form, which
 * converts between types, and a strict one. Row iteration and the field table build on this to
 * walk a table and fill a struct from one row.
 */
#include "game/tools/Record.h"

#include <gtest/gtest.h>

#include <cmath>

#include "game/tools/FieldTable.h"

namespace {

using game::tools::Record;
using Json = platform::Json;

TEST(RecordTest, IntFieldConversionTable) {
    const Json row = Json::parse(R"({"text": "42", "hex": "0x10", "word": "abc", "frac": -7.9,
        "big": 4294967301, "huge": 1e300, "flag": true, "nul": null, "list": [3], "obj": {},
        "spaced": " 12 ", "empty": ""})");
    struct Case {
        const char* key;
        int32_t want;
    };
    // Fractions are cut toward zero, so -7.9 gives -7. Numbers beyond 32 bits wrap: 4294967301 is
    // 2^32 + 5 and gives 5, and 1e300 is a multiple of 2^32 and gives 0. Flags, null, lists and
    // objects give 0, the same as a missing key, so the result alone can't tell absence from a
    // real zero.
    for (const Case& c :
         {Case{"text", 42}, Case{"hex", 16}, Case{"word", 0}, Case{"frac", -7}, Case{"big", 5},
          Case{"huge", 0}, Case{"flag", 0}, Case{"nul", 0}, Case{"list", 0}, Case{"obj", 0},
          Case{"spaced", 12}, Case{"empty", 0}, Case{"missing", 0}}) {
        EXPECT_EQ(Record::intField(row, c.key), c.want) << c.key;
    }
    EXPECT_EQ(Record::intValue(Json(std::nan(""))), 0);
    EXPECT_EQ(Record::intField(Json("not an object"), "x"), 0);
}

TEST(RecordTest, TextFieldAndOwnKeys) {
    const Json row = Json::parse(R"({"name": "Li", "id": 1001, "nul": null})");
    EXPECT_EQ(Record::textField(row, "name"), "Li");
    EXPECT_EQ(Record::textField(row, "id"), "1001");
    EXPECT_FALSE(Record::textField(row, "nul").has_value());
    EXPECT_FALSE(Record::textField(row, "missing").has_value());
    const Json shown =
        Json::parse(R"({"s": "Li", "n": 1001, "f": 1.5, "b": true, "o": {}, "z": null})");
    // Unlike textField, shownText has no absent result: anything other than a text or a number
    // comes out as an empty string.
    for (const auto& [key, text] : {std::pair{"s", "Li"},
                                    {"n", "1001"},
                                    {"f", "1.5"},
                                    {"b", ""},
                                    {"o", ""},
                                    {"z", ""},
                                    {"missing", ""}})
        EXPECT_EQ(Record::shownText(shown, key), text) << key;
    // A member that is present with a null value still counts as owned, although textField reports
    // nothing for it.
    EXPECT_TRUE(Record::hasOwn(row, "nul"));
    EXPECT_FALSE(Record::hasOwn(row, "missing"));
    EXPECT_FALSE(Record::hasOwn(Json::array({1}), "0"));
}

TEST(RecordTest, LooseAndStrictEquality) {
    EXPECT_TRUE(Record::looseEquals(Json("3"), Json(3)));
    EXPECT_FALSE(Record::strictEquals(Json("3"), Json(3)));
    EXPECT_TRUE(Record::strictEquals(Json(3), Json(3.0)));
    EXPECT_TRUE(Record::strictEquals(Json("a"), Json("a")));
    EXPECT_TRUE(Record::strictEquals(Json(nullptr), Json(nullptr)));
    EXPECT_FALSE(Record::strictEquals(Json(std::nan("")), Json(std::nan(""))));
    const Json a = Json::object(), b = Json::object();
    // Objects compare by identity, as the next two lines show: a equals itself, but two separate
    // empty objects differ.
    EXPECT_TRUE(Record::strictEquals(a, a));
    EXPECT_FALSE(Record::strictEquals(a, b));
}

TEST(RecordTest, LooseIdFindsWhatLooseEqualityFinds) {
    const Json values = Json::parse(R"([3, 3.0, -0.0, 3.5, "3", " 3 ", "0x3", "", "a", true,
        false, null, [3], [], [[3]], [1, 2], {}, 2147483647, 2147483648, -2147483648, 1e300,
        "-2147483649", "1e1"])");
    // Tests looseId against looseEquals rather than a fixed list: for each value and probe number,
    // both must agree. The values just past the int32 limits matter because 2147483648 wrapped to
    // 32 bits would match the INT32_MIN probe.
    for (const Json& value : values) {
        const auto id = Record::looseId(value);
        for (int32_t n : {0, 1, 3, 10, -1, INT32_MAX, INT32_MIN})
            EXPECT_EQ(id == n, Record::looseEquals(value, Json(n))) << value.dump() << " " << n;
    }
}

TEST(RecordTest, RowsSkipTheTableNameAndStrayMembers) {
    const Json table =
        Json::parse(R"({"name": "cards", "1001": {"id": 1}, "x": 5, "1002": {"id": 2}})");
    std::vector<std::string> keys;
    // A row is a member whose value is an object, so the text under "name" and the number under
    // "x" are passed over.
    Record::forEachRow(table, [&](const std::string& key, const Json&) { keys.push_back(key); });
    EXPECT_EQ(keys, (std::vector<std::string>{"1001", "1002"}));
    Record::forEachRow(Json(nullptr), [&](const std::string&, const Json&) { FAIL(); });
}

TEST(RecordTest, FieldTableFillsNamedKeysOnly) {
    struct Card {
        int32_t id = 0;
        std::string name;
    };
    // Each entry pairs a key with a setter that does its own conversion, which is how the text "7"
    // ends up as the number 7. Keys without an entry are ignored.
    const game::tools::FieldTable<Card> fields{
        {"id", [](Card& c, const Json& v) { c.id = Record::intValue(v); }},
        {"name", [](Card& c, const Json& v) { c.name = Record::textValue(v).value_or(""); }}};
    Card card;
    fields.apply(card, Json::parse(R"({"id": "7", "name": "Li", "unknown": 1})"));
    EXPECT_EQ(card.id, 7);
    EXPECT_EQ(card.name, "Li");
    EXPECT_FALSE(fields.names("unknown"));
}

}  // namespace
