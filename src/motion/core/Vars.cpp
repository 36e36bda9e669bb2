/*
 * Keeps options as an ordered list of name and value pairs searched from the front, so each lookup
 * is linear and names match by exact text. Writes go through set, which keeps names unique, and
 * call reads both the callback and its arguments through get.
 */
#include "motion/core/Vars.h"

#include <algorithm>

#include "platform/Array.h"
#include "platform/Convert.h"

namespace motion::core {

namespace {
// Shared result for missing names, so get can return a reference. References to found values point
// into mEntries and may dangle once a name is appended or removed.
const platform::Value kUndefined;
}

// Going through set means a repeated name keeps its first position but takes its last value.
Vars::Vars(std::initializer_list<Entry> entries) {
    mEntries.reserve(entries.size());
    for (const Entry& e : entries) set(e.pair.first, e.pair.second);
}

platform::Ref<Vars> Vars::of(std::initializer_list<Entry> entries) {
    return platform::Ref<Vars>::adopt(new Vars(entries));
}

const platform::Value& Vars::get(std::string_view name) const {
    for (const Pair& p : mEntries) {
        if (p.first == name) return p.second;
    }
    return kUndefined;
}

// True even for a name stored with an undefined value, which get alone cannot tell from a missing
// one.
bool Vars::has(std::string_view name) const {
    return std::any_of(mEntries.begin(), mEntries.end(),
                       [&](const Pair& p) { return p.first == name; });
}

bool Vars::truthy(std::string_view name) const {
    return platform::toBoolean(get(name));
}

void Vars::set(std::string_view name, platform::Value value) {
    for (Pair& p : mEntries) {
        if (p.first == name) {
            p.second = std::move(value);
            return;
        }
    }
    mEntries.emplace_back(std::string(name), std::move(value));
}

bool Vars::remove(std::string_view name) {
    return std::erase_if(mEntries, [&](const Pair& p) { return p.first == name; }) > 0;
}

void Vars::call(std::string_view fnName, std::string_view paramsName) const {
    platform::Function fn = platform::toFunction(get(fnName));
    if (!fn) return;
    // Copies: the callback may change this record while it runs.
    platform::Value params = get(paramsName);
    fn.call(platform::arrayElements(params));
}

}  // namespace motion::core
