#pragma once

#include <string_view>

#include "platform/Value.h"

namespace platform {

// Whether the item has a property of that name as its own: a record's key (`DynamicObject`), a
// JSON object's member, or a property its class declares (its property table). Primitives,
// null and undefined have none.
bool hasOwnProperty(const Value& item, std::string_view name);
// The value of that own property, or undefined when the item has none.
Value ownProperty(const Value& item, std::string_view name);

}  // namespace platform
