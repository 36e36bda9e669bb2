#pragma once

#include <optional>
#include <string_view>

#include "platform/Value.h"

namespace platform {

// Outside text (a reply, a stored file, a configuration file) as JSON: no value when it is not
// JSON or nests arrays and objects deeper than maxDepth. A deeper text is refused before it is
// built, since copying and freeing a tree recurses once a level.
std::optional<Json> parseJson(std::string_view text, int maxDepth);

}  // namespace platform
