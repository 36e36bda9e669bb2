#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/Value.h"

namespace testing_support {

// A valid reply with one member of another type, the member's place ("/data/user_info/level")
// and the valid reply without that member. A reader that keeps what it holds for a member of
// the wrong type reads the first as it reads the last.
struct WrongTypedMember {
    std::string where;
    platform::Json reply;
    platform::Json lacking;
};

// How a reader reads the members of a reply, where it is not plain from the members themselves.
struct MemberKinds {
    // Objects read as one value (a collection keyed by id, a record kept whole): replaced, not
    // entered.
    std::set<std::string> whole;
    // Members where a list and an object are both right.
    std::set<std::string> collections;
    // Members where a text is right though the valid reply holds a number.
    std::set<std::string> texts;
    // Members the reader does not read.
    std::set<std::string> unread;
};

// Copies of a valid reply in which one member, in turn, is null, true, a text that is no number,
// a list and an object, each where it is of another kind than the member's own. Every member of
// the objects of the reply is visited at any depth; lists are replaced but not entered.
inline std::vector<WrongTypedMember> wrongTypedMembers(const platform::Json& valid,
                                                       const MemberKinds& kinds = {}) {
    using platform::Json;
    std::vector<WrongTypedMember> out;
    const Json others[] = {nullptr, true, "x", Json::array(), Json::object()};
    struct Visit {
        std::vector<std::string> keys;
    };
    std::vector<Visit> todo{{{}}};
    while (!todo.empty()) {
        const Visit visit = std::move(todo.back());
        todo.pop_back();
        const Json* at = &valid;
        std::string where;
        for (const std::string& key : visit.keys) {
            at = &(*at)[key];
            where += "/" + key;
        }
        if (!at->is_object() || (!visit.keys.empty() && kinds.whole.count(where))) continue;
        for (const auto& [key, value] : at->items()) {
            const std::string place = where + "/" + key;
            if (kinds.unread.count(place)) continue;
            for (const Json& other : others) {
                const bool sameKind =
                    other.type() == value.type() ||
                    (other.is_string() && (kinds.texts.count(place) || value.is_string())) ||
                    ((other.is_array() || other.is_object()) && kinds.collections.count(place));
                if (sameKind) continue;
                Json damaged = valid;
                Json* slot = &damaged;
                for (const std::string& k : visit.keys) slot = &(*slot)[k];
                (*slot)[key] = other;
                Json lacking = valid;
                slot = &lacking;
                for (const std::string& k : visit.keys) slot = &(*slot)[k];
                slot->erase(key);
                out.push_back(
                    {place + " = " + other.dump(), std::move(damaged), std::move(lacking)});
            }
            if (value.is_object()) {
                std::vector<std::string> keys = visit.keys;
                keys.push_back(key);
                todo.push_back({std::move(keys)});
            }
        }
    }
    return out;
}

}  // namespace testing_support
