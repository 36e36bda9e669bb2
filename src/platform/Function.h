#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <span>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "platform/Convert.h"
#include "platform/Object.h"
#include "platform/Value.h"

namespace platform {

namespace detail {

template <class P>
struct ArgFrom {
    using D = std::remove_cvref_t<P>;
    static D get(const Value& v) {
        if constexpr (std::is_same_v<D, Value>) {
            return v;
        } else if constexpr (std::is_same_v<D, bool>) {
            return toBoolean(v);
        } else if constexpr (std::is_same_v<D, int32_t>) {
            return toInt32(v);
        } else if constexpr (std::is_same_v<D, uint32_t>) {
            return toUint32(v);
        } else if constexpr (std::is_arithmetic_v<D>) {
            return static_cast<D>(toNumber(v));
        } else if constexpr (std::is_same_v<D, std::string>) {
            return v.isNullish() ? std::string() : toString(v);
        } else if constexpr (std::is_same_v<D, Json>) {
            return v.isJson() ? *v.asJson() : toJson(v);
        } else if constexpr (std::is_same_v<D, std::shared_ptr<Json>>) {
            return v.isJson() ? v.asJson() : nullptr;
        } else if constexpr (std::is_pointer_v<D>) {
            using T = std::remove_cv_t<std::remove_pointer_t<D>>;
            static_assert(std::is_base_of_v<Object, T>, "unsupported callback parameter");
            return dynamic_cast<D>(v.asObject());
        } else {
            // Ref<T>
            using T = std::remove_pointer_t<decltype(std::declval<D>().get())>;
            return D(dynamic_cast<T*>(v.asObject()));
        }
    }
};

template <class... P, size_t... I>
auto unpack(std::span<const Value> args, std::index_sequence<I...>) {
    static const Value kNull(nullptr);
    return std::tuple<std::remove_cvref_t<P>...>(
        ArgFrom<P>::get(I < args.size() ? args[I] : kNull)...);
}

template <class F>
struct Signature : Signature<decltype(&F::operator())> {};
template <class R, class... P>
struct Signature<R (*)(P...)> {
    using Params = std::tuple<P...>;
};
template <class C, class R, class... P>
struct Signature<R (C::*)(P...)> {
    using Params = std::tuple<P...>;
};
template <class C, class R, class... P>
struct Signature<R (C::*)(P...) const> {
    using Params = std::tuple<P...>;
};

// The class a pointer to member function belongs to.
template <class M>
struct MemberClass;
template <class C, class R, class... P>
struct MemberClass<R (C::*)(P...)> {
    using type = C;
};
template <class C, class R, class... P>
struct MemberClass<R (C::*)(P...) const> {
    using type = C;
};

// The function a pointer to member function runs when called on the object: the pointer itself
// for a non-virtual member, the object's override for a virtual one, read from its virtual table
// (the pointer's layout is the Itanium C++ ABI's, used by GCC and Clang on Linux). nullptr where
// the layout is not known.
template <class M>
const void* resolveMember(const typename MemberClass<M>::type* object, M method) {
#if defined(__GNUC__) && !defined(_MSC_VER)
    static_assert(sizeof(M) == sizeof(uintptr_t) + sizeof(ptrdiff_t));
    uintptr_t ptr;
    ptrdiff_t adj;
    std::memcpy(&ptr, &method, sizeof ptr);
    std::memcpy(&adj, reinterpret_cast<const char*>(&method) + sizeof ptr, sizeof adj);
#if defined(__arm__) || defined(__aarch64__)
    const bool isVirtual = (adj & 1) != 0;
    adj >>= 1;
    const uintptr_t slot = ptr;
#else
    const bool isVirtual = (ptr & 1) != 0;
    const uintptr_t slot = ptr - 1;
#endif
    if (!isVirtual) return reinterpret_cast<const void*>(ptr);
    const char* self = reinterpret_cast<const char*>(object) + adj;
    const char* table;
    std::memcpy(&table, self, sizeof table);
    const void* function;
    std::memcpy(&function, table + slot, sizeof function);
    return function;
#else
    (void)object;
    (void)method;
    return nullptr;
#endif
}

template <class Tuple>
struct Invoker;
template <class... P>
struct Invoker<std::tuple<P...>> {
    static constexpr int arity = sizeof...(P);
    template <class F>
    static void call(F&& f, std::span<const Value> args) {
        std::apply(std::forward<F>(f), unpack<P...>(args, std::index_sequence_for<P...>{}));
    }
};

}  // namespace detail

// A callback with identity, as the runtime's closures are: two bindings of the same method of the
// same object are equal (so a listener cannot be added twice and can be removed by a new binding),
// a lambda equals only its own copies. "The same method" is the function a call would run: a
// subclass that overrides a virtual handler and names its own override binds what its base bound
// by the base's name. A callback knows how many parameters it declares and is
// called with exactly that many arguments: surplus ones are dropped, missing ones are null.
//
// A method bound with `bind` keeps its object alive, as a closure does; `weak` binds without
// keeping it: the call is skipped once the object is gone.
class Function {
public:
    Function() = default;
    Function(std::nullptr_t) {}

