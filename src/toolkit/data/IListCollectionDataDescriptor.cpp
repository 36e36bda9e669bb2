/*
 * Names a value's class for error messages by testing its kinds in turn, with objects as the last
 * case.
 */
#include "toolkit/data/IListCollectionDataDescriptor.h"

#include <cmath>

namespace toolkit::data {

std::string IListCollectionDataDescriptor::typeText(const platform::Value& value) {
    std::string name;
    if (value.isUndefined()) {
        name = "void";
    } else if (value.isNull()) {
        name = "null";
    } else if (value.isBool()) {
        name = "Boolean";
    } else if (value.isNumber()) {
        const double n = value.asNumber();
        // Whole numbers below 2^31 in magnitude count as int: 3 gives int, 2.5 and 2147483648 give
        // Number, and so does NaN, which never equals itself.
        name = std::trunc(n) == n && std::fabs(n) < 2147483648.0 ? "int" : "Number";
    } else if (value.isString()) {
        name = "String";
    } else if (value.isJson()) {
        name = value.asJson()->is_array() ? "Array" : "Object";
    } else {
        name = value.asObject()->className();
        // Drops the package: "toolkit.data::ListCollection" becomes "ListCollection".
        const size_t separator = name.rfind("::");
        if (separator != std::string::npos) name = name.substr(separator + 2);
    }
    return "[class " + name + "]";
}

}  // namespace toolkit::data
