#pragma once

#include <cstdint>

#include "engine/events/EventDispatcher.h"
#include "platform/Value.h"
#include "toolkit/core/InterfaceRef.h"
#include "toolkit/data/IListCollectionDataDescriptor.h"

namespace toolkit::data {

// The observable data source of a list: wraps its caller's container (a dynamic array or a
// typed vector, changed in place, never copied) through the descriptor of the container's kind,
// and announces every change. Mutations send "change" and then "addItem", "removeItem" or
// "replaceItem" with the index where the change happened (a removal at -1 names the last
// index, an insertion past the end names the end); a removal that removes nothing sends
// nothing. "updateItem" carries the caller's index and no "change". Nothing is cached.
class ListCollection : public engine::events::EventDispatcher {
public:
    // A falsy value (null, false, 0, NaN, "") wraps a new empty array.
    explicit ListCollection(platform::Value data = nullptr);
    PLATFORM_CLASS_NAME("toolkit.data::ListCollection")

    const platform::Value& data() const { return mData; }
    // Another container: "reset", "change" (after the descriptor's own pair when the kind
    // changes). A falsy value wraps a new empty array; the old container is left as it was.
    virtual void setData(platform::Value value);
    IListCollectionDataDescriptor* dataDescriptor() const { return mDataDescriptor.get(); }
    // "reset", "change" unless it is the descriptor in place.
    virtual void setDataDescriptor(core::InterfaceRef<IListCollectionDataDescriptor> value);

    // Without a descriptor the operations that reach it throw NullReferenceError.
    virtual int32_t length() const;
    virtual void updateItemAt(int32_t index);
    virtual platform::Value getItemAt(int32_t index) const;
    virtual int32_t getItemIndex(const platform::Value& item) const;
    virtual void addItemAt(const platform::Value& item, int32_t index);
    virtual platform::Value removeItemAt(int32_t index);
    // Nothing happens for an item that is not held.
    virtual void removeItem(const platform::Value& item);
    // "change", then "reset", also when already empty.
    virtual void removeAll();
    virtual void setItemAt(const platform::Value& item, int32_t index);
    virtual void addItem(const platform::Value& item);
    virtual void push(const platform::Value& item);
    // Reads the other collection's length once, so adding a collection to itself doubles it.
    virtual void addAll(ListCollection& collection);
    virtual void addAllAt(ListCollection& collection, int32_t index);
    virtual platform::Value pop();
    virtual void unshift(const platform::Value& item);
    virtual platform::Value shift();
    virtual bool contains(const platform::Value& item) const;

private:
    const IListCollectionDataDescriptor& descriptor() const;
    void dispatchIndexEvent(const char* type, int32_t index);

    platform::Value mData;
    core::InterfaceRef<IListCollectionDataDescriptor> mDataDescriptor;
};

}  // namespace toolkit::data
