#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <unordered_map>
#include <utility>

#include "game/tools/Record.h"
#include "platform/Value.h"

namespace game::tools {

// One record's table from a key of the server's objects to the field it fills: `apply` copies
// every key of an object that names a field; unknown keys are ignored.
template <class R>
class FieldTable {
public:
    using Setter = std::function<void(R&, const platform::Json&)>;

    FieldTable(std::initializer_list<std::pair<const std::string, Setter>> setters)
        : mSetters(setters) {}

    void apply(R& record, const platform::Json& object) const {
        if (!object.is_object()) return;
        for (const auto& [key, value] : object.items()) {
            auto it = mSetters.find(key);
            if (it != mSetters.end()) it->second(record, value);
        }
    }
    // Copies one value into the field key names; false when key names no field.
    bool applyKey(R& record, const std::string& key, const platform::Json& value) const {
        auto it = mSetters.find(key);
        if (it == mSetters.end()) return false;
        it->second(record, value);
        return true;
    }
    bool names(const std::string& key) const { return mSetters.count(key) != 0; }

private:
    std::unordered_map<std::string, Setter> mSetters;
};

template <class>
struct FieldOwner;
template <class R, class T>
struct FieldOwner<T R::*> {
    using type = R;
};

// A table's setter that reads the value as a whole number into the field F.
template <auto F>
void intSetter(typename FieldOwner<decltype(F)>::type& record, const platform::Json& value) {
    record.*F = Record::intValue(value);
}

}  // namespace game::tools
