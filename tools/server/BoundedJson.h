#pragma once

#include <string_view>

#include "json/Json.h"

namespace tools::server {

// Parses JSON that comes from outside the program (stored state, data files) only when its
// nesting stays within a limit, so that later walks and dumps of it cannot exhaust the stack.
class BoundedJson {
public:
    static constexpr int defaultDepth = 64;

    // The parsed value, or a discarded value when the text is not JSON or nests too deep.
    static nlohmann::ordered_json parse(std::string_view text, int maxDepth = defaultDepth);
    // As parse, and a discarded value too when an object names a key twice (the parsed
    // object would keep one of them silently): for lists a request sends.
    static nlohmann::ordered_json parseUnique(std::string_view text, int maxDepth = defaultDepth);
    // The deepest nesting of arrays and objects in the text (strings are skipped).
    static int depth(std::string_view text);
};

}  // namespace tools::server
