/*
 * Shows the items of a collection through a list view port inside the scroller, and adds
 * selection, arrow-key control and scrolling to an item. Settings are stored and flagged invalid;
 * the next draw() hands them to the view port before Scroller measures, places and scrolls the
 * content. The selection lives in one collection of indices shared with the view port, and its
 * CHANGE event refreshes mSelectedIndex and is sent on as the list's own CHANGE. A requested item
 * scroll waits in pendingItemIndex until the item exists and the scroll ranges match the new
 * content.
 */
#include "toolkit/controls/List.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "engine/display/DisplayObjectContainer.h"
#include "engine/events/Event.h"
#include "engine/events/KeyboardEvent.h"
#include "platform/Convert.h"
#include "toolkit/controls/renderers/DefaultListItemRenderer.h"
#include "toolkit/core/PropertyProxy.h"
#include "toolkit/data/ListCollection.h"
#include "toolkit/events/CollectionEventType.h"
#include "toolkit/layout/VerticalLayout.h"

namespace toolkit::controls {

using engine::events::Event;
using engine::events::KeyboardEvent;
using platform::Function;
using platform::Ref;
using platform::Value;
using toolkit::core::PropertyProxy;
using toolkit::data::ListCollection;

namespace {

constexpr uint32_t kHome = 36;
constexpr uint32_t kEnd = 35;
constexpr uint32_t kUp = 38;
constexpr uint32_t kDown = 40;

}  // namespace

List::List()
    : mSelectedIndices(platform::make<ListCollection>(Value(platform::make<SelectedIndices>()))),
      mItemRendererType(&renderers::makeItemRenderer<renderers::DefaultListItemRenderer>) {
    // Weak: the collections, the bag and the stage may outlive the list.
    mDataResetListener = Function::weak(this, &List::dataProvider_resetHandler);
    // Created before the selection store is listened to below, since addEventListener is given
    // this very function.
    mSelectedIndicesListener = Function::weak(this, &List::selectedIndices_changeHandler);
    mKeyDownListener = Function::weak(this, &List::stage_keyDownHandler);
    mItemRendererPropertiesListener = Function::weak(this, &List::childProperties_onChange);
    mSelectedIndices->addEventListener(Event::CHANGE, mSelectedIndicesListener);
}

List::~List() {
    // A list released without dispose() still has its listener on the data provider, which may
    // live on elsewhere, so it is taken off here too.
    if (mDataProvider) {
        mDataProvider->removeEventListener(events::CollectionEventType::RESET, mDataResetListener);
    }
    mSelectedIndices->removeEventListener(Event::CHANGE, mSelectedIndicesListener);
    // The view port outlives this destructor (the containers below release their children):
    // it lets go of its owner while the owner is still a list.
    if (dataViewPort) dataViewPort->setOwner(nullptr);
}

void List::dispose() {
    // Goes through the setter so that the RESET listener leaves the old collection and both scroll
    // positions return to 0.
    setDataProvider(nullptr);
    Scroller::dispose();
}

void List::initialize() {
    // Read before the base class initializes, so it tells whether a layout had been set by then;
    // the default column below is made just when none was.
    const bool hasLayout = static_cast<bool>(mLayout);
    Scroller::initialize();
    // A view port that already exists is kept; otherwise it becomes the scroller's content here
    // and learns its owner, which the destructor takes back.
    if (!dataViewPort) {
        dataViewPort = platform::make<supportClasses::ListDataViewPort>();
        setViewPort(core::InterfaceRef<supportClasses::IViewPort>(dataViewPort));
        dataViewPort->setOwner(this);
    }
    if (!hasLayout) {
        // With the policy ON, beginDragIfMoved() starts a drag even when the maximum scroll
        // position is 0. A list too short to scroll therefore still gives way to the finger and
        // springs back. Fixed bars are left out, because ON would keep such a bar, and the space
        // it takes, in view.
        if (hasElasticEdges() && verticalScrollPolicy() == SCROLL_POLICY_AUTO &&
            scrollBarDisplayMode() != SCROLL_BAR_DISPLAY_MODE_FIXED) {
            setVerticalScrollPolicy(SCROLL_POLICY_ON);
        }
        auto column = platform::make<layout::VerticalLayout>();
        column->setUseVirtualLayout(true);
        column->setPaddingTop(0);
        column->setPaddingRight(0);
        column->setPaddingBottom(0);
        column->setPaddingLeft(0);
        column->setGap(0);
        // Justified rows take the width of the column, so the renderers need no width of their
        // own.
        column->setHorizontalAlign(layout::VerticalLayout::HORIZONTAL_ALIGN_JUSTIFY);
        column->setVerticalAlign(layout::VerticalLayout::VERTICAL_ALIGN_TOP);
        column->manageVisibility = true;
        mLayout = core::InterfaceRef<layout::ILayout>(column);
    }
}

void List::draw() {
    // After disposal the data provider is gone and the base class draws nothing, so nothing is
    // handed to the view port either.
    if (isDisposed()) return;
    // Comes before any validation of the view port, so that it measures with the current data,
    // layout and renderers.
    refreshDataViewPortProperties();
    // An item scroll asked for before its item existed waits for the data: when new data came,
    // the content is brought up to date first; if that resized it, the scroll ranges follow in
    // the next pass (the resize invalidates the size), which then scrolls.
    const bool itemScrollWaits =
        pendingItemIndex >= 0 && !isInvalid(INVALIDATION_FLAG_PENDING_SCROLL);
    // Stays false when no new data came; the item scroll may then run right after the base class
    // has drawn.
    bool contentResized = false;
    if (itemScrollWaits && isInvalid(INVALIDATION_FLAG_DATA)) {
        const double width = dataViewPort->width();
        const double height = dataViewPort->height();
        // Validated ahead of Scroller::draw() so that a change of size shows up as a difference
        // between the sizes before and after.
        dataViewPort->validate();
        contentResized = width != dataViewPort->width() || height != dataViewPort->height();
    }
    Scroller::draw();
    // Scroller::draw() handles a pending scroll itself when the PENDING_SCROLL flag is set, and
    // itemScrollWaits is false in that case, so the scroll is not handled twice in one pass.
    // Otherwise a retry is worth making just when data, size or scroll values changed.
    if (itemScrollWaits && !contentResized &&
        (isInvalid(INVALIDATION_FLAG_DATA) || isInvalid(INVALIDATION_FLAG_SIZE) ||
         isInvalid(INVALIDATION_FLAG_SCROLL))) {
        handlePendingScroll();
    }
    refreshFocusIndicator();
}

void List::refreshDataViewPortProperties() {
    // All settings are handed over at each draw, whichever flag caused it. A setter of the list
    // therefore has to store its value and invalidate, and a new setting must be added here to
    // reach the renderers.
    supportClasses::ListDataViewPort& port = *dataViewPort;
    port.setIsSelectable(mIsSelectable);
    port.setAllowMultipleSelection(mAllowMultipleSelection);
    port.setSelectedIndices(mSelectedIndices.get());
    port.setDataProvider(mDataProvider.get());
    port.setItemRendererType(mItemRendererType);
    port.setItemRendererFactory(mItemRendererFactory);
    port.setItemRendererProperties(mItemRendererProperties.get());
    port.setItemRendererName(mItemRendererName);
    port.setTypicalItem(mTypicalItem);
    port.setLayout(mLayout);
}

// Properties

void List::setLayout(core::InterfaceRef<layout::ILayout> value) {
    // A layout set before initialize() keeps the default column from being made. The view port
    // receives it at the next draw.
    if (mLayout == value) return;
    mLayout = std::move(value);
    invalidate(INVALIDATION_FLAG_SCROLL);
}

void List::setDataProvider(ListCollection* value) {
    if (mDataProvider.get() == value) return;
    // The listener must leave the old collection before the field is overwritten; afterwards its
    // RESET events would still scroll this list to the start.
    if (mDataProvider) {
        mDataProvider->removeEventListener(events::CollectionEventType::RESET, mDataResetListener);
    }
    mDataProvider = value;
    if (mDataProvider) {
        mDataProvider->addEventListener(events::CollectionEventType::RESET, mDataResetListener);
    }
    setHorizontalScrollPosition(0);
    setVerticalScrollPosition(0);
    invalidate(INVALIDATION_FLAG_DATA);
}

void List::setIsSelectable(bool value) {
    if (mIsSelectable == value) return;
    mIsSelectable = value;
    // Clearing goes through setSelectedIndex(), so listeners hear a CHANGE if something was
    // selected.
    if (!value) setSelectedIndex(-1);
    invalidate(INVALIDATION_FLAG_SELECTED);
}

bool List::isFocusEnabled() const {
    return mIsSelectable && ToolkitControl::isFocusEnabled();
}

// Swaps the whole vector in the store. mSelectedIndex is not written here:
// selectedIndices_changeHandler() takes it from the store when the collection reports the change.
void List::replaceSelection(std::vector<int32_t> indices) {
    mSelectedIndices->setData(Value(platform::make<SelectedIndices>(std::move(indices))));
}

// Compares with the first selected index alone: with {3, 5} selected, setting 3 changes nothing.
// Any negative value clears the selection. The upper end is not checked here, so an index may be
// set before its item exists.
void List::setSelectedIndex(int32_t value) {
    if (value == mSelectedIndex) return;
    if (value < 0) {
        mSelectedIndices->removeAll();
    } else {
        replaceSelection({value});
    }
    invalidate(INVALIDATION_FLAG_SELECTED);
}

Value List::selectedItem() const {
    // The selection outlives a change of data provider, so the index may lie beyond the end of the
    // present collection: index 7 with 5 items gives null.
    if (!mDataProvider || mSelectedIndex < 0 || mSelectedIndex >= mDataProvider->length()) {
        return nullptr;
    }
    return mDataProvider->getItemAt(mSelectedIndex);
}

void List::setSelectedItem(const Value& value) {
    if (!mDataProvider) return;
    // A negative index from the lookup clears the selection.
    setSelectedIndex(mDataProvider->getItemIndex(value));
}

void List::setAllowMultipleSelection(bool value) {
    if (mAllowMultipleSelection == value) return;
    mAllowMultipleSelection = value;
    invalidate(INVALIDATION_FLAG_SELECTED);
}

// The store wraps a SelectedIndices vector as its data. Writing to the returned vector directly
// bypasses the collection; replaceSelection() is the way that goes through it.
List::SelectedIndices* List::selectedIndices() const {
    return mSelectedIndices->data().as<SelectedIndices>();
}

void List::setSelectedIndices(const Ref<SelectedIndices>& value) {
    // The store's own vector handed back in is no change, so no copy is made and no event follows.
    if (value && value.get() == selectedIndices()) return;
    if (value) {
        // A copy: cutting to one index must not change the caller's vector.
        std::vector<int32_t> indices = value->elements;
        if (!mAllowMultipleSelection && indices.size() > 1)
            indices.erase(indices.begin() + 1, indices.end());
        replaceSelection(std::move(indices));
        invalidate(INVALIDATION_FLAG_SELECTED);
    } else if (mSelectedIndices->length() > 0) {
        mSelectedIndices->removeAll();
        invalidate(INVALIDATION_FLAG_SELECTED);
    }
}

std::vector<Value> List::selectedItems() const {
    std::vector<Value> items;
    if (!mDataProvider) return items;
    const int32_t count = mSelectedIndices->length();
    items.reserve(static_cast<size_t>(count));
    // The items come in the order in which their indices were selected, not in the order of the
    // collection.
    for (int32_t i = 0; i < count; ++i) {
        items.push_back(
            mDataProvider->getItemAt(platform::toInt32(mSelectedIndices->getItemAt(i))));
    }
    return items;
}

void List::setSelectedItems(const std::vector<Value>* value) {
    if (!value) {
        setSelectedIndex(-1);
        return;
    }
    auto indices = platform::make<SelectedIndices>();
    for (const Value& item : *value) {
        // Without a data provider each lookup counts as not found, so the vector stays empty and
        // the call clears the selection. Items that are not held are skipped: if the second of
        // three is unknown, two indices remain, and setSelectedIndices() cuts them to the first
        // unless multiple selection is on.
        const int32_t index = mDataProvider ? mDataProvider->getItemIndex(item) : -1;
        if (index >= 0) indices->elements.push_back(index);
    }
    setSelectedIndices(indices);
}

void List::setItemRendererType(renderers::ItemRendererType value) {
    if (mItemRendererType == value) return;
    mItemRendererType = value;
    invalidate(INVALIDATION_FLAG_STYLES);
}

void List::setItemRendererFactory(renderers::ItemRendererFactory value) {
    // Clearing a factory that was not set changes nothing, so the renderers are not invalidated
    // for it.
    if (!value && !mItemRendererFactory) return;
    mItemRendererFactory =
        value ? std::make_shared<const renderers::ItemRendererFactory>(std::move(value)) : nullptr;
    invalidate(INVALIDATION_FLAG_STYLES);
}

void List::setTypicalItem(const Value& value) {
    if (platform::looseEquals(mTypicalItem, value)) return;
    mTypicalItem = value;
    invalidate(INVALIDATION_FLAG_STYLES);
}

void List::setItemRendererName(const std::string& value) {
    if (mItemRendererName == value) return;
    mItemRendererName = value;
    invalidate(INVALIDATION_FLAG_STYLES);
}

PropertyProxy* List::itemRendererProperties() const {
    if (!mItemRendererProperties) {
        // The getter is const and the field mutable, so the bag can be made on first read. It
        // starts with the listener attached: writing to a property later invalidates the styles
        // through childProperties_onChange().
        mItemRendererProperties = platform::make<PropertyProxy>(mItemRendererPropertiesListener);
    }
    return mItemRendererProperties.get();
}

void List::setItemRendererProperties(const Value& value) {
    if (mItemRendererProperties && value.asObject() == mItemRendererProperties.get()) return;
    Ref<PropertyProxy> next(value.as<PropertyProxy>());
    if (!next) next = PropertyProxy::fromObject(value);
    // The old bag may still be held and written to elsewhere; with its callback removed, such
    // writes no longer invalidate this list.
    if (mItemRendererProperties) {
        mItemRendererProperties->removeOnChangeCallback(mItemRendererPropertiesListener);
    }
    mItemRendererProperties = std::move(next);
    mItemRendererProperties->addOnChangeCallback(mItemRendererPropertiesListener);
    invalidate(INVALIDATION_FLAG_STYLES);
}

// Scrolling

void List::scrollToDisplayIndex(int32_t index, double animationDuration) {
    // One request replaces another: pages and positions asked for earlier are dropped, or
    // handlePendingScroll() would carry them out as well.
    pendingHorizontalPageIndex = -1;
    pendingVerticalPageIndex = -1;
    pendingHorizontalScrollPosition = std::numeric_limits<double>::quiet_NaN();
    pendingVerticalScrollPosition = std::numeric_limits<double>::quiet_NaN();
    // A repeat is not ignored: the item may not have existed at the last attempt.
    pendingItemIndex = index;
    pendingScrollDuration = animationDuration;
    invalidate(INVALIDATION_FLAG_PENDING_SCROLL);
}

void List::scrollToPosition(double horizontalScrollPosition, double verticalScrollPosition,
                            double animationDuration) {
    // Dropped before the base class stores the new target, since handlePendingScroll() looks at
    // the item index first.
    pendingItemIndex = -1;
    Scroller::scrollToPosition(horizontalScrollPosition, verticalScrollPosition, animationDuration);
}

void List::scrollToPageIndex(int32_t horizontalPageIndex, int32_t verticalPageIndex,
                             double animationDuration) {
    pendingItemIndex = -1;
    Scroller::scrollToPageIndex(horizontalPageIndex, verticalPageIndex, animationDuration);
}

void List::handlePendingScroll() {
    if (pendingItemIndex >= 0 && mDataProvider && dataViewPort) {
        const Value item = mDataProvider->getItemAt(pendingItemIndex);
        // Without the item yet the index stays pending until the data arrives.
        if (!item.isNullish()) {
            platform::geom::Point point;
            dataViewPort->getScrollPositionForIndex(pendingItemIndex, &point);
            // Cleared before the scroll starts, because a scroll that ends at once dispatches
            // events, and a listener may ask for another item.
            pendingItemIndex = -1;
            // Keeps the target within the scroll range: with a maximum of 600, an item at 750
            // scrolls to 600, and a negative position becomes 0. This is why draw() waits for
            // current ranges.
            const double x = std::max(std::min(point.x, maxHorizontalScrollPosition()), 0.0);
            const double y = std::max(std::min(point.y, maxVerticalScrollPosition()), 0.0);
            if (pendingScrollDuration > 0) {
                throwTo(x, y, pendingScrollDuration);
            } else {
                setHorizontalScrollPosition(x);
                setVerticalScrollPosition(y);
            }
        }
    }
    // Positions and pages are left to the base class; after an item request they are unset, so
    // this does nothing more.
    Scroller::handlePendingScroll();
}

void List::setSelected(int32_t) {}

// Events

void List::dataProvider_resetHandler(Event*) {
    // The same collection now holds other content, so the old position means nothing. The selected
    // indices are left as they are.
    setHorizontalScrollPosition(0);
    setVerticalScrollPosition(0);
}

void List::selectedIndices_changeHandler(Event*) {
    if (mSelectedIndices->length() > 0) {
        mSelectedIndex = platform::toInt32(mSelectedIndices->getItemAt(0));
    } else {
        // An empty store with nothing selected before is no change, so no event is sent. In the
        // other branch the event is sent even if the first index is the same, as when {2} grows to
        // {2, 5}.
        if (mSelectedIndex < 0) return;
        mSelectedIndex = -1;
    }
    dispatchEventWith(Event::CHANGE);
}

void List::focusInHandler(Event* event) {
    ToolkitControl::focusInHandler(event);
    // Keys are heard on the stage while the list has the focus; focusOutHandler() takes the same
    // stored listener off again.
    if (stage()) stage()->addEventListener(KeyboardEvent::KEY_DOWN, mKeyDownListener);
}

void List::focusOutHandler(Event* event) {
    ToolkitControl::focusOutHandler(event);
    if (stage()) stage()->removeEventListener(KeyboardEvent::KEY_DOWN, mKeyDownListener);
}

void List::stage_keyDownHandler(KeyboardEvent* event) {
    if (!mDataProvider) return;
    const int32_t length = mDataProvider->length();
    switch (event->keyCode()) {
        case kHome:
            // An empty collection has no first item, so the selection is left alone.
            if (length > 0) setSelectedIndex(0);
            break;
        case kEnd:
            // With no items this gives -1, which clears the selection.
            setSelectedIndex(length - 1);
            break;
        case kUp:
            // From no selection (-1), max(0, -2) selects the first item; at index 0 the value
            // stays 0 and setSelectedIndex() returns at once.
            setSelectedIndex(std::max(0, mSelectedIndex - 1));
            break;
        case kDown:
            // Stops at the last item: with 5 items and index 4, min(4, 5) is 4 and nothing
            // changes. From no selection it selects item 0.
            setSelectedIndex(std::min(length - 1, mSelectedIndex + 1));
            break;
        default:
            break;
    }
}

}  // namespace toolkit::controls
