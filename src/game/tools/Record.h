#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Value.h"

namespace game::tools {

// How the game reads the server's raw objects and the configuration tables: every record and
// manager goes through these, so that a row with a text where a number belongs, a missing key or
// a stray member reads the same everywhere.
class Record {
public:
    using Json = platform::Json;

    // A number truncated toward zero and wrapped to 32 bits; a numeric text read as its number;
    // a missing key, null, booleans, objects and arrays give 0.
    static int32_t intValue(const Json& value);
    static int32_t intField(const Json& record, std::string_view key);
    // A count or amount from the server: read as a number (a numeric text as its number),
    // truncated toward zero and clamped to the 32-bit range instead of wrapped, so that a huge
    // value stays huge and sums made of it cannot overflow. Missing, null, NaN and anything
    // that is no number give 0.
    static int32_t countValue(const Json& value);
    static int32_t countField(const Json& record, std::string_view key);
    static int32_t clampedInt(double value);
    // a + b worked out in 64 bits and clamped to the 32-bit range.
    static int32_t clampedSum(int32_t a, int32_t b);
    // An id: a whole number in the 32-bit range, or a text of decimal digits of one; anything
    // else (fractions, signs, other texts, missing) gives no value.
    static std::optional<int32_t> idField(const Json& record, std::string_view key);
    // The value as text (numbers in their decimal form); a missing key or null gives no value.
    static std::optional<std::string> textValue(const Json& value);
    static std::optional<std::string> textField(const Json& record, std::string_view key);
    // A text field as it stands, a number in its decimal form; anything else (missing, null, true,
    // arrays, objects) an empty text.
    static std::string shownText(const Json& record, std::string_view key);
    // A number read from a field (a numeric text as its number; a missing key gives NaN).
    static double numberField(const Json& record, std::string_view key);

    // True when record is an object that has key as its own member.
    static bool hasOwn(const Json& record, std::string_view key);
    // The member, or nullptr when record is not an object or lacks it.
    static const Json* member(const Json& record, std::string_view key);

    // == of the runtime: numbers and numeric texts compare as numbers, null equals null.
    static bool looseEquals(const Json& a, const Json& b);
    // The whole number in the 32-bit range that value equals under ==, if there is one: an
    // index by it finds what a walk testing looseEquals(value, Json(id)) would find.
    static std::optional<int32_t> looseId(const Json& value);
    // === of the runtime: same kind and same value (all numbers are one kind).
    static bool strictEquals(const Json& a, const Json& b);

    // Calls fn(key, row) for every member of table that is an object, in the table's order;
    // other members (a table's "name", stray values) are skipped. Nothing for a non-object.
    static void forEachRow(const Json& table,
                           const std::function<void(const std::string&, const Json&)>& fn);
};

}  // namespace game::tools
