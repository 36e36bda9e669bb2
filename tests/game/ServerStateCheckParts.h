#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/tools/Record.h"
#include "platform/Value.h"

// What the comparison's groups share: each names a difference as one line with both values.
namespace game_test::state_check {

using Json = platform::Json;
using Differences = std::vector<std::string>;
using game::tools::Record;

inline const Json& member(const Json& record, const char* key) {
    static const Json none;
    const Json* value = Record::member(record, key);
    return value ? *value : none;
}

inline std::string shown(const Json& value) {
    return value.is_null() ? "none" : value.dump();
}

inline void differ(Differences& out, const std::string& what, const std::string& client,
                   const std::string& server) {
    out.push_back(what + ": client " + client + ", server " + server);
}

inline void compareInt(Differences& out, const std::string& what, int64_t client, int64_t server) {
    if (client != server) differ(out, what, std::to_string(client), std::to_string(server));
}

inline void compareText(Differences& out, const std::string& what, const std::string& client,
                        const std::string& server) {
    if (client != server) differ(out, what, "\"" + client + "\"", "\"" + server + "\"");
}

// The records of a list or of an object of records, keyed by one of their fields.
inline std::map<int64_t, Json> byKey(const Json& records, const char* key) {
    std::map<int64_t, Json> keyed;
    if (!records.is_array() && !records.is_object()) return keyed;
    for (const auto& record : records)
        if (record.is_object()) keyed.emplace(Record::intField(record, key), record);
    return keyed;
}

// Walks the keys of both sides: fn(key, client record or null, server record or null).
template <typename Fn>
void eachKey(const std::map<int64_t, Json>& client, const std::map<int64_t, Json>& server, Fn fn) {
    std::set<int64_t> keys;
    for (const auto& [key, value] : client) keys.insert(key);
    for (const auto& [key, value] : server) keys.insert(key);
    static const Json none;
    for (int64_t key : keys) {
        const auto c = client.find(key), s = server.find(key);
        fn(key, c == client.end() ? none : c->second, s == server.end() ? none : s->second);
    }
}

// The ids of a list's records under key, in order, as one line ("[3, 7]").
inline std::string idsOf(const Json& list, const char* key) {
    std::string text = "[";
    if (list.is_array() || list.is_object())
        for (const auto& record : list) {
            if (text.size() > 1) text += ", ";
            text += Record::textField(record, key).value_or("?");
        }
    return text + "]";
}

// The groups of the pages the player sees now: missions, duel, tourney, the daily activities,
// mail, friends, practice, recruitment and packs (ServerStateCheckPages.cpp). `server` is the
// development route's data, `now` its server time.
void comparePages(Differences& out, const Json& server, double now);

}  // namespace game_test::state_check
