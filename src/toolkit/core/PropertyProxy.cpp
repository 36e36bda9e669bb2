/*
 * Keeps named values in a vector of pairs, searched linearly, and announces each write or delete
 * through a list of callbacks. The fill, write and nested-bag paths all end in
 * fireOnChangeCallback, which runs after the entries have been changed, so a callback that reads
 * the bag sees the new state. A nested bag reports to its parent through subProxy_onChange, so a
 * change deep inside climbs one level at a time.
 */
#include "toolkit/core/PropertyProxy.h"

#include <algorithm>

#include "platform/Convert.h"

namespace toolkit::core {

using platform::Function;
using platform::Ref;
using platform::Value;

PropertyProxy::PropertyProxy(Function onChangeCallback) {
    if (onChangeCallback) mOnChangeCallbacks.push_back(std::move(onChangeCallback));
}

Ref<PropertyProxy> PropertyProxy::fromObject(const Value& source, Function onChangeCallback) {
    auto bag = platform::make<PropertyProxy>(std::move(onChangeCallback));
    if (auto* other = source.as<PropertyProxy>()) {
        // Copied first: a callback may write to the source while the new bag is filled.
        const std::vector<Entry> entries = other->mEntries;
        // The callback is already registered at this point, so it runs once per copied entry and
        // sees the bag partly filled.
        for (const auto& [name, value] : entries) bag->setProperty(name, value);
    } else if (source.isJson() && source.asJson()->is_object()) {
        for (const auto& [name, value] : source.asJson()->items()) {
            bag->setProperty(name, platform::fromJson(value));
        }
    }
    return bag;
}

Ref<PropertyProxy> PropertyProxy::fromObject(
    std::initializer_list<std::pair<std::string, Value>> source, Function onChangeCallback) {
    auto bag = platform::make<PropertyProxy>(std::move(onChangeCallback));
    // A name listed twice keeps its first place, takes the later value and fires the callback
    // twice.
    for (const auto& [name, value] : source) bag->setProperty(name, value);
    return bag;
}

const PropertyProxy::Entry* PropertyProxy::find(std::string_view name) const {
    for (const auto& entry : mEntries) {
        if (entry.first == name) return &entry;
    }
    return nullptr;
}

PropertyProxy::Entry* PropertyProxy::find(std::string_view name) {
    // Shares the const search; the cast only gives back the write access this non-const object
    // already has.
    return const_cast<Entry*>(static_cast<const PropertyProxy*>(this)->find(name));
}

Value PropertyProxy::getProperty(std::string_view name) const {
    const Entry* entry = find(name);
    return entry ? entry->second : Value();
}

void PropertyProxy::setProperty(std::string_view name, Value value) {
    if (Entry* entry = find(name)) {
        entry->second = std::move(value);
    } else {
        mEntries.emplace_back(std::string(name), std::move(value));
    }
    fireOnChangeCallback(name);
}

bool PropertyProxy::deleteProperty(std::string_view name) {
    const auto found = std::find_if(mEntries.begin(), mEntries.end(),
                                    [&](const Entry& entry) { return entry.first == name; });
    // Kept alive until the callbacks have run: the value may be a nested bag someone reads.
    Value removed;
    if (found != mEntries.end()) {
        removed = std::move(found->second);
        // Later entries move down by one, so an enumeration index held across a delete may stand
        // for another name.
        mEntries.erase(found);
    }
    fireOnChangeCallback(name);
    return true;
}

bool PropertyProxy::hasProperty(std::string_view name) const {
    return find(name) != nullptr;
}

Value PropertyProxy::getAttribute(std::string_view name) {
    // A stored value is returned as it is, even if it is not a bag; only a missing name creates
    // one.
    if (const Entry* entry = find(name)) return entry->second;
    // Weak: the parent holds the nested bag, so a strong binding would keep both forever.
    auto nested =
        platform::make<PropertyProxy>(Function::weak(this, &PropertyProxy::subProxy_onChange));
    // Set before the bag is announced, because subProxy_onChange reports changes under this name.
    nested->mSubProxyName = std::string(name);
    mEntries.emplace_back(std::string(name), Value(nested));
    fireOnChangeCallback(name);
    return Value(nested);
}

// Indexes are one-based so that 0 can mark both start and end: with two entries the steps are 0 to
// 1, 1 to 2, 2 to 0.
int32_t PropertyProxy::nextNameIndex(int32_t index) const {
    return index < length() ? index + 1 : 0;
}

std::string PropertyProxy::nextName(int32_t index) const {
    if (index < 1 || index > length()) return std::string();
    return mEntries[static_cast<size_t>(index - 1)].first;
}

Value PropertyProxy::nextValue(int32_t index) const {
    if (index < 1 || index > length()) return Value();
    return mEntries[static_cast<size_t>(index - 1)].second;
}

void PropertyProxy::addOnChangeCallback(Function callback) {
    mOnChangeCallbacks.push_back(std::move(callback));
}

void PropertyProxy::removeOnChangeCallback(const Function& callback) {
    const auto found = std::find(mOnChangeCallbacks.begin(), mOnChangeCallbacks.end(), callback);
    if (found != mOnChangeCallbacks.end()) mOnChangeCallbacks.erase(found);
}

void PropertyProxy::fireOnChangeCallback(std::string_view forName) {
    // A callback may drop the last outside reference to this bag or change the string behind
    // `forName`, so both are secured before the loop.
    const Ref<PropertyProxy> self(this);
    const std::string name(forName);
    const size_t count = mOnChangeCallbacks.size();
    // The first bound leaves out callbacks added during the round; the second stops the loop if
    // removals have shortened the list.
    for (size_t i = 0; i < count && i < mOnChangeCallbacks.size(); ++i) {
        // A copy: a callback may add callbacks and so move the list.
        const Function callback = mOnChangeCallbacks[i];
        callback(this, name);
    }
}

// The inner property's name is dropped: writing "x" in the nested bag "label" reaches the parent's
// callbacks as "label".
void PropertyProxy::subProxy_onChange(PropertyProxy* proxy, std::string) {
    fireOnChangeCallback(proxy ? proxy->mSubProxyName : std::string());
}

}  // namespace toolkit::core
