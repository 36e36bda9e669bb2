/*
 * Reads typed values out of a server reply and refuses those of an unsuitable type, so that
 * callers can keep what they already hold. The member readers fetch through found, which traces an
 * absent required key, then check or convert the value; a wrong type goes to refuse, which writes
 * the trace. The take functions build on these readers and assign only on success. The one shared
 * state is the set of refusals already traced, which exists while a OneReading lives. Replacement
 * applies a similar type check to whole records, member by member.
 */
#include "game/tools/Reply.h"

#include <cmath>
#include <set>

#include "game/tools/Record.h"
#include "platform/Convert.h"
#include "platform/Trace.h"

namespace game::tools {
namespace {

using Json = platform::Json;

// The default case covers the signed, unsigned and floating number types, which the messages do
// not tell apart.
const char* kindOf(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "a flag";
        case Json::value_t::string:
            return "a text";
        case Json::value_t::array:
            return "a list";
        case Json::value_t::object:
            return "an object";
        default:
            return "a number";
    }
}

// The members (name and kind) traced during the reading of one reply, while one is read.
std::set<std::string>*& tracedThisReading() {
    // Null outside a reading, in which case refuse traces every refusal.
    static std::set<std::string>* traced = nullptr;
    return traced;
}

void refuse(std::string_view what, const Json& value, const char* wanted) {
    const std::string member = std::string(what) + " is " + kindOf(value);
    // The set is keyed by name and found kind, so a second refusal of the same pair is silent,
    // whatever type was wanted. The same name arriving with another kind is traced again.
    if (auto* traced = tracedThisReading(); traced && !traced->insert(member).second) return;
    platform::trace("[reply] " + member + ", not " + wanted + "; the held value stays");
}

// Whether a value may stand where the held one stood.
bool sameKind(const Json& held, const Json& value) {
    // A held null says nothing about the type the member should have, so it accepts whatever
    // comes.
    if (held.is_null()) return true;
    if (held.is_number()) {
        if (value.is_number()) return true;
        if (!value.is_string()) return false;
        const std::string& text = value.get_ref<const std::string&>();
        // A blank text is refused by a test of its own, apart from the NaN test, so it cannot pass
        // as a number. "12" may replace a held 12, and replacement then stores it as a text,
        // unconverted.
        return !platform::trimWhiteSpace(text).empty() &&
               !std::isnan(platform::toNumber(std::string_view(text)));
    }
    // The rule is lopsided: a held text accepts any number, but a held number accepts only a text
    // that reads as one.
    if (held.is_string()) return value.is_string() || value.is_number();
    return held.type() == value.type();
}

}  // namespace

// Only the outermost reading creates the set; nested ones find it there and share it. Readings
// must therefore end in the reverse of the order they began, or an inner one would lose the set
// early.
Reply::OneReading::OneReading() : mOuter(!tracedThisReading()) {
    if (mOuter) tracedThisReading() = new std::set<std::string>();
}

Reply::OneReading::~OneReading() {
    if (!mOuter) return;
    delete tracedThisReading();
    tracedThisReading() = nullptr;
}

// Works on a copy of incoming, so a member that only held has is dropped, not carried over. With
// held {a:1, b:{c:2}, e:3} and incoming {a:"x", b:{c:5}, d:4}, the result is {a:1, b:{c:5}, d:4}.
// Lists are taken whole, without a look at their entries.
Json Reply::replacement(const Json& held, const Json& incoming) {
    if (!held.is_object() || !incoming.is_object()) return incoming;
    Json out = incoming;
    for (auto it = out.begin(); it != out.end(); ++it) {
        const Json* before = Record::member(held, it.key());
        if (!before) continue;
        if (!sameKind(*before, *it)) {
            // The refusal must come before the held member is put back, because it reports the
            // kind of the refused value.
            refuse(it.key(), *it, kindOf(*before));
            *it = *before;
        } else if (before->is_object()) {
            *it = replacement(*before, *it);
        }
    }
    return out;
}

// A member that is present but null is returned as found; the callers' type checks then refuse it.
const Json* Reply::found(const Json& reply, std::string_view key, Need need) {
    const Json* value = Record::member(reply, key);
    if (!value && need == REQUIRED)
        platform::trace("[reply] the reply lacks \"" + std::string(key) +
                        "\"; the held value stays");
    return value;
}

