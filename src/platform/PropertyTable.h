#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>

#include "platform/Function.h"
#include "platform/Object.h"
#include "platform/Value.h"

namespace platform {

// One property reachable by name. The accessors call the class's real (virtual) getter and
// setter; numeric properties also have a numeric path that tweens use every frame.
struct Property {
    std::function<Value(const Object&)> get;
    std::function<void(Object&, const Value&)> set;
    std::function<double(const Object&)> getNumber;  // empty for non-numeric properties
    std::function<void(Object&, double)> setNumber;

    bool isNumeric() const { return static_cast<bool>(getNumber); }
    bool writable() const { return static_cast<bool>(set); }
};

// The table of properties by name of one class, inheriting its base class's table. Look a
// property up once (per tween, per option record) and keep the `Property*`.
class PropertyTable {
public:
    explicit PropertyTable(const PropertyTable* parent = nullptr) : mParent(parent) {}

    // The property of that name in this class or a base class, or nullptr.
    const Property* find(std::string_view name) const;
    const PropertyTable* parent() const { return mParent; }

    // Adds a property of class T read by `getter` and written by `setter` (may be nullptr).
    template <class T, class G, class S = std::nullptr_t>
    PropertyTable& add(std::string name, G getter, S setter = nullptr) {
        using R = std::remove_cvref_t<decltype((std::declval<const T&>().*getter)())>;
        Property p;
        p.get = [getter](const Object& o) { return Value((static_cast<const T&>(o).*getter)()); };
        if constexpr (std::is_arithmetic_v<R>) {
            p.getNumber = [getter](const Object& o) {
                return static_cast<double>((static_cast<const T&>(o).*getter)());
            };
        }
        if constexpr (!std::is_same_v<S, std::nullptr_t>) {
            p.set = [setter](Object& o, const Value& v) {
                (static_cast<T&>(o).*setter)(detail::ArgFrom<R>::get(v));
            };
            if constexpr (std::is_arithmetic_v<R>) {
                p.setNumber = [setter](Object& o, double v) {
                    if constexpr (std::is_same_v<R, bool>) {
                        (static_cast<T&>(o).*setter)(v != 0 && v == v);
                    } else if constexpr (std::is_same_v<R, int32_t>) {
                        (static_cast<T&>(o).*setter)(toInt32(v));
                    } else if constexpr (std::is_same_v<R, uint32_t>) {
                        (static_cast<T&>(o).*setter)(toUint32(v));
                    } else {
                        (static_cast<T&>(o).*setter)(static_cast<R>(v));
                    }
                };
            }
        }
        mProps[std::move(name)] = std::move(p);
        return *this;
    }

    // Adds a property whose accessors are written by hand (values that are not plain numbers,
    // strings or objects, such as callbacks).
    PropertyTable& add(std::string name, Property property) {
        mProps[std::move(name)] = std::move(property);
        return *this;
    }

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    const PropertyTable* mParent;
    std::unordered_map<std::string, Property, Hash, std::equal_to<>> mProps;
};

// Reads and writes of a property by name on an object; an unknown name throws ReferenceError,
// and so does a write to a property without a setter.
Value getProperty(const Object& o, std::string_view name);
void setProperty(Object& o, std::string_view name, const Value& v);
bool hasProperty(const Object& o, std::string_view name);

}  // namespace platform
