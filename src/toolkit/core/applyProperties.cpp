/*
 * Walks the bag by its name index, where 0 both starts and ends the walk, and sets the properties
 * that the target's table knows; a target without a table is left as it is.
 */
#include "toolkit/core/applyProperties.h"

#include <string>

#include "platform/PropertyTable.h"
#include "toolkit/core/PropertyProxy.h"

namespace toolkit::core {

void applyProperties(const PropertyProxy& bag, platform::Object& target) {
    const platform::PropertyTable* table = target.properties();
    if (!table) return;
    for (int32_t i = bag.nextNameIndex(0); i != 0; i = bag.nextNameIndex(i)) {
        const std::string name = bag.nextName(i);
        if (!table->find(name)) continue;
        const platform::Value value = bag.nextValue(i);
        platform::setProperty(target, name, value.isUndefined() ? platform::Value(nullptr) : value);
    }
}

}  // namespace toolkit::core
