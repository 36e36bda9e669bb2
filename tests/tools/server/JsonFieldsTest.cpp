/*
 * Checks that reading a whole number from a JSON member gives a usable value whatever the member
 * holds.
 */
#include <gtest/gtest.h>

#include "tools/server/JsonFields.h"

namespace {

using tools::server::JsonFields;
using Json = JsonFields::Json;

TEST(JsonFields, WholeNumbersFromAnyMemberWithoutExceptions) {
    const Json row = Json::parse(R"({"i": -7, "f": 3.9, "big": 1e300, "small": -1e300,
        "text": "42", "junk": "4x", "flag": true, "list": [1], "none": null})");
    // Fractions are cut off (3.9 gives 3), values out of range stop at the nearest limit, and text
    // counts when the whole of it is a number: "42" gives 42, "4x" gives 0.
    const std::pair<const char*, int64_t> cases[] = {
        {"i", -7},   {"f", 3},    {"big", INT64_MAX}, {"small", INT64_MIN}, {"text", 42},
        {"junk", 0}, {"flag", 0}, {"list", 0},        {"none", 0},          {"missing", 0},
    };
    for (const auto& [key, expected] : cases)
        EXPECT_EQ(JsonFields::integer(row, key), expected) << key;
    EXPECT_EQ(JsonFields::integer(Json::array({1}), "i"), 0);
    EXPECT_TRUE(JsonFields::member(Json("text"), "i").is_null());
}

}  // namespace
