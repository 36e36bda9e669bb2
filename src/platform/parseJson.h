#pragma once

#include <optional>
#include <string_view>

#include "platform/Value.h"

namespace platform {

// Outside text (a reply, a stored file, a configuration file) as JSON: no value when it is not
// JSON or nests arrays and objects deeper than maxDepth (a value inside more than maxDepth of
// them). A deeper text is refused where it goes too deep, before it is built, since copying and
// freeing a tree recurses once a level. Objects keep their key order; a repeated key keeps its
// first place and takes the last value. The time taken grows with the text's length alone,
// however wide its objects.
std::optional<Json> parseJson(std::string_view text, int maxDepth);

}  // namespace platform
