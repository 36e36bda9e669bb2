/*
 * Reads and changes a typed vector that stays its caller's; the descriptor keeps no state of its
 * own. Reading and changing both reach the vector through elementsOf, which first refuses a
 * container of another type, and the operations that take an index check or resolve it before they
 * touch an element. Replacing, inserting and looking up pass the item through convert. A subclass
 * picks the element type and supplies the opening words of the type error.
 */
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/Convert.h"
#include "platform/Error.h"
#include "platform/Vector.h"
#include "toolkit/data/IListCollectionDataDescriptor.h"

namespace toolkit::data {

// The common part of the four vector descriptors: a vector (`platform::Vector<T>`) raises
// RangeError for a read outside it, a write below 0 or past its end (a write at the end
// appends), and a removal that removes nothing. A numeric vector converts every item it stores
// or looks for as the runtime converts a value to its element type ("7" is 7).
template <class T>
class VectorDataDescriptor : public IListCollectionDataDescriptor {
public:
    int32_t getLength(const platform::Value& data) const override {
        return static_cast<int32_t>(elementsOf(data).size());
    }
    platform::Value getItemAt(const platform::Value& data, int32_t index) const override {
        const auto& elements = elementsOf(data);
        checkIndex(index, elements.size(), false);
        return platform::Value(elements[static_cast<size_t>(index)]);
    }
    // The index is checked before anything is stored, so a refused write leaves the vector as it
    // was. In a vector of three, index 1 replaces, index 3 appends and index 4 raises.
    void setItemAt(const platform::Value& data, const platform::Value& item,
                   int32_t index) const override {
        auto& elements = elementsOf(data);
        checkIndex(index, elements.size(), true);
        if (static_cast<size_t>(index) == elements.size()) {
            elements.push_back(convert(item));
        } else {
            elements[static_cast<size_t>(index)] = convert(item);
        }
    }
    void addItemAt(const platform::Value& data, const platform::Value& item,
                   int32_t index) const override {
        auto& elements = elementsOf(data);
        const int32_t at = spliceIndex(index, static_cast<int32_t>(elements.size()));
        elements.insert(elements.begin() + at, convert(item));
    }
    platform::Value removeItemAt(const platform::Value& data, int32_t index) const override {
        auto& elements = elementsOf(data);
        const int32_t at = spliceIndex(index, static_cast<int32_t>(elements.size()));
        // The resolved position is checked, not the caller's index. In an empty vector no position
        // passes, so erase is not reached there.
        checkIndex(at, elements.size(), false);
        // Taken out before erase moves the later elements down over this place.
        platform::Value removed(elements[static_cast<size_t>(at)]);
        elements.erase(elements.begin() + at);
        return removed;
    }
    void removeAll(const platform::Value& data) const override { elementsOf(data).clear(); }
    int32_t getItemIndex(const platform::Value& data, const platform::Value& item) const override {
        const auto& elements = elementsOf(data);
        // Converted once, so that the loop compares values of one type. In a double vector NaN
        // equals nothing, so looking for it gives -1 even where one is held.
        const T wanted = convert(item);
        for (size_t i = 0; i < elements.size(); ++i) {
            if (elements[i] == wanted) return static_cast<int32_t>(i);
        }
        return -1;
    }
    bool accepts(const platform::Value& data) const override {
        return data.as<platform::Vector<T>>() != nullptr;
    }
    void checkForCorrectDataType(const platform::Value& data) const {
        if (!accepts(data)) {
            throw platform::IllegalOperationError(
                std::string(expectedText()) + typeText(data) + " instead.", 0);
        }
    }

protected:
    // "Expected Vector.<int>. Received " and so on.
    virtual const char* expectedText() const = 0;

private:
    // The handle is const but the vector behind it is not: changes made through the returned
    // reference land in the caller's container.
    std::vector<T>& elementsOf(const platform::Value& data) const {
        checkForCorrectDataType(data);
        return data.as<platform::Vector<T>>()->elements;
    }
    static void checkIndex(int32_t index, size_t size, bool allowEnd) {
        const bool inside = index >= 0 && (static_cast<size_t>(index) < size ||
                                           (allowEnd && static_cast<size_t>(index) == size));
        if (!inside) {
            throw platform::RangeError("The index " + std::to_string(index) + " is out of range " +
                                       std::to_string(size) + ".");
        }
    }
    // The branch is picked at compile time by the element type; a vector of values takes the item
    // unconverted.
    static T convert(const platform::Value& item) {
        if constexpr (std::is_same_v<T, double>) {
            return platform::toNumber(item);
        } else if constexpr (std::is_same_v<T, int32_t>) {
            return platform::toInt32(item);
        } else if constexpr (std::is_same_v<T, uint32_t>) {
            return platform::toUint32(item);
        } else {
            return item;
        }
    }
};

}  // namespace toolkit::data
