#pragma once

#include <vector>

#include "platform/Object.h"

namespace engine::animation {

// A last-in, first-out store of objects kept for reuse. It only grows.
template <class T>
class ObjectPool {
public:
    // The most recently stored object, or null when the pool is empty.
    platform::Ref<T> take() {
        if (mObjects.empty()) return nullptr;
        platform::Ref<T> object = std::move(mObjects.back());
        mObjects.pop_back();
        return object;
    }
    void put(T* object) { mObjects.emplace_back(object); }
    size_t size() const { return mObjects.size(); }

private:
    std::vector<platform::Ref<T>> mObjects;
};

}  // namespace engine::animation
