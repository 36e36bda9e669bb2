/*
 * Gives list operations on a dynamic array, working directly on the elements of the array held in
 * the value, so every holder of that array sees the changes. Each operation checks the container's
 * kind before it touches the elements. Reading and replacing take the index as it stands, while
 * inserting and removing first turn it into a splice position.
 */
#include "toolkit/data/ArrayListCollectionDataDescriptor.h"

#include <string>

#include "platform/Array.h"
#include "platform/Error.h"

namespace toolkit::data {

using platform::Value;

namespace {

// Call only after checkForCorrectDataType: for another kind of value the cast gives null, which is
// dereferenced here.
std::vector<Value>& elementsOf(const Value& data) {
    return data.as<platform::Array>()->elements;
}

}  // namespace

bool ArrayListCollectionDataDescriptor::accepts(const Value& data) const {
    return data.as<platform::Array>() != nullptr;
}

void ArrayListCollectionDataDescriptor::checkForCorrectDataType(const Value& data) const {
    if (!accepts(data)) {
        throw platform::IllegalOperationError(
            "Expected Array. Received " + typeText(data) + " instead.", 0);
    }
}

int32_t ArrayListCollectionDataDescriptor::getLength(const Value& data) const {
    checkForCorrectDataType(data);
    return static_cast<int32_t>(elementsOf(data).size());
}

Value ArrayListCollectionDataDescriptor::getItemAt(const Value& data, int32_t index) const {
    checkForCorrectDataType(data);
    const auto& elements = elementsOf(data);
    // A negative index does not count from the end here, unlike in addItemAt and removeItemAt.
    if (index < 0 || static_cast<size_t>(index) >= elements.size()) return nullptr;
    const Value& item = elements[static_cast<size_t>(index)];
    return item.isUndefined() ? Value(nullptr) : item;
}

void ArrayListCollectionDataDescriptor::setItemAt(const Value& data, const Value& item,
                                                  int32_t index) const {
    checkForCorrectDataType(data);
    // Must come before the resize: -1 cast to size_t plus 1 wraps to 0 and would empty the array.
    if (index < 0) {
        throw platform::RangeError("The index " + std::to_string(index) + " is out of range.");
    }
    auto& elements = elementsOf(data);
    if (static_cast<size_t>(index) >= elements.size())
        elements.resize(static_cast<size_t>(index) + 1);
    elements[static_cast<size_t>(index)] = item;
}

void ArrayListCollectionDataDescriptor::addItemAt(const Value& data, const Value& item,
                                                  int32_t index) const {
    checkForCorrectDataType(data);
    auto& elements = elementsOf(data);
    // The result lies between 0 and the length, so the iterator is valid; with 3 items, -1 inserts
    // at 2 and 9 at 3, the end.
    const int32_t at = spliceIndex(index, static_cast<int32_t>(elements.size()));
    elements.insert(elements.begin() + at, item);
}

Value ArrayListCollectionDataDescriptor::removeItemAt(const Value& data, int32_t index) const {
    checkForCorrectDataType(data);
    auto& elements = elementsOf(data);
    const int32_t at = spliceIndex(index, static_cast<int32_t>(elements.size()));
    // The splice position equals the length when the index is past the last item or the array is
    // empty; there is nothing to remove then.
    if (static_cast<size_t>(at) >= elements.size()) return nullptr;
    Value removed = std::move(elements[static_cast<size_t>(at)]);
    elements.erase(elements.begin() + at);
    return removed.isUndefined() ? Value(nullptr) : removed;
}

void ArrayListCollectionDataDescriptor::removeAll(const Value& data) const {
    checkForCorrectDataType(data);
    elementsOf(data).clear();
}

int32_t ArrayListCollectionDataDescriptor::getItemIndex(const Value& data,
                                                        const Value& item) const {
    checkForCorrectDataType(data);
    const auto& elements = elementsOf(data);
    for (size_t i = 0; i < elements.size(); ++i) {
        if (elements[i] == item) return static_cast<int32_t>(i);
    }
    return -1;
}

}  // namespace toolkit::data
