#pragma once

#include <vector>

#include "engine/animation/IAnimatable.h"
#include "platform/Object.h"

namespace engine::animation {

// The list of animatables the engine moves on once per frame, advanced in the order in which they
// were added. Removal only empties a slot; each pass closes the gaps in place, so keeping the list
// allocates nothing per frame. An animatable added during a pass is first advanced in the next
// one; one removed before it is reached in a pass is not advanced in it.
class Juggler : public platform::Object, public IAnimatable {
public:
    Juggler() = default;
    ~Juggler() override;
    PLATFORM_CLASS_NAME("engine.animation::Juggler")

    // Appends an animatable that is not null and not yet in the list.
    void add(IAnimatable* object);
    bool contains(IAnimatable* object) const;
    void remove(IAnimatable* object);
    // Empties every slot; no further animatable is advanced in a pass under way.
    void purge();

    void advanceTime(double time) override;

    double elapsedTime() const { return mElapsedTime; }
    // The list itself, with the empty slots that the next pass closes.
    const std::vector<IAnimatable*>& objects() const { return mObjects; }

private:
    void clearSlot(size_t index);

    std::vector<IAnimatable*> mObjects;
    // Keeps each animatable that is a platform object alive while it stands in the list.
    std::vector<platform::Ref<platform::Object>> mOwners;
    double mElapsedTime = 0;
};

}  // namespace engine::animation
