/*
 * Reads JSON members of unknown shape as plain values without throwing: a lookup gives a reference
 * to the member or to one shared null, and the conversions turn what it finds into a 64-bit whole
 * number.
 */
#include "JsonFields.h"

#include <charconv>
#include <cmath>
#include <string>

namespace tools::server {

const JsonFields::Json& JsonFields::member(const Json& object, const char* key) {
    static const Json none;
    if (!object.is_object()) return none;
    auto it = object.find(key);
    return it == object.end() ? none : *it;
}

int64_t JsonFields::integer(const Json& object, const char* key) {
    return toInteger(member(object, key));
}

int64_t JsonFields::toInteger(const Json& value) {
    if (value.is_number_unsigned()) {
        const auto u = value.get<uint64_t>();
        return u > static_cast<uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<int64_t>(u);
    }
    if (value.is_number_integer()) return value.get<int64_t>();
    if (value.is_number_float()) {
        const double d = value.get<double>();
        if (std::isnan(d)) return 0;
        // 9.2e18 lies just below 2^63, so the cast further down cannot overflow; infinities end at
        // these two limits as well.
        if (d >= 9.2e18) return INT64_MAX;
        if (d <= -9.2e18) return INT64_MIN;
        return static_cast<int64_t>(d);
    }
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        int64_t result = 0;
        // The whole text must be one number: "12" reads as 12, while "12a", "+12" and a number
        // beyond 64 bits read as 0.
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), result);
        return ec == std::errc() && end == text.data() + text.size() ? result : 0;
    }
    return 0;
}

int64_t rarityCode(const JsonFields::Json& row) {
    const JsonFields::Json& rarity = JsonFields::member(row, "rarity");
    if (rarity.is_string()) {
        const std::string& letter = rarity.get_ref<const std::string&>();
        // 'A' gives 3 + 1 = 4 and 'D' gives 0 + 1 = 1.
        if (letter.size() == 1 && letter[0] >= 'A' && letter[0] <= 'D') return 'D' - letter[0] + 1;
        return 0;
    }
    return JsonFields::toInteger(rarity);
}

int64_t JsonFields::addClamped(int64_t a, int64_t b) {
    int64_t sum = 0;
    // A sum overflows only when both numbers have the same sign, so the sign of b tells which
    // limit was passed.
    return __builtin_add_overflow(a, b, &sum) ? (b > 0 ? INT64_MAX : INT64_MIN) : sum;
}

}  // namespace tools::server
