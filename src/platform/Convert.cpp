/*
 * Converts dynamic values to numbers, booleans, text and JSON, and compares them loosely. The
 * conversions from Value visit the stored alternative and hand JSON data to the Json overloads.
 * Text becomes a number in the string_view form of toNumber: parseFloat cuts out a prefix for it,
 * and JSON arrays reach it through their joined text. looseEquals first sorts both operands into a
 * Kind, then compares identity, text or numbers. No state is kept between calls, and text that is
 * not a number yields NaN instead of an error.
 */
#include "platform/Convert.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

namespace platform {

namespace {

bool isSpace(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// The result is a view into the caller's text, so that text must outlive it. Nothing is copied.
std::string_view trim(std::string_view s) {
    // White space includes the no-break space and the line separators in UTF-8.
    auto strip = [](std::string_view& v, bool front) {
        for (;;) {
            if (v.empty()) return;
            unsigned char c = front ? v.front() : v.back();
            if (isSpace(c)) {
                front ? v.remove_prefix(1) : v.remove_suffix(1);
                continue;
            }
            static constexpr std::string_view kWide[] = {"\xC2\xA0", "\xE2\x80\xA8", "\xE2\x80\xA9",
                                                         "\xEF\xBB\xBF", "\xE3\x80\x80"};
            bool stripped = false;
            // Multi-byte spaces are matched and removed whole, so a character is never cut in
            // half. After a match the outer loop starts again, because a space of another kind may
            // now be at the end.
            for (std::string_view w : kWide) {
                if (front ? v.starts_with(w) : v.ends_with(w)) {
                    front ? v.remove_prefix(w.size()) : v.remove_suffix(w.size());
                    stripped = true;
                    break;
                }
            }
            if (!stripped) return;
        }
    };
    strip(s, true);
    strip(s, false);
    return s;
}

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

}  // namespace

std::string_view trimWhiteSpace(std::string_view s) { return trim(s); }

// Tries the forms in order: empty text, hexadecimal, signed Infinity, then decimal. The whole
// trimmed text has to fit one of them.
double toNumber(std::string_view input) {
    std::string_view s = trim(input);
    if (s.empty()) return 0;
    // A bare "0x" fails the length test and a signed "-0x1F" fails the first-character test. Both
    // go on to the decimal scan, which stops at the x and gives NaN.
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        // The first sixteen significant digits are kept exactly, later ones only as a sticky
        // bit and a scale, so the value is rounded once, to the nearest double.
        uint64_t mantissa = 0;
        int significant = 0, dropped = 0;
        bool sticky = false;
        for (char c : s.substr(2)) {
            int d;
            if (c >= '0' && c <= '9') d = c - '0';
            else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
            else return kNaN;
            // Leading zeros use up none of the sixteen places. For "0x001F" the mantissa goes 0,
            // 1, then 1 * 16 + 15 = 31.
            if (significant == 0 && d == 0) continue;
            // Sixteen hexadecimal digits fill the 64 bits exactly; one more multiplication by 16
            // would push the top digit out.
            if (significant < 16) {
                mantissa = mantissa * 16 + static_cast<uint64_t>(d);
                ++significant;
            } else {
                sticky = sticky || d != 0;
                // Past 2^1024 every further digit leaves the result infinite.
                if (dropped < 300) ++dropped;
            }
        }
        // With digits dropped the mantissa has more than 60 bits, so its lowest bit lies well
        // below the rounding position and can carry what was dropped.
        if (sticky) mantissa |= 1;
        // Each dropped digit stands for four binary places. The cast does the rounding and ldexp
        // only scales, giving infinity when the result is too large.
        return std::ldexp(static_cast<double>(mantissa), 4 * dropped);
    }
    std::string_view body = s;
    bool negative = false;
    if (body[0] == '+' || body[0] == '-') {
        negative = body[0] == '-';
        body.remove_prefix(1);
    }
    // The comparison is exact, so "infinity" in lower case ends as NaN further down.
    if (body == "Infinity") return negative ? -kInf : kInf;
    // Only a plain decimal literal is a number: digits, an optional fraction, an optional exponent.
    size_t i = 0, digits = 0;
    while (i < body.size() && body[i] >= '0' && body[i] <= '9') ++i, ++digits;
    if (i < body.size() && body[i] == '.') {
        ++i;
        while (i < body.size() && body[i] >= '0' && body[i] <= '9') ++i, ++digits;
    }
    // Rejects text such as ".", "+" or "e5"; ".5" and "5." pass because one digit on either side
    // of the point is enough.
    if (digits == 0) return kNaN;
    if (i < body.size() && (body[i] == 'e' || body[i] == 'E')) {
        size_t j = i + 1;
        if (j < body.size() && (body[j] == '+' || body[j] == '-')) ++j;
        size_t expDigits = 0;
        while (j < body.size() && body[j] >= '0' && body[j] <= '9') ++j, ++expDigits;
        // An exponent mark without digits makes the whole text invalid here, while parseFloat just
        // leaves it out: "1e" is NaN here and 1 there.
        if (expDigits == 0) return kNaN;
        i = j;
    }
    // Anything left over, such as the "px" in "12px", makes the text no number.
    if (i != body.size()) return kNaN;
    double v = 0;
    // The sign had to come off first, since from_chars does not accept a leading plus. The scan
    // above also keeps out "inf" and "nan", which from_chars would read as numbers.
    auto [ptr, ec] = std::from_chars(body.data(), body.data() + body.size(), v);
    // from_chars leaves v unchanged for both overflow and underflow, so v alone cannot tell them
    // apart. strtod does: "1e400" becomes infinity.
    if (ec == std::errc::result_out_of_range) {
        // Overflow gives infinity, underflow zero.
        v = std::strtod(std::string(body).c_str(), nullptr);
    }
    // Negating at the end keeps the sign of zero, so "-0" gives -0.
    return negative ? -v : v;
}

// Moves i to the end of the longest numeric prefix and lets toNumber convert that part. "12.5px"
// stops at i = 4 and gives 12.5; "0x1F" stops after the 0 and gives 0.
double parseFloat(std::string_view input) {
    const std::string_view s = trim(input);
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    // i is 1 after a sign and 0 otherwise, and 8 is the length of "Infinity", so any text behind
    // the word is cut off.
    if (s.substr(i).starts_with("Infinity")) return toNumber(s.substr(0, i + 8));
    size_t digits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        size_t j = i + 1;
        while (j < s.size() && s[j] >= '0' && s[j] <= '9') ++j, ++digits;
        // "5." is the number 5; a lone "." is none.
        i = digits > 0 ? j : i;
    }
    if (digits == 0) return kNaN;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
        const size_t expStart = j;
        while (j < s.size() && s[j] >= '0' && s[j] <= '9') ++j;
        // The exponent is taken in only when it has digits. In "3em" i stays at 1, so the result
        // is 3.
        if (j > expStart) i = j;
    }
    std::string_view number = s.substr(0, i);
    // toNumber reads "5." as well; a trailing "." with no digit after it is dropped for it.
    if (number.ends_with('.')) number.remove_suffix(1);
    return toNumber(number);
}

