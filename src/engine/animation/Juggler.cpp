#include "engine/animation/Juggler.h"

#include <algorithm>

namespace engine::animation {

Juggler::~Juggler() {
    purge();
}

void Juggler::add(IAnimatable* object) {
    if (!object || contains(object)) return;
    mObjects.push_back(object);
    mOwners.emplace_back(dynamic_cast<platform::Object*>(object));
}

bool Juggler::contains(IAnimatable* object) const {
    return object && std::find(mObjects.begin(), mObjects.end(), object) != mObjects.end();
}

void Juggler::remove(IAnimatable* object) {
    if (!object) return;
    auto it = std::find(mObjects.begin(), mObjects.end(), object);
    if (it != mObjects.end()) clearSlot(it - mObjects.begin());
}

void Juggler::purge() {
    for (size_t i = mObjects.size(); i-- > 0;) clearSlot(i);
}

void Juggler::clearSlot(size_t index) {
    mObjects[index] = nullptr;
    // The owner may be running its own step right now; the pass holds it until that returns.
    mOwners[index].reset();
}

void Juggler::advanceTime(double time) {
    const size_t n = mObjects.size();
    size_t cur = 0;
    mElapsedTime += time;
    if (n == 0) return;

    // An animatable may drop the last reference to this juggler during its step.
    platform::Ref<Juggler> self(this);
    for (size_t i = 0; i < n; ++i) {
        IAnimatable* object = mObjects[i];
        if (!object) continue;
        if (cur != i) {
            mObjects[cur] = object;
            mOwners[cur] = std::move(mOwners[i]);
            mObjects[i] = nullptr;
        }
        platform::Ref<platform::Object> keep = mOwners[cur];
        object->advanceTime(time);
        ++cur;
    }
    if (cur == n) return;

    const size_t m = mObjects.size();
    for (size_t i = n; i < m; ++i, ++cur) {
        mObjects[cur] = mObjects[i];
        mOwners[cur] = std::move(mOwners[i]);
    }
    mObjects.resize(cur);
    mOwners.resize(cur);
}

}  // namespace engine::animation
