#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Value.h"

// The runtime's value conversions. Every layer reads dynamic data through these and nothing
// else, so that "12" + 0, null and NaN behave as the original runtime made them behave.
namespace platform {

// Strips the runtime's white space (ASCII spaces and line breaks, the no-break space, the line and
// paragraph separators, the byte order mark, the ideographic space) from both ends.
std::string_view trimWhiteSpace(std::string_view s);

// ToNumber: strings are trimmed of white space; "" and all-space give 0; "0x1F" is hexadecimal;
// decimal with optional sign, fraction and exponent, "Infinity" with sign; anything else is NaN.
double toNumber(std::string_view s);
// undefined -> NaN, null -> 0, booleans 0/1, strings as above, objects -> NaN.
double toNumber(const Value& v);
// JSON null -> 0, arrays and objects -> NaN (an array of one element converts that element).
double toNumber(const Json& j);

// parseFloat: the longest decimal number (sign, digits, fraction, exponent, or "Infinity") at the
// start of the text after leading white space; what follows is ignored; NaN without one.
double parseFloat(std::string_view s);

// ToInt32 / ToUint32: modulo 2^32 after truncation; NaN and infinities give 0.
int32_t toInt32(double d);
uint32_t toUint32(double d);
inline int32_t toInt32(const Value& v) { return toInt32(toNumber(v)); }
inline uint32_t toUint32(const Value& v) { return toUint32(toNumber(v)); }
inline int32_t toInt32(const Json& j) { return toInt32(toNumber(j)); }
inline uint32_t toUint32(const Json& j) { return toUint32(toNumber(j)); }

// Truthiness: false, 0, -0, NaN, "", null and undefined are false; everything else true.
bool toBoolean(const Value& v);
bool toBoolean(const Json& j);

// The text form of a number: shortest round trip, "NaN", "Infinity", "-Infinity", "0" for -0,
// exponent form from 1e21 up and below 1e-6 ("1e+21", "1e-7").
std::string numberToString(double d);
// The text form of a value: "undefined", "null", "true"/"false", numbers as above, strings as
// they are, objects by their class ("[object Sprite]"), JSON arrays joined with ",", JSON objects
// "[object Object]".
std::string toString(const Value& v);
std::string toString(const Json& j);

// Loose equality (==) of the runtime: null == undefined; numbers and strings compare as numbers;
// booleans compare as numbers; objects by identity.
bool looseEquals(const Value& a, const Value& b);
bool looseEquals(const Json& a, const Json& b);

// JSON data as a value and back. Objects cannot be JSON and become null.
Value fromJson(const Json& j);
Json toJson(const Value& v);

}  // namespace platform
