#include "platform/parseJson.h"

namespace platform {

std::optional<Json> parseJson(std::string_view text, int maxDepth) {
    bool tooDeep = false;
    Json parsed = Json::parse(
        text,
        [&tooDeep, maxDepth](int depth, Json::parse_event_t, Json&) {
            if (depth > maxDepth) tooDeep = true;
            return !tooDeep;
        },
        false);
    if (tooDeep || parsed.is_discarded()) return std::nullopt;
    return parsed;
}

}  // namespace platform
