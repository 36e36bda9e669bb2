#include "engine/utils/cleanMasterString.h"

namespace engine::utils {

std::string cleanMasterString(std::optional<std::string_view> str) {
    // "_" + str without its first character is str itself, in storage of its own.
    return str ? std::string(*str) : std::string("null");
}

}  // namespace engine::utils
