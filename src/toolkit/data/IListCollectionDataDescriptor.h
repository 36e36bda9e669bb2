#pragma once

#include <cstdint>
#include <string>

#include "platform/Value.h"

namespace toolkit::data {

// How a list collection reads and changes one kind of container. Each operation first checks
// the container's kind (IllegalOperationError "Expected <kind>. Received [class <name>]
// instead."). Insertion and removal positions follow the splice rule: a negative index counts
// from the end (at least 0), an index past the end means the end.
class IListCollectionDataDescriptor {
public:
    virtual ~IListCollectionDataDescriptor() = default;
    virtual int32_t getLength(const platform::Value& data) const = 0;
    virtual platform::Value getItemAt(const platform::Value& data, int32_t index) const = 0;
    virtual void setItemAt(const platform::Value& data, const platform::Value& item,
                           int32_t index) const = 0;
    virtual void addItemAt(const platform::Value& data, const platform::Value& item,
                           int32_t index) const = 0;
    // The removed item; null when nothing was removed.
    virtual platform::Value removeItemAt(const platform::Value& data, int32_t index) const = 0;
    // -1 when absent.
    virtual int32_t getItemIndex(const platform::Value& data,
                                 const platform::Value& item) const = 0;
    virtual void removeAll(const platform::Value& data) const = 0;
    // Whether the container is of this descriptor's kind.
    virtual bool accepts(const platform::Value& data) const = 0;

    // The runtime's text for the class of a value: "[class Array]", "[class Object]".
    static std::string typeText(const platform::Value& value);
    // The splice position of `index` in a container of `length` items.
    static int32_t spliceIndex(int32_t index, int32_t length) {
        if (index < 0) return index + length < 0 ? 0 : index + length;
        return index > length ? length : index;
    }
};

}  // namespace toolkit::data
