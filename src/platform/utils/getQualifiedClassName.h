#pragma once

#include <cmath>
#include <string>

#include "platform/Value.h"

namespace platform::utils {

// The runtime's qualified class name of a value ("String", "int", "platform.display::Bitmap").
inline std::string getQualifiedClassName(const Value& value) {
    if (Object* object = value.asObject()) return object->className();
    if (value.isString()) return "String";
    if (value.isBool()) return "Boolean";
    if (value.isNumber()) {
        const double n = value.asNumber();
        return n == std::trunc(n) && std::abs(n) <= 2147483647.0 ? "int" : "Number";
    }
    if (value.isNull()) return "null";
    if (value.isUndefined()) return "void";
    return "Object";
}

}  // namespace platform::utils