double toNumber(const Value& v) {
    return std::visit(
        [](const auto& x) -> double {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, Undefined>) return kNaN;
            else if constexpr (std::is_same_v<T, std::nullptr_t>) return 0;
            else if constexpr (std::is_same_v<T, bool>) return x ? 1 : 0;
            else if constexpr (std::is_same_v<T, double>) return x;
            else if constexpr (std::is_same_v<T, std::string>) return toNumber(std::string_view(x));
            else if constexpr (std::is_same_v<T, std::shared_ptr<Json>>) return toNumber(*x);
            else return kNaN;
        },
        v.storage());
}

double toNumber(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null: return 0;
        case Json::value_t::boolean: return j.get<bool>() ? 1 : 0;
        // Integers beyond 2^53 in magnitude may be rounded to a neighbouring double.
        case Json::value_t::number_integer: return static_cast<double>(j.get<int64_t>());
        case Json::value_t::number_unsigned: return static_cast<double>(j.get<uint64_t>());
        case Json::value_t::number_float: return j.get<double>();
        case Json::value_t::string: return toNumber(std::string_view(j.get_ref<const std::string&>()));
        // An array is read through its joined text: [] becomes "" and gives 0, [5] gives 5, and
        // [1,2] becomes "1,2" and gives NaN.
        case Json::value_t::array: return toNumber(std::string_view(toString(j)));
        default: return kNaN;
    }
}

// Wraps through the unsigned form, so 4294967295 becomes -1 and 2147483648 becomes -2147483648.
int32_t toInt32(double d) { return static_cast<int32_t>(toUint32(d)); }

uint32_t toUint32(double d) {
    // fmod of an infinity is NaN, and casting NaN to an integer is undefined behaviour, so such
    // input must leave here.
    if (!std::isfinite(d)) return 0;
    double t = std::trunc(d);
    double m = std::fmod(t, 4294967296.0);
    // fmod keeps the sign of its first operand. For -1 it yields -1, and adding 2^32 gives
    // 4294967295, which fits the cast.
    if (m < 0) m += 4294967296.0;
    return static_cast<uint32_t>(m);
}

