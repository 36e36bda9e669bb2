#pragma once

namespace platform {
class Object;
}

namespace toolkit::core {

class PropertyProxy;

// Copies a style bag onto a sub-component: each name, in the bag's order, is written to the
// target when the target's class has a property of that name (an undefined value is written as
// null); other names are skipped without a message.
void applyProperties(const PropertyProxy& bag, platform::Object& target);

}  // namespace toolkit::core
