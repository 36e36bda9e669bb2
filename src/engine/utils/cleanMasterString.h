#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine::utils {

// The same characters in storage of their own (the text "_" + str without its first
// character), so that the result shares nothing with a larger text it was cut from. A null
// text (nullopt) gives "null".
std::string cleanMasterString(std::optional<std::string_view> str);

}  // namespace engine::utils