    // A lambda or other function object; its identity is this construction.
    template <class F, std::enable_if_t<!std::is_same_v<std::decay_t<F>, Function> &&
                                            !std::is_same_v<std::decay_t<F>, std::nullptr_t>,
                                        int> = 0>
    Function(F f) {
        using D = std::decay_t<F>;
        if constexpr (std::is_pointer_v<D> && std::is_function_v<std::remove_pointer_t<D>>) {
            mImpl = std::make_shared<FreeImpl<D>>(f);
        } else {
            mImpl = std::make_shared<LambdaImpl<D>>(std::move(f));
        }
    }

    template <class T, class M>
    static Function bind(T* object, M method) {
        Function fn;
        fn.mImpl = std::make_shared<MemberImpl<T, M>>(object, method, false);
        return fn;
    }
    template <class T, class M>
    static Function bind(const Ref<T>& object, M method) {
        return bind(object.get(), method);
    }
    template <class T, class M>
    static Function weak(T* object, M method) {
        Function fn;
        fn.mImpl = std::make_shared<MemberImpl<T, M>>(object, method, true);
        return fn;
    }

    explicit operator bool() const { return mImpl != nullptr; }
    // The number of parameters the callback declares.
    int length() const { return mImpl ? mImpl->arity : 0; }
    // False when a weakly bound object is gone.
    bool alive() const { return mImpl && mImpl->alive(); }
    // The object a method is bound to, or nullptr.
    const Object* boundObject() const { return mImpl ? mImpl->object() : nullptr; }
    // A copy that does not keep its bound object alive (used where the object owns the caller).
    Function weakened() const;

    void call(std::span<const Value> args) const {
        if (mImpl) mImpl->invoke(args);
    }
    template <class... A>
    void operator()(A&&... a) const {
        if (!mImpl) return;
        if constexpr (sizeof...(A) == 0) {
            mImpl->invoke({});
        } else {
            const std::array<Value, sizeof...(A)> args{Value(std::forward<A>(a))...};
            mImpl->invoke(args);
        }
    }

    bool operator==(const Function& o) const {
        if (mImpl == o.mImpl) return true;
        return mImpl && o.mImpl && mImpl->equals(*o.mImpl);
    }
    bool operator==(std::nullptr_t) const { return mImpl == nullptr; }

private:
    struct Impl {
        int arity = 0;
        virtual ~Impl() = default;
        virtual void invoke(std::span<const Value> args) const = 0;
        virtual bool equals(const Impl& o) const { return this == &o; }
        virtual bool alive() const { return true; }
        virtual const Object* object() const { return nullptr; }
        virtual std::shared_ptr<Impl> weakCopy() const { return nullptr; }
        // For bound methods: the most-derived address of the object, the method's type and
        // the method itself, so that bindings made through a base or a derived pointer agree.
        virtual const void* identity() const { return nullptr; }
        // The function a call runs on the bound object now (nullptr: unknown, or it is gone).
        virtual const void* resolved() const { return nullptr; }
        virtual const std::type_info* methodType() const { return nullptr; }
        virtual const void* methodAddress() const { return nullptr; }
    };

