#pragma once

#include <cstdint>

#include "json/Json.h"

namespace tools::server {

// Reading members of JSON whose shape is not guaranteed (stored state, configuration rows):
// a missing member or one of the wrong type reads as null or 0, never as an exception.
class JsonFields {
public:
    using Json = nlohmann::ordered_json;

    // The member, or null when object is no object or lacks it.
    static const Json& member(const Json& object, const char* key);
    // The member as a whole number: integers as they are, other numbers truncated and clamped
    // to the 64-bit range, numeric texts read as numbers; anything else 0.
    static int64_t integer(const Json& object, const char* key);
    static int64_t toInteger(const Json& value);
    // a + b, held at the 64-bit limits instead of wrapping: stored values may sit at a limit.
    static int64_t addClamped(int64_t a, int64_t b);
};

// JsonFields::integer, as the routes read their fields.
inline int64_t integer(const JsonFields::Json& object, const char* key) {
    return JsonFields::integer(object, key);
}

// The rarity of a table row as a code, 1 (D) to 4 (A): the server's tables write numbers, a copy
// with letters is read too; 0 for another letter or text.
int64_t rarityCode(const JsonFields::Json& row);

}  // namespace tools::server
