/*
 * Turns raw JSON values and members into numbers, ids and texts, giving a default or no value for
 * input that does not fit. The member readers look a key up through member, which yields null for
 * a non-object or an absent key, and hand what they find to the value converters. Two integer
 * rules live side by side: the int readers wrap past 32 bits, while the count readers clamp.
 * Nothing is kept between calls.
 */
#include "game/tools/Record.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/Convert.h"

namespace game::tools {

// Wraps instead of clamping: 3000000000 comes out as -1294967296, where countValue gives
// 2147483647.
int32_t Record::intValue(const Json& value) {
    if (value.is_number()) return platform::toInt32(value.get<double>());
    if (value.is_string())
        return platform::toInt32(
            platform::toNumber(std::string_view(value.get_ref<const std::string&>())));
    return 0;
}

int32_t Record::intField(const Json& record, std::string_view key) {
    const Json* v = member(record, key);
    return v ? intValue(*v) : 0;
}

int32_t Record::clampedInt(double value) {
    if (std::isnan(value)) return 0;
    // The bounds are tested before the cast, because casting a double outside the int32 range is
    // undefined behaviour.
    if (value >= static_cast<double>(INT32_MAX)) return INT32_MAX;
    if (value <= static_cast<double>(INT32_MIN)) return INT32_MIN;
    return static_cast<int32_t>(value);
}

int32_t Record::clampedSum(int32_t a, int32_t b) {
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t{a} + int64_t{b}, INT32_MIN, INT32_MAX));
}

int32_t Record::countValue(const Json& value) {
    if (value.is_number()) return clampedInt(value.get<double>());
    if (value.is_string())
        return clampedInt(
            platform::toNumber(std::string_view(value.get_ref<const std::string&>())));
    return 0;
}

int32_t Record::countField(const Json& record, std::string_view key) {
    const Json* v = member(record, key);
    return v ? countValue(*v) : 0;
}

std::optional<int32_t> Record::idField(const Json& record, std::string_view key) {
    const Json* v = member(record, key);
    if (!v) return std::nullopt;
    if (v->is_number_integer()) {
        const auto n = v->get<int64_t>();
        // Tested as unsigned because the int64 read wraps above the signed range:
        // 18446744073709551615 would arrive as -1 and pass the next test.
        if (v->is_number_unsigned() && v->get<uint64_t>() > uint64_t(INT32_MAX))
            return std::nullopt;
        if (n < INT32_MIN || n > INT32_MAX) return std::nullopt;
        return static_cast<int32_t>(n);
    }
    if (v->is_number_float()) {
        const double d = v->get<double>();
        // The range test runs first so that the int64 cast is defined, and its negated form also
        // rejects NaN. 3.0 gives 3, while 3.5 gives no value.
        if (!(d >= INT32_MIN && d <= INT32_MAX) || d != static_cast<double>(int64_t(d)))
            return std::nullopt;
        return static_cast<int32_t>(d);
    }
    if (v->is_string()) {
        const std::string& text = v->get_ref<const std::string&>();
        // Ten digits are enough for 2147483647 and keep the sum well inside 64 bits. Leading zeros
        // count toward the length, so 007 gives 7 but an eleven-digit text gives no value.
        if (text.empty() || text.size() > 10) return std::nullopt;
        int64_t n = 0;
        for (char c : text) {
            if (c < '0' || c > '9') return std::nullopt;
            n = n * 10 + (c - '0');
        }
        // Ten digits can still be too large, as 9999999999 is.
        if (n > INT32_MAX) return std::nullopt;
        return static_cast<int32_t>(n);
    }
    return std::nullopt;
}

std::optional<std::string> Record::textValue(const Json& value) {
    if (value.is_null()) return std::nullopt;
    return platform::toString(value);
}

std::optional<std::string> Record::textField(const Json& record, std::string_view key) {
    const Json* v = member(record, key);
    return v ? textValue(*v) : std::nullopt;
}

std::string Record::shownText(const Json& record, std::string_view key) {
    const Json* v = member(record, key);
    if (!v || !(v->is_string() || v->is_number())) return "";
    return v->is_string() ? v->get<std::string>() : platform::toString(*v);
}

double Record::numberField(const Json& record, std::string_view key) {
    const Json* v = member(record, key);
    return v ? platform::toNumber(*v) : platform::toNumber(platform::Value());
}

// A member that holds null counts as present, since the pointer is tested and not the value.
bool Record::hasOwn(const Json& record, std::string_view key) {
    return member(record, key);
}

// The pointer refers into record, so it is valid only while record lives and that member stays in
// place.
const Record::Json* Record::member(const Json& record, std::string_view key) {
    if (!record.is_object()) return nullptr;
    auto it = record.find(key);
    return it == record.end() ? nullptr : &*it;
}

bool Record::looseEquals(const Json& a, const Json& b) {
    return platform::looseEquals(a, b);
}

std::optional<int32_t> Record::looseId(const Json& value) {
    // null equals no number; everything else compares through its number (lists through their
    // text, objects as NaN).
    if (value.is_null()) return std::nullopt;
    const double n = platform::toNumber(value);
    // NaN fails both comparisons, so the negated test rejects it along with values out of range;
    // trunc then rejects fractions such as 12.5.
    if (!(n >= INT32_MIN && n <= INT32_MAX) || n != std::trunc(n)) return std::nullopt;
    return static_cast<int32_t>(n);
}

bool Record::strictEquals(const Json& a, const Json& b) {
    // Both sides go through double, so 1 equals 1.0, and integers beyond 2^53 that round to the
    // same double also compare equal.
    if (a.is_number() && b.is_number()) return a.get<double>() == b.get<double>();
    if (a.is_string() && b.is_string())
        return a.get_ref<const std::string&>() == b.get_ref<const std::string&>();
    if (a.is_boolean() && b.is_boolean()) return a.get<bool>() == b.get<bool>();
    if (a.is_null() && b.is_null()) return true;
    // Objects and arrays are compared by identity.
    return &a == &b;
}

// fn gets references into table, so it must not add or remove members during the walk.
void Record::forEachRow(const Json& table,
                        const std::function<void(const std::string&, const Json&)>& fn) {
    if (!table.is_object()) return;
    for (const auto& [key, row] : table.items()) {
        if (row.is_object()) fn(key, row);
    }
}

}  // namespace game::tools
