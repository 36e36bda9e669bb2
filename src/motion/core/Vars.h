#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "motion/easing/Back.h"
#include "motion/easing/Ease.h"
#include "platform/Function.h"
#include "platform/FunctionObject.h"
#include "platform/Object.h"
#include "platform/Value.h"

namespace motion::core {

// An option record of the tweens: names and values in the order given, shared by reference as
// the runtime's records are (a tween keeps the record it was made with and may write to it).
//
// Entries convert what they are given: an ease function (four parameters, or Back's five) and
// any other callable that takes four numbers and answers one become an `easing::Ease`, any other
// function, lambda or `platform::Function` becomes a
// callback value, everything else a `platform::Value`:
//     Vars::of({{"x", 100}, {"ease", Back::easeInOut}, {"onComplete", [&] { done = true; }}})
class Vars : public platform::Object {
public:
    using Pair = std::pair<std::string, platform::Value>;

    struct Entry {
        template <class V>
        Entry(std::string name, V&& value)
            : pair(std::move(name), toValue(std::forward<V>(value))) {}
        Pair pair;
    };

    Vars() = default;
    Vars(std::initializer_list<Entry> entries);
    static platform::Ref<Vars> of(std::initializer_list<Entry> entries);
    PLATFORM_CLASS_NAME("Object")

    // The value of that name; undefined when the record has none.
    const platform::Value& get(std::string_view name) const;
    bool has(std::string_view name) const;
    bool truthy(std::string_view name) const;
    // Replaces the value in place, or appends the name.
    void set(std::string_view name, platform::Value value);
    bool remove(std::string_view name);
    const std::vector<Pair>& entries() const { return mEntries; }

    // Calls the callback under `fnName` with the elements of the `platform::Array` under
    // `paramsName` as its arguments (none when there is no array). Does nothing when there is no
    // callback.
    void call(std::string_view fnName, std::string_view paramsName) const;

private:
    template <class V>
    static platform::Value toValue(V&& v) {
        using D = std::remove_cvref_t<V>;
        if constexpr (std::is_same_v<D, std::nullptr_t>) {
            return platform::Value(nullptr);
        } else if constexpr (std::is_convertible_v<D, easing::Ease::Function4>) {
            return easing::ease(static_cast<easing::Ease::Function4>(v));
        } else if constexpr (std::is_convertible_v<D, easing::Ease::Function5>) {
            // Back's are the only eases with a fifth parameter.
            return easing::ease(static_cast<easing::Ease::Function5>(v),
                                easing::Back::defaultOvershoot);
        } else if constexpr (std::is_invocable_r_v<double, D&, double, double, double, double> &&
                             !std::is_same_v<D, platform::Function>) {
            // Any other callable that answers a number eases, capturing lambdas included.
            return easing::ease(easing::Ease::Callable(std::forward<V>(v)));
        } else if constexpr (std::is_same_v<D, platform::Function>) {
            return platform::functionValue(v);
        } else if constexpr (std::is_function_v<std::remove_reference_t<V>> ||
                             (std::is_pointer_v<D> &&
                              std::is_function_v<std::remove_pointer_t<D>>) ||
                             requires { &D::operator(); }) {
            return platform::functionValue(platform::Function(std::forward<V>(v)));
        } else {
            return platform::Value(std::forward<V>(v));
        }
    }

    std::vector<Pair> mEntries;
};

}  // namespace motion::core
