#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Object.h"
#include "platform/Value.h"

namespace platform {

// A plain record of named values, as the runtime's `{}` objects are: the items the game hands to
// its lists carry display objects and texts under their own keys. Keys keep the order of their
// first writing; a key written with null or undefined is still the record's own key.
class DynamicObject final : public Object {
public:
    DynamicObject() = default;
    DynamicObject(std::initializer_list<std::pair<std::string, Value>> entries) {
        for (const auto& [name, value] : entries) set(name, value);
    }
    std::string className() const override { return "Object"; }

    // The value under the key, or undefined.
    Value get(std::string_view name) const {
        for (const auto& entry : mEntries) {
            if (entry.first == name) return entry.second;
        }
        return undefined;
    }
    void set(std::string_view name, Value value) {
        for (auto& entry : mEntries) {
            if (entry.first == name) {
                entry.second = std::move(value);
                return;
            }
        }
        mEntries.emplace_back(std::string(name), std::move(value));
    }
    bool hasOwnProperty(std::string_view name) const {
        for (const auto& entry : mEntries) {
            if (entry.first == name) return true;
        }
        return false;
    }
    bool remove(std::string_view name) {
        for (auto it = mEntries.begin(); it != mEntries.end(); ++it) {
            if (it->first == name) {
                mEntries.erase(it);
                return true;
            }
        }
        return false;
    }
    const std::vector<std::pair<std::string, Value>>& entries() const { return mEntries; }

private:
    std::vector<std::pair<std::string, Value>> mEntries;
};

}  // namespace platform
