#include "BoundedJson.h"

#include <algorithm>

namespace tools::server {

int BoundedJson::depth(std::string_view text) {
    int current = 0;
    int deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++current);
        } else if (c == ']' || c == '}') {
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

}  // namespace tools::server
