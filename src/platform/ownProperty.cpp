/*
 * Looks up a property by name on a JSON value, a DynamicObject or an object with a property table,
 * tested in that order. Both functions take the same branches, so a change to one needs its match
 * in the other.
 */
#include "platform/ownProperty.h"

#include <string>

#include "platform/Convert.h"
#include "platform/DynamicObject.h"
#include "platform/PropertyTable.h"

namespace platform {

bool hasOwnProperty(const Value& item, std::string_view name) {
    if (item.isJson()) {
        const Json& json = *item.asJson();
        return json.is_object() && json.contains(std::string(name));
    }
    const Object* object = item.asObject();
    if (!object) return false;
    // A DynamicObject answers from its record alone; its property table is not asked.
    if (auto* record = dynamic_cast<const DynamicObject*>(object)) {
        return record->hasOwnProperty(name);
    }
    const PropertyTable* table = object->properties();
    return table && table->find(name);
}

Value ownProperty(const Value& item, std::string_view name) {
    if (item.isJson()) {
        const Json& json = *item.asJson();
        if (!json.is_object()) return undefined;
        auto it = json.find(std::string(name));
        // A member holding JSON null is still found and converted; undefined stands for a missing
        // key.
        return it == json.end() ? Value(undefined) : fromJson(*it);
    }
    const Object* object = item.asObject();
    if (!object) return undefined;
    if (auto* record = dynamic_cast<const DynamicObject*>(object)) return record->get(name);
    const PropertyTable* table = object->properties();
    const Property* property = table ? table->find(name) : nullptr;
    return property ? property->get(*object) : Value(undefined);
}

}  // namespace platform
