#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <unordered_map>
#include <utility>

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

}  // namespace game::tools
