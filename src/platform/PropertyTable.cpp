/*
 * Resolves a property name to its accessors, then reads or writes through them. The free functions
 * share one lookup, so an object without a table behaves like one whose name is unknown: reading
 * and writing throw error 1069, and hasProperty answers false.
 */
#include "platform/PropertyTable.h"

#include "platform/Error.h"

namespace platform {

const Property* PropertyTable::find(std::string_view name) const {
    // The nearest table is asked first, so a name registered again in a derived class hides the
    // base entry.
    for (const PropertyTable* t = this; t; t = t->mParent) {
        auto it = t->mProps.find(name);
        if (it != t->mProps.end()) return &it->second;
    }
    return nullptr;
}

namespace {
const Property* lookup(const Object& o, std::string_view name) {
    const PropertyTable* table = o.properties();
    return table ? table->find(name) : nullptr;
}
[[noreturn]] void notFound(const Object& o, std::string_view name) {
    throw ReferenceError("Error #1069: Property " + std::string(name) + " not found on " +
                             o.className() + " and there is no default value.",
                         1069);
}
}  // namespace

Value getProperty(const Object& o, std::string_view name) {
    const Property* p = lookup(o, name);
    if (!p) notFound(o, name);
    return p->get(o);
}

void setProperty(Object& o, std::string_view name, const Value& v) {
    const Property* p = lookup(o, name);
    if (!p) notFound(o, name);
    // Tested before the call, since calling an empty std::function would throw
    // std::bad_function_call instead of error 1074.
    if (!p->writable()) {
        throw ReferenceError("Error #1074: Illegal write to read-only property " +
                                 std::string(name) + " on " + o.className() + ".",
                             1074);
    }
    p->set(o, v);
}

bool hasProperty(const Object& o, std::string_view name) {
    return lookup(o, name) != nullptr;
}

}  // namespace platform
