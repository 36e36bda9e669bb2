/*
 * Wraps a container of items and tells listeners about each change made through it. The data's
 * kind selects a descriptor, and all reading and writing goes through that descriptor. Changes
 * reach the container first and are dispatched afterwards, so listeners see the new contents. The
 * convenience methods reduce to inserting or removing at an index, which resolve the position that
 * the events carry.
 */
#include "toolkit/data/ListCollection.h"

#include "engine/events/Event.h"
#include "platform/Array.h"
#include "platform/Convert.h"
#include "platform/Error.h"
#include "toolkit/data/ArrayListCollectionDataDescriptor.h"
#include "toolkit/data/VectorIntListCollectionDataDescriptor.h"
#include "toolkit/data/VectorListCollectionDataDescriptor.h"
#include "toolkit/data/VectorNumberListCollectionDataDescriptor.h"
#include "toolkit/data/VectorUintListCollectionDataDescriptor.h"
#include "toolkit/events/CollectionEventType.h"

namespace toolkit::data {

using engine::events::Event;
using platform::Value;
using toolkit::events::CollectionEventType;

namespace {

// Returns true once the kind matches, which ends the chain in setData. A descriptor already of
// this type is kept, so its replacement events are not sent.
template <class D>
bool replaceDescriptorIfKind(ListCollection& collection, const Value& data) {
    static const D probe;
    if (!probe.accepts(data)) return false;
    if (!dynamic_cast<D*>(collection.dataDescriptor())) {
        collection.setDataDescriptor(platform::make<D>());
    }
    return true;
}

}  // namespace

ListCollection::ListCollection(Value data) {
    // Replaced before setData, whose equality test could otherwise take a missing value for the
    // initial mData and return with no descriptor chosen.
    setData(platform::toBoolean(data) ? std::move(data) : platform::arrayValue({}));
}

void ListCollection::setData(Value value) {
    if (value == mData) return;
    // A fresh array rather than emptying the old one: that container is its caller's.
    if (!platform::toBoolean(value)) value = platform::arrayValue({});
    // Stored before the descriptor is chosen, because setDataDescriptor dispatches at once and its
    // listeners must find the new container. A change of kind therefore sends RESET and CHANGE
    // twice.
    mData = std::move(value);
    replaceDescriptorIfKind<ArrayListCollectionDataDescriptor>(*this, mData) ||
        replaceDescriptorIfKind<VectorNumberListCollectionDataDescriptor>(*this, mData) ||
        replaceDescriptorIfKind<VectorIntListCollectionDataDescriptor>(*this, mData) ||
        replaceDescriptorIfKind<VectorUintListCollectionDataDescriptor>(*this, mData) ||
        replaceDescriptorIfKind<VectorListCollectionDataDescriptor>(*this, mData);
    dispatchEventWith(CollectionEventType::RESET);
    dispatchEventWith(Event::CHANGE);
}

void ListCollection::setDataDescriptor(core::InterfaceRef<IListCollectionDataDescriptor> value) {
    if (mDataDescriptor == value) return;
    mDataDescriptor = std::move(value);
    dispatchEventWith(CollectionEventType::RESET);
    dispatchEventWith(Event::CHANGE);
}

// The single null check for the methods that need a descriptor; without one they throw instead of
// dereferencing null.
const IListCollectionDataDescriptor& ListCollection::descriptor() const {
    if (!mDataDescriptor) throw platform::NullReferenceError();
    return *mDataDescriptor.get();
}

// Listeners get the general CHANGE first, then the specific event with the index.
void ListCollection::dispatchIndexEvent(const char* type, int32_t index) {
    dispatchEventWith(Event::CHANGE);
    dispatchEventWith(type, false, index);
}

int32_t ListCollection::length() const {
    return descriptor().getLength(mData);
}

// Changes nothing in the container and sends no CHANGE; it only announces that the item at this
// index should be treated as updated.
void ListCollection::updateItemAt(int32_t index) {
    dispatchEventWith(CollectionEventType::UPDATE_ITEM, false, index);
}

Value ListCollection::getItemAt(int32_t index) const {
    return descriptor().getItemAt(mData, index);
}

int32_t ListCollection::getItemIndex(const Value& item) const {
    return descriptor().getItemIndex(mData, item);
}

void ListCollection::addItemAt(const Value& item, int32_t index) {
    const IListCollectionDataDescriptor& d = descriptor();
    // Resolved before the insertion, since the length grows: with 3 items, -1 means 2 now but
    // would mean 3 afterwards.
    const int32_t at = IListCollectionDataDescriptor::spliceIndex(index, d.getLength(mData));
    d.addItemAt(mData, item, index);
    dispatchIndexEvent(CollectionEventType::ADD_ITEM, at);
}

Value ListCollection::removeItemAt(int32_t index) {
    const IListCollectionDataDescriptor& d = descriptor();
    const int32_t length = d.getLength(mData);
    const int32_t at = IListCollectionDataDescriptor::spliceIndex(index, length);
    Value item = d.removeItemAt(mData, index);
    // The position decides, not the returned item, because a stored null also comes back as null.
    // With 3 items, index 5 resolves to 3, so no event is sent.
    if (at < length) dispatchIndexEvent(CollectionEventType::REMOVE_ITEM, at);
    return item;
}

// Removes one occurrence; an absent item changes nothing and sends no events.
void ListCollection::removeItem(const Value& item) {
    const int32_t index = getItemIndex(item);
    if (index >= 0) removeItemAt(index);
}

void ListCollection::removeAll() {
    descriptor().removeAll(mData);
    dispatchEventWith(Event::CHANGE);
    dispatchEventWith(CollectionEventType::RESET);
}

void ListCollection::setItemAt(const Value& item, int32_t index) {
    descriptor().setItemAt(mData, item, index);
    dispatchIndexEvent(CollectionEventType::REPLACE_ITEM, index);
}

void ListCollection::addItem(const Value& item) {
    addItemAt(item, length());
}

void ListCollection::push(const Value& item) {
    addItem(item);
}

void ListCollection::addAll(ListCollection& collection) {
    // Counted once up front, so adding a collection to itself doubles it and ends. Each item added
    // sends its own events.
    const int32_t count = collection.length();
    for (int32_t i = 0; i < count; ++i) addItem(collection.getItemAt(i));
}

void ListCollection::addAllAt(ListCollection& collection, int32_t index) {
    const int32_t count = collection.length();
    for (int32_t i = 0; i < count; ++i) addItemAt(collection.getItemAt(i), index + i);
}

Value ListCollection::pop() {
    // On an empty collection the index is -1, which resolves to 0, equal to the length: the result
    // is null and no event is sent.
    return removeItemAt(length() - 1);
}

void ListCollection::unshift(const Value& item) {
    addItemAt(item, 0);
}

Value ListCollection::shift() {
    return removeItemAt(0);
}

bool ListCollection::contains(const Value& item) const {
    return getItemIndex(item) >= 0;
}

}  // namespace toolkit::data