bool toBoolean(const Value& v) {
    return std::visit(
        [](const auto& x) -> bool {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, Undefined> || std::is_same_v<T, std::nullptr_t>) return false;
            else if constexpr (std::is_same_v<T, bool>) return x;
            else if constexpr (std::is_same_v<T, double>) return x != 0 && !std::isnan(x);
            else if constexpr (std::is_same_v<T, std::string>) return !x.empty();
            else if constexpr (std::is_same_v<T, std::shared_ptr<Json>>) return toBoolean(*x);
            else return static_cast<bool>(x);
        },
        v.storage());
}

// Strings count by length, not content, so "0" and "false" are true. Arrays and objects are true
// even when empty.
bool toBoolean(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null:
        case Json::value_t::discarded: return false;
        case Json::value_t::boolean: return j.get<bool>();
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float: {
            double d = toNumber(j);
            return d != 0 && !std::isnan(d);
        }
        case Json::value_t::string: return !j.get_ref<const std::string&>().empty();
        default: return true;
    }
}

// Lays out the shortest digits by n, the position of the decimal point. 1234.5 has the digits
// 12345, so k = 5, n = 4 and the point goes after the fourth digit.
std::string numberToString(double d) {
    if (std::isnan(d)) return "NaN";
    // Also catches -0, which must not reach the sign handling below.
    if (d == 0) return "0";
    if (std::isinf(d)) return d > 0 ? "Infinity" : "-Infinity";
    // Shortest round-trip digits and decimal exponent, then the runtime's layout of them.
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(d), std::chars_format::scientific);
    std::string_view sci(buf, static_cast<size_t>(res.ptr - buf));
    size_t ePos = sci.find('e');
    std::string digits;
    for (char c : sci.substr(0, ePos))
        if (c != '.') digits.push_back(c);
    // atoi reads the signed exponent, so "+03" gives 3 and "-07" gives -7.
    int exp10 = std::atoi(std::string(sci.substr(ePos + 1)).c_str());
    int k = static_cast<int>(digits.size());
    int n = exp10 + 1;  // the decimal point sits after n digits
    std::string out = d < 0 ? "-" : "";
    // A whole number: 100 has the single digit 1 and n = 3, so two zeros are appended.
    if (k <= n && n <= 21) {
        out += digits;
        out.append(static_cast<size_t>(n - k), '0');
    } else if (0 < n && n <= 21) {
        out += digits.substr(0, static_cast<size_t>(n));
        out += '.';
        out += digits.substr(static_cast<size_t>(n));
    } else if (-6 < n && n <= 0) {
        // For 0.00001 n is -4, so four zeros go between the point and the digit.
        out += "0.";
        out.append(static_cast<size_t>(-n), '0');
        out += digits;
    } else {
        // Exponent form for what is left: 1e21 has n = 22 and 1e-7 has n = -6, each just outside
        // the ranges above. The point is written only if there are further digits.
        out += digits[0];
        if (k > 1) {
            out += '.';
            out += digits.substr(1);
        }
        out += 'e';
        out += n - 1 >= 0 ? "+" : "-";
        out += std::to_string(std::abs(n - 1));
    }
    return out;
}

std::string toString(const Value& v) {
    return std::visit(
        [](const auto& x) -> std::string {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, Undefined>) return "undefined";
            else if constexpr (std::is_same_v<T, std::nullptr_t>) return "null";
            else if constexpr (std::is_same_v<T, bool>) return x ? "true" : "false";
            else if constexpr (std::is_same_v<T, double>) return numberToString(x);
            else if constexpr (std::is_same_v<T, std::string>) return x;
            else if constexpr (std::is_same_v<T, std::shared_ptr<Json>>) return toString(*x);
            else {
                // Only the part after the last colon is shown, so "motion.core::MotionTimeline"
                // gives "[object MotionTimeline]".
                std::string name = x->className();
                size_t colon = name.rfind(':');
                if (colon != std::string::npos) name = name.substr(colon + 1);
                return "[object " + name + "]";
            }
        },
        v.storage());
}

namespace {

// Expects a non-array; toString below takes arrays apart first. An array passed in would come out
// as "[object Object]".
std::string scalarToString(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return j.get<bool>() ? "true" : "false";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float: return numberToString(toNumber(j));
        case Json::value_t::string: return j.get<std::string>();
        case Json::value_t::discarded: return "undefined";
        default: return "[object Object]";
    }
}

}  // namespace

