#pragma once

#include <cstdint>
#include <string>

#include "platform/Object.h"
#include "platform/PropertyTable.h"

namespace motion::core {

// One tweened property of a tween: a node of the tween's property list. The property is looked
// up by name once, here; each render writes through the numeric path it found.
class MotionProp : public platform::Object {
public:
    // Puts the new node in front of `nextNode`.
    MotionProp(platform::Object* target, std::string property, double start, double change,
               std::string name, bool isPlugin, MotionProp* nextNode = nullptr,
               int32_t priority = 0);
    ~MotionProp() override;
    PLATFORM_CLASS_NAME("motion.core::MotionProp")

    // The target's present value as a number (NaN when it has no such property).
    double read() const;
    // Writes the value; a property the target lacks or cannot write is left alone.
    void write(double value) const;

    platform::Ref<platform::Object> target;
    std::string property;
    double start;
    double change;
    std::string name;
    int32_t priority;
    bool isPlugin;
    platform::Ref<MotionProp> nextNode;
    MotionProp* prevNode = nullptr;

private:
    const platform::Property* mProperty;
};

}  // namespace motion::core
