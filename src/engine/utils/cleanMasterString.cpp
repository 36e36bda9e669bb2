#include "engine/utils/cleanMasterString.h"

namespace engine::utils {

std::string cleanMasterString(std::optional<std::string_view> str) {
    const std::string joined = "_" + (str ? std::string(*str) : std::string("null"));
    return joined.substr(1);
}

}  // namespace engine::utils