    template <class F>
    struct LambdaImpl final : Impl {
        using Inv = detail::Invoker<typename detail::Signature<F>::Params>;
        explicit LambdaImpl(F f) : fn(std::move(f)) { this->arity = Inv::arity; }
        void invoke(std::span<const Value> args) const override { Inv::call(fn, args); }
        mutable F fn;
    };

    template <class P>
    struct FreeImpl final : Impl {
        using Inv = detail::Invoker<typename detail::Signature<P>::Params>;
        explicit FreeImpl(P p) : fn(p) { this->arity = Inv::arity; }
        void invoke(std::span<const Value> args) const override { Inv::call(fn, args); }
        bool equals(const Impl& o) const override {
            auto* f = dynamic_cast<const FreeImpl*>(&o);
            return f && f->fn == fn;
        }
        P fn;
    };

    template <class T, class M>
    struct MemberImpl final : Impl {
        using Inv = detail::Invoker<typename detail::Signature<M>::Params>;
        static constexpr bool kIsObject = std::is_base_of_v<Object, T>;

        MemberImpl(T* o, M m, bool weakly) : target(o), method(m) {
            this->arity = Inv::arity;
            // Taken now, since a weakly bound object may be gone when bindings are compared. An
            // Object has one Object part wherever a pointer to it points, also while a base
            // part is being constructed (when the most-derived type is not known yet).
            if constexpr (kIsObject) {
                self = static_cast<const Object*>(o);
            } else if constexpr (std::is_polymorphic_v<T>) {
                self = o ? dynamic_cast<const void*>(o) : nullptr;
            } else {
                self = o;
            }
            if constexpr (kIsObject) {
                if (weakly)
                    guard = WeakRef<T>(o);
                else
                    strong = Ref<T>(o);
            }
        }
        void invoke(std::span<const Value> args) const override {
            if constexpr (kIsObject) {
                Ref<T> keep = strong ? strong : guard.lock();
                if (!keep) return;
                Inv::call(
                    [&](auto&&... a) { (keep.get()->*method)(std::forward<decltype(a)>(a)...); },
                    args);
            } else {
                Inv::call([&](auto&&... a) { (target->*method)(std::forward<decltype(a)>(a)...); },
                          args);
            }
        }
        bool equals(const Impl& o) const override {
            if (o.identity() != self) return false;
            // Both objects are alive: the functions the calls would run. A pointer to a virtual
            // member has the static type of the class that names it, so a base's binding and a
            // subclass's binding of the same override differ in type but run the same function.
            const void* mine = resolved();
            const void* theirs = mine ? o.resolved() : nullptr;
            if (mine && theirs) return mine == theirs;
            if (!o.methodType() || *o.methodType() != typeid(M)) return false;
            return *static_cast<const M*>(o.methodAddress()) == method;
        }
        const void* identity() const override { return self; }
        const void* resolved() const override {
            if constexpr (kIsObject) {
                if (!strong && !guard.alive()) return nullptr;
                using C = typename detail::MemberClass<M>::type;
                return detail::resolveMember<M>(static_cast<const C*>(target), method);
            }
            return nullptr;
        }
        const std::type_info* methodType() const override { return &typeid(M); }
        const void* methodAddress() const override { return &method; }
        bool alive() const override {
            if constexpr (kIsObject) return strong || guard.alive();
            return true;
        }
        const Object* object() const override {
            if constexpr (kIsObject) return target;
            return nullptr;
        }
        std::shared_ptr<Impl> weakCopy() const override {
            if constexpr (kIsObject) {
                if (!strong) return nullptr;
                return std::make_shared<MemberImpl>(target, method, true);
            }
            return nullptr;
        }

        T* target;
        M method;
        const void* self = nullptr;
        Ref<T> strong;
        WeakRef<T> guard;
    };

    std::shared_ptr<Impl> mImpl;
};

inline Function Function::weakened() const {
    Function fn = *this;
    if (mImpl) {
        if (auto w = mImpl->weakCopy()) fn.mImpl = std::move(w);
    }
    return fn;
}

}  // namespace platform