// Walks nested arrays depth first. [1,[2,null],3] gives "1,2,,3": the null adds no text but still
// gets its comma.
std::string toString(const Json& j) {
    if (!j.is_array()) return scalarToString(j);
    // Arrays join their elements with commas, nested ones flattened, nulls empty. Replies come
    // from the network: nesting is walked with a list of its own, not the call stack.
    struct Level {
        const Json* array;
        size_t next;
    };
    std::vector<Level> levels{{&j, 0}};
    std::string out;
    while (!levels.empty()) {
        Level& level = levels.back();
        if (level.next == level.array->size()) {
            levels.pop_back();
            continue;
        }
        // element refers into the JSON data, not into levels, so it stays valid when levels grows.
        // level does not, which is why its index is advanced before the push.
        const Json& element = (*level.array)[level.next];
        if (level.next++ > 0) out += ',';
        if (element.is_array()) {
            levels.push_back({&element, 0});
        } else if (!element.is_null()) {
            out += scalarToString(element);
        }
    }
    return out;
}

namespace {

enum class Kind { Undefined, Null, Bool, Number, String, Object };

// JSON scalars get the same Kind as plain values, so a JSON 5 and a number 5 compare alike. JSON
// arrays and objects count as Object.
Kind kindOf(const Value& v) {
    if (v.isUndefined()) return Kind::Undefined;
    if (v.isNull()) return Kind::Null;
    if (v.isBool()) return Kind::Bool;
    if (v.isNumber()) return Kind::Number;
    if (v.isString()) return Kind::String;
    if (v.isJson()) {
        const Json& j = *v.asJson();
        if (j.is_null()) return Kind::Null;
        if (j.is_boolean()) return Kind::Bool;
        if (j.is_number()) return Kind::Number;
        if (j.is_string()) return Kind::String;
    }
    return Kind::Object;
}

}  // namespace

bool looseEquals(const Value& a, const Value& b) {
    Kind ka = kindOf(a), kb = kindOf(b);
    bool nullishA = ka == Kind::Undefined || ka == Kind::Null;
    bool nullishB = kb == Kind::Undefined || kb == Kind::Null;
    // Null and undefined equal each other and nothing else, so null == 0 is false although null
    // converts to 0. Deciding this first keeps that conversion from being used.
    if (nullishA || nullishB) return nullishA && nullishB;
    if (ka == Kind::Object && kb == Kind::Object) {
        // Compares the pointers, so two separate JSON objects with equal contents are not equal.
        if (a.isJson() && b.isJson()) return a.asJson() == b.asJson();
        return a.asObject() == b.asObject() && a.asObject() != nullptr;
    }
    // Two strings compare as text: "1" and "1.0" differ, although the number 1 equals either of
    // them.
    if (ka == Kind::String && kb == Kind::String) return toString(a) == toString(b);
    if (ka == Kind::Object || kb == Kind::Object) {
        // An object against a primitive compares through its primitive (text) form.
        const Value& obj = ka == Kind::Object ? a : b;
        const Value& prim = ka == Kind::Object ? b : a;
        Kind kp = ka == Kind::Object ? kb : ka;
        Value asText(toString(obj));
        if (kp == Kind::String) return toString(asText) == toString(prim);
        // Numbers and booleans meet the object's text as numbers: a JSON array [1] becomes "1" and
        // so equals both 1 and true.
        return toNumber(asText) == toNumber(prim);
    }
    // NaN is unequal to everything, itself included, so text that is no number never equals a
    // number.
    return toNumber(a) == toNumber(b);
}

// Two containers are equal only if they are the same Json node. Past this test at most one side is
// a container, so the copies made by fromJson cannot upset an identity comparison.
bool looseEquals(const Json& a, const Json& b) {
    if ((a.is_array() || a.is_object()) && (b.is_array() || b.is_object())) return &a == &b;
    return looseEquals(fromJson(a), fromJson(b));
}

// Scalars become plain values, with every number turned into a double; arrays and objects stay
// JSON inside the Value.
Value fromJson(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null: return Value(nullptr);
        case Json::value_t::discarded: return Value();
        case Json::value_t::boolean: return Value(j.get<bool>());
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float: return Value(toNumber(j));
        case Json::value_t::string: return Value(j.get<std::string>());
        default: return Value::fromJson(j);
    }
}

Json toJson(const Value& v) {
    return std::visit(
        [](const auto& x) -> Json {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, std::string>) return Json(x);
            else if constexpr (std::is_same_v<T, double>) {
                // Whole numbers below 2^53 in magnitude are stored as integers, so 3.0 is written
                // as 3 and not 3.0. The range test also keeps the cast within int64_t.
                if (std::isfinite(x) && x == std::trunc(x) && std::fabs(x) < 9007199254740992.0)
                    return Json(static_cast<int64_t>(x));
                return Json(x);
            } else if constexpr (std::is_same_v<T, std::shared_ptr<Json>>) return *x;
            else return Json(nullptr);
        },
        v.storage());
}

}  // namespace platform