// Applies the same test to texts as sameKind, so a blank text is refused and does not become a
// number.
std::optional<double> Reply::numberOf(const Json& value, std::string_view what) {
    if (value.is_number()) return platform::toNumber(value);
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        const double n = platform::toNumber(std::string_view(text));
        if (!platform::trimWhiteSpace(text).empty() && !std::isnan(n)) return n;
    }
    refuse(what, value, "a number");
    return std::nullopt;
}

// Wraps past 32 bits: 4294967297 gives 1, where countOf gives 2147483647.
std::optional<int32_t> Reply::intOf(const Json& value, std::string_view what) {
    const auto n = numberOf(value, what);
    return n ? std::optional<int32_t>(platform::toInt32(*n)) : std::nullopt;
}

std::optional<int32_t> Reply::countOf(const Json& value, std::string_view what) {
    const auto n = numberOf(value, what);
    return n ? std::optional<int32_t>(Record::clampedInt(*n)) : std::nullopt;
}

std::optional<std::string> Reply::textOf(const Json& value, std::string_view what) {
    if (value.is_string() || value.is_number()) return platform::toString(value);
    refuse(what, value, "a text");
    return std::nullopt;
}

std::optional<int32_t> Reply::intMember(const Json& reply, std::string_view key, Need need) {
    const Json* value = found(reply, key, need);
    return value ? intOf(*value, key) : std::nullopt;
}

std::optional<int32_t> Reply::countMember(const Json& reply, std::string_view key, Need need) {
    const Json* value = found(reply, key, need);
    return value ? countOf(*value, key) : std::nullopt;
}

std::optional<double> Reply::numberMember(const Json& reply, std::string_view key, Need need) {
    const Json* value = found(reply, key, need);
    return value ? numberOf(*value, key) : std::nullopt;
}

std::optional<std::string> Reply::textMember(const Json& reply, std::string_view key, Need need) {
    const Json* value = found(reply, key, need);
    return value ? textOf(*value, key) : std::nullopt;
}

// Only a real boolean is taken; 0, 1 and "true" are refused.
std::optional<bool> Reply::flagMember(const Json& reply, std::string_view key, Need need) {
    const Json* value = found(reply, key, need);
    if (!value) return std::nullopt;
    if (value->is_boolean()) return value->get<bool>();
    refuse(key, *value, "a flag");
    return std::nullopt;
}

const Json* Reply::listMember(const Json& reply, std::string_view key, Need need) {
    const Json* value = found(reply, key, need);
    // Absence returns null without a refusal here, since found has already traced it if the key
    // was required. The pointer refers into reply and must not outlive it.
    if (!value || value->is_array()) return value;
    refuse(key, *value, "a list");
    return nullptr;
}

const Json* Reply::objectMember(const Json& reply, std::string_view key, Need need) {
    const Json* value = found(reply, key, need);
    if (!value || value->is_object()) return value;
    refuse(key, *value, "an object");
    return nullptr;
}

const Json* Reply::collectionMember(const Json& reply, std::string_view key, Need need) {
    const Json* value = found(reply, key, need);
    if (!value || value->is_array() || value->is_object()) return value;
    refuse(key, *value, "a list or an object");
    return nullptr;
}

// Absence and refusal differ: a missing key gives 0, while a null or unreadable member gives held.
int32_t Reply::intField(const Json& reply, std::string_view key, int32_t held) {
    return Record::hasOwn(reply, key) ? intMember(reply, key).value_or(held) : 0;
}

bool Reply::takeInt(const Json& reply, std::string_view key, int32_t& held) {
    const auto v = intMember(reply, key);
    if (v) held = *v;
    return v.has_value();
}

bool Reply::takeCount(const Json& reply, std::string_view key, int32_t& held) {
    const auto v = countMember(reply, key);
    if (v) held = *v;
    return v.has_value();
}

bool Reply::takeText(const Json& reply, std::string_view key, std::string& held) {
    auto v = textMember(reply, key);
    // Moving the text out leaves the optional engaged, so has_value still reports success.
    if (v) held = std::move(*v);
    return v.has_value();
}

bool Reply::takeList(const Json& reply, std::string_view key, Json& held, Need need) {
    const Json* v = listMember(reply, key, need);
    // Copied, so held stays valid after the reply is gone.
    if (v) held = *v;
    return v;
}

bool Reply::takeObject(const Json& reply, std::string_view key, Json& held, Need need) {
    const Json* v = objectMember(reply, key, need);
    if (v) held = *v;
    return v;
}

bool Reply::takeCollection(const Json& reply, std::string_view key, Json& held, Need need) {
    const Json* v = collectionMember(reply, key, need);
    if (v) held = *v;
    return v;
}

}  // namespace game::tools
