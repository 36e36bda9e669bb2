/*
 * Guards the JSON parser with a cheap scan of the raw text: nesting is counted first, and only
 * text within the limit is parsed. Failures come back as a discarded value, not as an exception,
 * so callers must test is_discarded().
 */
#include "BoundedJson.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace tools::server {

// Counts brackets outside strings without checking that they match: [{"a":[1]}] gives 3, while
// "[[" in quotes gives 0.
int BoundedJson::depth(std::string_view text) {
    int current = 0;
    int deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so that \" does not end the string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++current);
        } else if (c == ']' || c == '}') {
            // Unbalanced text can take this below zero; the parser turns such text down
            // afterwards.
            --current;
        }
    }
    return deepest;
}

nlohmann::ordered_json BoundedJson::parse(std::string_view text, int maxDepth) {
    if (depth(text) > maxDepth)
        return nlohmann::ordered_json(nlohmann::ordered_json::value_t::discarded);
    return nlohmann::ordered_json::parse(text.begin(), text.end(), nullptr, false);
}

nlohmann::ordered_json BoundedJson::parseUnique(std::string_view text, int maxDepth) {
    using Json = nlohmann::ordered_json;
    if (depth(text) > maxDepth) return Json(Json::value_t::discarded);
    // The keys met so far in each object being read, innermost last.
    std::vector<std::set<std::string>> keys;
    bool repeated = false;
    const Json::parser_callback_t watch = [&](int, Json::parse_event_t event, Json& parsed) {
        if (event == Json::parse_event_t::object_start) {
            keys.emplace_back();
        } else if (event == Json::parse_event_t::object_end) {
            if (!keys.empty()) keys.pop_back();
        } else if (event == Json::parse_event_t::key && !keys.empty() && parsed.is_string()) {
            // insert() reports false for a key already there; once set, the flag stays set.
            repeated = repeated || !keys.back().insert(parsed.get<std::string>()).second;
        }
        // Returning true keeps each value: the callback only watches.
        return true;
    };
    Json value = Json::parse(text.begin(), text.end(), watch, false);
    return repeated ? Json(Json::value_t::discarded) : value;
}

}  // namespace tools::server
