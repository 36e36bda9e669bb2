#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>

namespace platform {

class PropertyTable;

// Base of every object whose lifetime the runtime manages (display objects, textures, tweens,
// loaders, events...). The reference count lives in the object, so a constructor can hand out
// `this` safely: an object starts with one reference that `make` or `Ref::adopt` takes over.
class Object {
public:
    Object() noexcept = default;
    Object(const Object&) noexcept {}
    Object& operator=(const Object&) noexcept { return *this; }
    virtual ~Object();

    void retain() const noexcept { ++mRefCount; }
    // The last release ends the object: weak references see it gone from then on, so that code
    // run by its destructors (a child letting go of its dying parent) never reaches a half
    // destroyed object through them.
    void release() const noexcept {
        if (--mRefCount != 0) return;
        if (mWeak) mWeak->alive = false;
        delete this;
    }
    uint32_t refCount() const noexcept { return mRefCount; }

    // The qualified class name as the runtime prints it ("engine.display::Sprite").
    virtual std::string className() const { return "Object"; }

    // The table of properties reachable by name for this object's class (nullptr: none).
    virtual const PropertyTable* properties() const { return nullptr; }

private:
    template <class T>
    friend class WeakRef;
    // Shared by the object and its weak references; `count` counts both (the object's own hold
    // ends with its destructor), so the last of them frees it.
    struct WeakBlock {
        uint32_t count;
        bool alive;
    };
    WeakBlock* weakBlock() const;

    mutable uint32_t mRefCount = 1;
    mutable WeakBlock* mWeak = nullptr;
};

// Intrusive strong reference.
template <class T>
class Ref {
public:
    Ref() noexcept = default;
    Ref(std::nullptr_t) noexcept {}
    Ref(T* p) noexcept : mPtr(p) {
        if (mPtr) mPtr->retain();
    }
    Ref(const Ref& o) noexcept : Ref(o.mPtr) {}
    Ref(Ref&& o) noexcept : mPtr(std::exchange(o.mPtr, nullptr)) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) noexcept : Ref(o.get()) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(Ref<U>&& o) noexcept : mPtr(o.leak()) {}
    ~Ref() {
        if (mPtr) mPtr->release();
    }

    Ref& operator=(Ref o) noexcept {
        std::swap(mPtr, o.mPtr);
        return *this;
    }

    // Takes over the reference an object is born with.
    static Ref adopt(T* p) noexcept {
        Ref r;
        r.mPtr = p;
        return r;
    }
    T* leak() noexcept { return std::exchange(mPtr, nullptr); }

    T* get() const noexcept { return mPtr; }
    T* operator->() const noexcept { return mPtr; }
    T& operator*() const noexcept { return *mPtr; }
    explicit operator bool() const noexcept { return mPtr != nullptr; }
    operator T*() const noexcept { return mPtr; }

    void reset() noexcept { Ref().swap(*this); }
    void swap(Ref& o) noexcept { std::swap(mPtr, o.mPtr); }

private:
    T* mPtr = nullptr;
};

template <class T, class... Args>
Ref<T> make(Args&&... args) {
    return Ref<T>::adopt(new T(std::forward<Args>(args)...));
}

template <class T, class U>
Ref<T> ref_cast(const Ref<U>& r) {
    return Ref<T>(dynamic_cast<T*>(r.get()));
}

// Weak reference: tells whether the object still exists without keeping it alive.
template <class T>
class WeakRef {
public:
    WeakRef() noexcept = default;
    WeakRef(std::nullptr_t) noexcept {}
    WeakRef(T* p) : mPtr(p) {
        if (p) {
            mBlock = static_cast<const Object*>(p)->weakBlock();
            ++mBlock->count;
        }
    }
    WeakRef(const Ref<T>& r) : WeakRef(r.get()) {}
    WeakRef(const WeakRef& o) noexcept : mPtr(o.mPtr), mBlock(o.mBlock) {
        if (mBlock) ++mBlock->count;
    }
    WeakRef(WeakRef&& o) noexcept
        : mPtr(std::exchange(o.mPtr, nullptr)), mBlock(std::exchange(o.mBlock, nullptr)) {}
    ~WeakRef() { drop(); }
    WeakRef& operator=(WeakRef o) noexcept {
        std::swap(mPtr, o.mPtr);
        std::swap(mBlock, o.mBlock);
        return *this;
    }

    bool alive() const noexcept { return mBlock && mBlock->alive; }
    // The object, or nullptr when it is gone.
    T* get() const noexcept { return alive() ? mPtr : nullptr; }
    Ref<T> lock() const noexcept { return Ref<T>(get()); }
    // The address the reference was made from, valid for identity comparisons only.
    const void* address() const noexcept { return mPtr; }

private:
    void drop() noexcept {
        if (mBlock && --mBlock->count == 0) delete mBlock;
        mBlock = nullptr;
        mPtr = nullptr;
    }
    T* mPtr = nullptr;
    Object::WeakBlock* mBlock = nullptr;
};

}  // namespace platform

// Declares the qualified class name an object reports, as the runtime prints it.
#define PLATFORM_CLASS_NAME(qualified) \
    std::string className() const override { return qualified; }
