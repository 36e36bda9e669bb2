/*
 * Formats an error for printing, with the kind taken from virtual name().
 */
#include "platform/Error.h"

namespace platform {

std::string Error::toString() const {
    std::string s = name();
    if (!mMessage.empty()) s += ": " + mMessage;
    return s;
}

}  // namespace platform
