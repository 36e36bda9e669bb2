/*
 * Looks a property up in its target's table once, at construction, so that read and write go
 * through the stored entry; a null entry reads as NaN and is not written.
 */
#include "motion/core/MotionProp.h"

#include <limits>

#include "platform/Convert.h"

namespace motion::core {

namespace {
const platform::Property* lookUp(const platform::Object* target, const std::string& name) {
    const platform::PropertyTable* table = target ? target->properties() : nullptr;
    return table ? table->find(name) : nullptr;
}
}  // namespace

// The look-up takes this->property because the parameter has been moved from by then, which relies
// on mProperty being declared after property.
MotionProp::MotionProp(platform::Object* target, std::string property, double start, double change,
                       std::string name, bool isPlugin, MotionProp* nextNode, int32_t priority)
    : target(target),
      property(std::move(property)),
      start(start),
      change(change),
      name(std::move(name)),
      priority(priority),
      isPlugin(isPlugin),
      mProperty(lookUp(target, this->property)) {
    if (nextNode) {
        nextNode->prevNode = this;
        this->nextNode = nextNode;
    }
}

MotionProp::~MotionProp() = default;

double MotionProp::read() const {
    if (!mProperty) return std::numeric_limits<double>::quiet_NaN();
    if (mProperty->isNumeric()) return mProperty->getNumber(*target);
    return platform::toNumber(mProperty->get(*target));
}

void MotionProp::write(double value) const {
    if (!mProperty || !mProperty->writable()) return;
    // Without a numeric setter the number is wrapped in a Value for the general one.
    if (mProperty->setNumber) {
        mProperty->setNumber(*target, value);
    } else {
        mProperty->set(*target, platform::Value(value));
    }
}

}  // namespace motion::core
