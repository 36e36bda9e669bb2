#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Function.h"
#include "platform/Object.h"
#include "platform/Value.h"

namespace toolkit::core {

// A bag of properties meant for a sub-component: any name can be written, read, deleted, tested
// and enumerated, names come out in the order of their first writing, and every write or delete
// calls the change callbacks with (bag, name). A control registers a callback that invalidates
// it and copies the entries onto its sub-component when it draws.
//
// An attribute read (`getAttribute`) makes a nested bag on first use; a change inside it is
// reported to this bag's callbacks under the nested bag's own name.
class PropertyProxy final : public platform::Object {
public:
    // A non-null callback becomes the first change callback.
    explicit PropertyProxy(platform::Function onChangeCallback = nullptr);
    PLATFORM_CLASS_NAME("toolkit.core::PropertyProxy")

    // Writes every property of `source` in its order (a bag's names, a JSON object's keys),
    // each write calling the callback; anything else (null included) gives an empty bag.
    static platform::Ref<PropertyProxy> fromObject(const platform::Value& source,
                                                   platform::Function onChangeCallback = nullptr);
    static platform::Ref<PropertyProxy> fromObject(
        std::initializer_list<std::pair<std::string, platform::Value>> source,
        platform::Function onChangeCallback = nullptr);

    // The stored value, or undefined. Records nothing.
    platform::Value getProperty(std::string_view name) const;
    // Stores the value (the name keeps its place when it was written before) and calls the
    // callbacks, also when the value is the one already stored.
    void setProperty(std::string_view name, platform::Value value);
    // Always true (deleting a name never written counts as done) and calls the callbacks.
    bool deleteProperty(std::string_view name);
    bool hasProperty(std::string_view name) const;
    // The value under an attribute name: a nested bag made (and announced) on first read.
    platform::Value getAttribute(std::string_view name);

    // Enumeration: start with index 0; each index from 1 to the number of names stands for one
    // name in the order of first writing; 0 is the end.
    int32_t nextNameIndex(int32_t index) const;
    std::string nextName(int32_t index) const;
    platform::Value nextValue(int32_t index) const;
    int32_t length() const { return static_cast<int32_t>(mEntries.size()); }

    // Appends without checking for repeats; a repeated callback is called as often as it stands.
    void addOnChangeCallback(platform::Function callback);
    // Removes the first occurrence (compared by identity).
    void removeOnChangeCallback(const platform::Function& callback);
    // Calls the callbacks that stand in the list when the call begins, in order.
    void fireOnChangeCallback(std::string_view forName);
    // What a parent gives its nested bags: reports the nested bag's change under its name.
    void subProxy_onChange(PropertyProxy* proxy, std::string name);

    // For a nested bag, the name under which its parent holds it; empty otherwise.
    const std::string& subProxyName() const { return mSubProxyName; }

private:
    using Entry = std::pair<std::string, platform::Value>;
    const Entry* find(std::string_view name) const;
    Entry* find(std::string_view name);

    std::string mSubProxyName;
    std::vector<platform::Function> mOnChangeCallbacks;
    // The names in the order of their first writing, with their values.
    std::vector<Entry> mEntries;
};

}  // namespace toolkit::core
