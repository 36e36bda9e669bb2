#pragma once

#include <cstddef>

#include "platform/Object.h"

namespace toolkit::core {

// A strong reference to an object seen through one of the toolkit's interfaces. The interfaces
// are not platform objects themselves, so the reference keeps the object (which is) alive beside
// the interface pointer. Equal when they point at the same object.
template <class I>
class InterfaceRef {
public:
    InterfaceRef() = default;
    InterfaceRef(std::nullptr_t) {}
    // T is a platform object that implements I.
    template <class T>
    InterfaceRef(T* object) : mOwner(object), mInterface(object) {}
    template <class T>
    InterfaceRef(const platform::Ref<T>& object) : InterfaceRef(object.get()) {}

    // The object behind an interface pointer (every implementation is a platform object).
    static InterfaceRef fromInterface(I* value) {
        InterfaceRef ref;
        ref.mOwner = dynamic_cast<platform::Object*>(value);
        ref.mInterface = ref.mOwner ? value : nullptr;
        return ref;
    }

    I* get() const { return mInterface; }
    I* operator->() const { return mInterface; }
    explicit operator bool() const { return mInterface != nullptr; }
    platform::Object* object() const { return mOwner.get(); }

    bool operator==(const InterfaceRef& other) const { return mInterface == other.mInterface; }
    bool operator==(const I* other) const { return mInterface == other; }

private:
    platform::Ref<platform::Object> mOwner;
    I* mInterface = nullptr;
};

}  // namespace toolkit::core
