/*
 * Shows a collection through item renderers that are reused as the list scrolls, and lets the
 * layout place them. Setters and handlers mostly store a change and raise an invalidation flag;
 * draw then works in a fixed order: typical size, renderers, styles, selection, enabled state,
 * layout. Collection events move the selected indices and the layout's cached sizes along with the
 * items, while taps on renderers go to the owner's callbacks and into the selected indices. Three
 * ignore flags keep changes the view port makes itself from being handled as new ones.
 */
#include "toolkit/controls/supportClasses/ListDataViewPort.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/display/DisplayObjectContainer.h"
#include "engine/events/Event.h"
#include "engine/events/Touch.h"
#include "engine/events/TouchEvent.h"
#include "engine/events/TouchPhase.h"
#include "platform/Convert.h"
#include "platform/Error.h"
#include "platform/PropertyTable.h"
#include "platform/Vector.h"
#include "toolkit/controls/Button.h"
#include "toolkit/controls/List.h"
#include "toolkit/core/Numbers.h"
#include "toolkit/core/PropertyProxy.h"
#include "toolkit/core/TokenList.h"
#include "toolkit/core/applyProperties.h"
#include "toolkit/data/ListCollection.h"
#include "toolkit/events/CollectionEventType.h"
#include "toolkit/events/ToolkitEventType.h"
#include "toolkit/layout/ITrimmedVirtualLayout.h"
#include "toolkit/layout/IVirtualLayout.h"
#include "toolkit/utils/minMax.h"

namespace toolkit::controls::supportClasses {

using engine::display::DisplayObject;
using engine::events::Event;
using engine::events::Touch;
using engine::events::TouchEvent;
using engine::events::TouchPhase;
using platform::Function;
using platform::Value;
using toolkit::core::PropertyProxy;
using toolkit::data::ListCollection;
using toolkit::events::CollectionEventType;
using toolkit::events::ToolkitEventType;

namespace {

// Scratch objects shared by every view port; each is used within one call.
platform::geom::Point& helperPoint() {
    static platform::geom::Point point;
    return point;
}

std::vector<int32_t>& helperVector() {
    static std::vector<int32_t> indices;
    return indices;
}

TouchEvent::Touches& helperTouches() {
    static TouchEvent::Touches touches;
    return touches;
}

// The selected indices of the collection as they stand (the list keeps a vector of integers).
std::vector<int32_t> indicesOf(const ListCollection& collection) {
    std::vector<int32_t> indices;
    const int32_t count = collection.length();
    indices.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
        indices.push_back(platform::toInt32(collection.getItemAt(i)));
    return indices;
}

// Fills the same collection object with a new vector, so whoever shares the collection, and the
// listener this view port put on it, stay attached.
void replaceIndices(ListCollection& collection, std::vector<int32_t> indices) {
    collection.setData(Value(platform::make<platform::Vector<int32_t>>(std::move(indices))));
}

// Keys of the item-to-renderer map: the same object or the same plain value, NaN included (a
// NaN item that could not be found again would leave its entry behind).
bool sameItem(const Value& a, const Value& b) {
    if (a.isNumber() && b.isNumber() && std::isnan(a.asNumber()) && std::isnan(b.asNumber())) {
        return true;
    }
    return a == b;
}

// Later elements move down by one, so the order is kept. The position must be below the size.
template <class T>
void eraseAt(std::vector<T>& items, size_t position) {
    items.erase(items.begin() + static_cast<std::ptrdiff_t>(position));
}

}  // namespace

// A NaN visible size means that none was given, an infinite maximum means no limit, and the
// typical sizes stay NaN until calculateTypicalValues has run once.
ListDataViewPort::ListDataViewPort()
    : mMaxVisibleWidth(kInfinity),
      explicitVisibleWidth(kNaN),
      mMaxVisibleHeight(kInfinity),
      explicitVisibleHeight(kNaN),
      mTypicalItemWidth(kNaN),
      mTypicalItemHeight(kNaN) {
    // Weak: what they are added to (owner, collections, layout, renderers, bag) holds or
    // outlives the view port.
    using V = ListDataViewPort;
    mOwnerScrollListener = Function::weak(this, &V::owner_scrollHandler);
    mDataChangeListener = Function::weak(this, &V::dataProvider_changeHandler);
    mDataResetListener = Function::weak(this, &V::dataProvider_resetHandler);
    mDataAddListener = Function::weak(this, &V::dataProvider_addItemHandler);
    mDataRemoveListener = Function::weak(this, &V::dataProvider_removeItemHandler);
    mDataReplaceListener = Function::weak(this, &V::dataProvider_replaceItemHandler);
    mDataUpdateListener = Function::weak(this, &V::dataProvider_updateItemHandler);
    mLayoutChangeListener = Function::weak(this, &V::layout_changeHandler);
    mRendererChangeListener = Function::weak(this, &V::renderer_changeHandler);
    mRendererResizeListener = Function::weak(this, &V::renderer_resizeHandler);
    mMouseDownListener = Function::weak(this, &V::onMouseDown);
    mMouseUpListener = Function::weak(this, &V::onMouseUp);
    mMouseMoveListener = Function::weak(this, &V::onMouseMove);
    mSelectedIndicesListener = Function::weak(this, &V::selectedIndices_changeHandler);
    mChildPropertiesListener = Function::weak(this, &V::childProperties_onChange);
    // These two are added to the view port itself, not to an object with a life of its own like
    // those above.
    addEventListener(Event::REMOVED_FROM_STAGE, Function::bind(this, &V::removedFromStageHandler));
    addEventListener(TouchEvent::TOUCH, Function::bind(this, &V::touchHandler));
}

ListDataViewPort::~ListDataViewPort() {
    // Only the listeners: nothing is invalidated on the way out.
    setOwner(nullptr);
    listenToDataProvider(false);
    if (mLayout) {
        mLayout->asEventDispatcher()->removeEventListener(Event::CHANGE, mLayoutChangeListener);
        // Pairs with the claim in setLayout. The layout may live on with another holder, and must
        // not keep a claim made by an object that is gone.
        if (auto* variable = dynamic_cast<layout::IVariableVirtualLayout*>(mLayout.get())) {
            variable->releaseVariableVirtualCache(this);
        }
    }
    if (mSelectedIndices) {
        mSelectedIndices->removeEventListener(Event::CHANGE, mSelectedIndicesListener);
    }
    if (mItemRendererProperties) {
        mItemRendererProperties->removeOnChangeCallback(mChildPropertiesListener);
    }
}

// Owner, layout and collection go through their setters, so their listeners come off before
// anything is torn down. The renderer lists are emptied after the base disposal; mRendererMap
// holds plain pointers, which must not be followed once the renderers are gone.
void ListDataViewPort::dispose() {
    setOwner(nullptr);
    setLayout(nullptr);
    setDataProvider(nullptr);
    // The renderers are children: the container's disposal disposes them.
    ToolkitControl::dispose();
    mActiveRenderers.clear();
    mInactiveRenderers.clear();
    mRendererMap.clear();
    mLayoutItems.clear();
}

// Properties

void ListDataViewPort::setMinVisibleWidth(double value) {
    // NaN would also defeat the equality test below: it differs from every number, itself
    // included, so each call would invalidate again.
    if (std::isnan(value)) throw platform::ArgumentError("minVisibleWidth cannot be NaN");
    if (mMinVisibleWidth == value) return;
    mMinVisibleWidth = value;
    invalidate(INVALIDATION_FLAG_SIZE);
}

void ListDataViewPort::setMaxVisibleWidth(double value) {
    if (std::isnan(value)) throw platform::ArgumentError("maxVisibleWidth cannot be NaN");
    if (mMaxVisibleWidth == value) return;
    mMaxVisibleWidth = value;
    invalidate(INVALIDATION_FLAG_SIZE);
}

void ListDataViewPort::setVisibleWidth(double value) {
    // NaN is a valid value here, unlike for the limits. Because NaN == NaN is false, the second
    // test is needed to see that a caller set it again without a change.
    if (explicitVisibleWidth == value || (std::isnan(value) && std::isnan(explicitVisibleWidth))) {
        return;
    }
    explicitVisibleWidth = value;
    invalidate(INVALIDATION_FLAG_SIZE);
}

void ListDataViewPort::setMinVisibleHeight(double value) {
    if (std::isnan(value)) throw platform::ArgumentError("minVisibleHeight cannot be NaN");
    if (mMinVisibleHeight == value) return;
    mMinVisibleHeight = value;
    invalidate(INVALIDATION_FLAG_SIZE);
}

void ListDataViewPort::setMaxVisibleHeight(double value) {
    if (std::isnan(value)) throw platform::ArgumentError("maxVisibleHeight cannot be NaN");
    if (mMaxVisibleHeight == value) return;
    mMaxVisibleHeight = value;
    invalidate(INVALIDATION_FLAG_SIZE);
}

void ListDataViewPort::setVisibleHeight(double value) {
    if (explicitVisibleHeight == value ||
        (std::isnan(value) && std::isnan(explicitVisibleHeight))) {
        return;
    }
    explicitVisibleHeight = value;
    invalidate(INVALIDATION_FLAG_SIZE);
}

void ListDataViewPort::setHorizontalScrollPosition(double value) {
    if (mHorizontalScrollPosition == value) return;
    mHorizontalScrollPosition = value;
    invalidate(INVALIDATION_FLAG_SCROLL);
}

void ListDataViewPort::setVerticalScrollPosition(double value) {
    if (mVerticalScrollPosition == value) return;
    mVerticalScrollPosition = value;
    invalidate(INVALIDATION_FLAG_SCROLL);
}

// Uses the smaller side of the typical item for both directions: an item of 320 by 44 gives a step
// of 44 horizontally and vertically.
double ListDataViewPort::horizontalScrollStep() const {
    return utils::minOf(mTypicalItemWidth, mTypicalItemHeight);
}

double ListDataViewPort::verticalScrollStep() const {
    return utils::minOf(mTypicalItemWidth, mTypicalItemHeight);
}

List* ListDataViewPort::owner() const {
    return dynamic_cast<List*>(mOwner.get());
}

// Follows the owner's scrolling so that a touch that scrolled does not select. Nothing is
// invalidated here, which is why the destructor can call it too.
void ListDataViewPort::setOwner(List* value) {
    List* old = owner();
    if (old == value) return;
    if (old) old->removeEventListener(Event::SCROLL, mOwnerScrollListener);
    mOwner = value;
    if (value) value->addEventListener(Event::SCROLL, mOwnerScrollListener);
}

// Works on the collection held at the moment, so setDataProvider calls it with false before the
// exchange and with true after it. Adding and removing share one table: an event type added there
// is also removed.
void ListDataViewPort::listenToDataProvider(bool listen) {
    if (!mDataProvider) return;
    const std::pair<const char*, const Function*> listeners[] = {
        {Event::CHANGE, &mDataChangeListener},
        {CollectionEventType::RESET, &mDataResetListener},
        {CollectionEventType::ADD_ITEM, &mDataAddListener},
        {CollectionEventType::REMOVE_ITEM, &mDataRemoveListener},
        {CollectionEventType::REPLACE_ITEM, &mDataReplaceListener},
        {CollectionEventType::UPDATE_ITEM, &mDataUpdateListener},
    };
    for (const auto& [type, listener] : listeners) {
        if (listen) {
            mDataProvider->addEventListener(type, *listener);
        } else {
            mDataProvider->removeEventListener(type, *listener);
        }
    }
}

void ListDataViewPort::setDataProvider(ListCollection* value) {
    if (mDataProvider.get() == value) return;
    listenToDataProvider(false);
    mDataProvider = value;
    listenToDataProvider(true);
    // Cached sizes belong to items of the former collection. Only the interface is asked for, so
    // the cache is reset even while variable sizes are switched off; without a layout the cast
    // gives null. The selected indices are not touched here.
    if (auto* variable = dynamic_cast<layout::IVariableVirtualLayout*>(mLayout.get())) {
        variable->resetVariableVirtualCache();
    }
    invalidate(INVALIDATION_FLAG_DATA);
}

void ListDataViewPort::setItemRendererType(renderers::ItemRendererType value) {
    if (mItemRendererType == value) return;
    mItemRendererType = value;
    invalidate(INVALIDATION_FLAG_ITEM_RENDERER_FACTORY);
}

void ListDataViewPort::setItemRendererFactory(SharedFactory value) {
    // This compares the shared pointers, not the functions, as std::function has no such equality.
    // The same function wrapped a second time counts as a new factory and rebuilds the renderers.
    if (mItemRendererFactory == value) return;
    mItemRendererFactory = std::move(value);
    invalidate(INVALIDATION_FLAG_ITEM_RENDERER_FACTORY);
}

void ListDataViewPort::setItemRendererName(const std::string& value) {
    if (mItemRendererName == value) return;
    mItemRendererName = value;
    invalidate(INVALIDATION_FLAG_ITEM_RENDERER_FACTORY);
}

void ListDataViewPort::setTypicalItem(const Value& value) {
    if (platform::looseEquals(mTypicalItem, value)) return;
    mTypicalItem = value;
    invalidate(INVALIDATION_FLAG_SCROLL);
}

void ListDataViewPort::setItemRendererProperties(PropertyProxy* value) {
    if (mItemRendererProperties.get() == value) return;
    if (mItemRendererProperties) {
        mItemRendererProperties->removeOnChangeCallback(mChildPropertiesListener);
    }
    mItemRendererProperties = value;
    if (mItemRendererProperties) {
        mItemRendererProperties->addOnChangeCallback(mChildPropertiesListener);
    }
    // The scroll flag is enough for draw to apply the new bag to the active renderers. A later
    // change inside the bag arrives through childProperties_onChange and raises the styles flag
    // instead.
    invalidate(INVALIDATION_FLAG_SCROLL);
}

void ListDataViewPort::setLayout(core::InterfaceRef<layout::ILayout> value) {
    if (mLayout == value) return;
    if (mLayout) {
        mLayout->asEventDispatcher()->removeEventListener(Event::CHANGE, mLayoutChangeListener);
        if (auto* variable = dynamic_cast<layout::IVariableVirtualLayout*>(mLayout.get())) {
            variable->releaseVariableVirtualCache(this);
        }
    }
    mLayout = std::move(value);
    if (mLayout) {
        // The cache is claimed and emptied before listening starts, so nothing dispatched by these
        // two calls reaches layout_changeHandler.
        if (auto* variable = dynamic_cast<layout::IVariableVirtualLayout*>(mLayout.get())) {
            variable->claimVariableVirtualCache(this);
            variable->resetVariableVirtualCache();
        }
        mLayout->asEventDispatcher()->addEventListener(Event::CHANGE, mLayoutChangeListener);
    }
    invalidate(INVALIDATION_FLAG_SCROLL);
}

void ListDataViewPort::setIsSelectable(bool value) {
    if (mIsSelectable == value) return;
    mIsSelectable = value;
    // Switching selection off lets go of the index collection. Switching it on again does not
    // bring it back; a collection has to be set anew.
    if (!value) setSelectedIndices(nullptr);
}

void ListDataViewPort::setSelectedIndices(ListCollection* value) {
    if (mSelectedIndices.get() == value) return;
    if (mSelectedIndices)
        mSelectedIndices->removeEventListener(Event::CHANGE, mSelectedIndicesListener);
    mSelectedIndices = value;
    if (mSelectedIndices)
        mSelectedIndices->addEventListener(Event::CHANGE, mSelectedIndicesListener);
    invalidate(INVALIDATION_FLAG_SELECTED);
}

platform::geom::Point ListDataViewPort::getScrollPositionForIndex(int32_t index,
                                                                  platform::geom::Point* result) {
    // Without a layout the answer is the origin, in both the result and the return value.
    // Otherwise it rests on the items and visible sizes left by the last draw, so it is only as
    // fresh as the last validation.
    if (!mLayout) {
        if (result) *result = platform::geom::Point();
        return {};
    }
    return mLayout->getScrollPositionForIndex(index, mLayoutItems, 0, 0, actualVisibleWidth,
                                              actualVisibleHeight, result);
}

// Equal items may stand in the collection several times, each with its own map entry, so the index
// tells them apart. With the items "A", "B", "A", asking for "A" at 2 gives the renderer whose
// index is 2. A negative index takes the first match, and so does an index that no matching
// renderer has.
renderers::IListItemRenderer* ListDataViewPort::rendererForItem(const Value& item,
                                                                int32_t index) const {
    IListItemRenderer* first = nullptr;
    for (const auto& [key, renderer] : mRendererMap) {
        if (!sameItem(key, item)) continue;
        if (index < 0 || renderer->index() == index) return renderer;
        if (!first) first = renderer;
    }
    return first;
}

// Considers only renderers still in mInactiveRenderers, so two equal items cannot both claim the
// same one. A renderer with the same index is preferred; failing that, any spare one with the same
// item will do, which lets a row keep its renderer when an insertion or removal has shifted its
// index.
renderers::IListItemRenderer* ListDataViewPort::unclaimedRendererFor(const Value& item,
                                                                     int32_t index) const {
    IListItemRenderer* found = nullptr;
    for (const auto& entry : mRendererMap) {
        if (!sameItem(entry.first, item)) continue;
        IListItemRenderer* renderer = entry.second;
        const bool unclaimed =
            std::any_of(mInactiveRenderers.begin(), mInactiveRenderers.end(),
                        [&](const RendererRef& inactive) { return inactive.get() == renderer; });
        if (!unclaimed) continue;
        if (renderer->index() == index) return renderer;
        if (!found) found = renderer;
    }
    return found;
}

// Stops at the first hit because a renderer has one entry at most: createRenderer adds it, and
// recoverInactiveRenderers removes it before the renderer can be given another item.
void ListDataViewPort::forgetRenderer(const IListItemRenderer* renderer) {
    for (size_t i = 0; i < mRendererMap.size(); ++i) {
        if (mRendererMap[i].second == renderer) {
            eraseAt(mRendererMap, i);
            return;
        }
    }
}

// A layout that could vary its item sizes but has that switched off counts as none, so the callers
// skip the per-item cache.
layout::IVariableVirtualLayout* ListDataViewPort::variableLayout() const {
    auto* variable = dynamic_cast<layout::IVariableVirtualLayout*>(mLayout.get());
    return variable && variable->hasVariableItemDimensions() ? variable : nullptr;
}

void ListDataViewPort::invalidateParent() {
    if (auto* control = dynamic_cast<core::ToolkitControl*>(parent())) {
        control->invalidate(INVALIDATION_FLAG_DATA);
    }
}

// Validation

void ListDataViewPort::draw() {
    const bool dataInvalid = isInvalid(INVALIDATION_FLAG_DATA);
    const bool scrollInvalid = isInvalid(INVALIDATION_FLAG_SCROLL);
    const bool sizeInvalid = isInvalid(INVALIDATION_FLAG_SIZE);
    const bool selectionInvalid = isInvalid(INVALIDATION_FLAG_SELECTED);
    const bool rendererInvalid = isInvalid(INVALIDATION_FLAG_ITEM_RENDERER_FACTORY);
    const bool stylesInvalid = isInvalid(INVALIDATION_FLAG_STYLES);
    const bool stateInvalid = isInvalid(INVALIDATION_FLAG_STATE);

    // The order matters. findUnrenderedData hands the typical size to the layout, so it must be
    // known first; styles, selection and enabled state then go to the renderers refreshRenderers
    // has just chosen; the layout runs last because all of these can change a renderer's size.
    if (stylesInvalid || dataInvalid || rendererInvalid) calculateTypicalValues();
    if (scrollInvalid || sizeInvalid || dataInvalid || rendererInvalid) {
        refreshRenderers(rendererInvalid);
    }
    if (scrollInvalid || sizeInvalid || dataInvalid || stylesInvalid || rendererInvalid) {
        refreshItemRendererStyles();
    }
    // Scrolling and resizing count as well, since they can hand a renderer to another item, and it
    // would otherwise still show the selection of the item it had before.
    if (scrollInvalid || selectionInvalid || sizeInvalid || dataInvalid || rendererInvalid) {
        refreshSelection();
    }
    if (stateInvalid || dataInvalid || scrollInvalid || rendererInvalid) refreshEnabled();
    // The list hands over a layout before the first validation; without one nothing is placed.
    if (mLayout &&
        (scrollInvalid || dataInvalid || rendererInvalid || sizeInvalid || stylesInvalid)) {
        // The layout sizes renderers itself, and those resizes must not reset the size cache and
        // invalidate again. The guard clears the flag even when the layout throws; the plain
        // assignment after the call clears it before the renderers are validated, when a resize
        // does count.
        mIgnoreRendererResizing = true;
        struct Reset {
            bool& flag;
            ~Reset() { flag = false; }
        } reset{mIgnoreRendererResizing};
        mLayout->layout(mLayoutItems, &mBounds, &mLayoutResult);
        mIgnoreRendererResizing = false;
        // The view port takes the size of its whole content and keeps the visible part separately.
        // In a vertical layout without gaps, 100 rows of 44 make it 4400 high while the visible
        // height may be 480.
        setSizeInternal(mLayoutResult.contentWidth, mLayoutResult.contentHeight, false);
        actualVisibleWidth = mLayoutResult.viewPortWidth;
        actualVisibleHeight = mLayoutResult.viewPortHeight;
        // The rows the layout sized without measuring them draw their records now: the content
        // is whole once it is validated, whether by the frame's queue or by its list directly.
        for (size_t i = 0; i < mActiveRenderers.size(); ++i) mActiveRenderers[i]->validate();
    }
}

// Measures one sample item, whose size lets a virtual layout reckon with rows that have no
// renderer. A falsy typical item is replaced by the first item of the collection; when there is
// none either, both sizes become 0.
void ListDataViewPort::calculateTypicalValues() {
    Value typicalItem = mTypicalItem;
    if (!platform::toBoolean(typicalItem)) {
        if (mDataProvider && mDataProvider->length() > 0) {
            typicalItem = mDataProvider->getItemAt(0);
        } else {
            mTypicalItemWidth = 0;
            mTypicalItemHeight = 0;
            return;
        }
    }
    RendererRef temporary;
    IListItemRenderer* renderer = rendererForItem(typicalItem);
    if (renderer) {
        // The layout may have given this renderer a size. NaN withdraws it, so that validation
        // measures the item itself and not the earlier placement.
        renderer->asDisplayObject()->setWidth(kNaN);
        renderer->asDisplayObject()->setHeight(kNaN);
    } else {
        // A temporary renderer enters neither the map nor the active list and is not listened to,
        // so no later pass would clean it up; it has to be destroyed below, once its size is read.
        temporary = createRenderer(typicalItem, 0, true);
        renderer = temporary.get();
    }
    // The properties can affect the size, so they are applied before the renderer is validated and
    // measured.
    refreshOneItemRendererStyles(renderer);
    renderer->validate();
    mTypicalItemWidth = renderer->asDisplayObject()->width();
    mTypicalItemHeight = renderer->asDisplayObject()->height();
    if (temporary) destroyRenderer(temporary.get());
}

void ListDataViewPort::refreshItemRendererStyles() {
    for (const RendererRef& renderer : mActiveRenderers)
        refreshOneItemRendererStyles(renderer.get());
}

void ListDataViewPort::refreshOneItemRendererStyles(IListItemRenderer* renderer) {
    if (!mItemRendererProperties) return;
    core::applyProperties(*mItemRendererProperties, *RendererRef::fromInterface(renderer).object());
}

void ListDataViewPort::refreshSelection() {
    // Setting the selection makes a renderer send "change", which renderer_changeHandler would
    // otherwise take for a tap and write back into the indices. The guard lowers the flag on every
    // way out.
    mIgnoreSelectionChanges = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{mIgnoreSelectionChanges};
    for (const RendererRef& renderer : mActiveRenderers) {
        // The collection holds indices, not items, so the renderer's index is looked up as a
        // value. With 4 and 7 selected, a renderer at 7 is found at position 1 and selected; one
        // at 5 gives -1 and is not.
        renderer->setIsSelected(mSelectedIndices &&
                                mSelectedIndices->getItemIndex(renderer->index()) >= 0);
    }
}

void ListDataViewPort::refreshEnabled() {
    for (const RendererRef& renderer : mActiveRenderers) renderer->setIsEnabled(isEnabled());
}

void ListDataViewPort::refreshRenderers(bool itemRendererTypeIsInvalid) {
    // Every renderer of the last pass starts out as spare; the list swapped in is empty, since
    // each pass ends by freeing what is left. Renderers whose items still show are then claimed
    // back, new items take the spares, and the remainder is destroyed. When a virtual layout moves
    // from rows 0-9 to 1-10, nine are claimed and the one of row 0 gets item 10.
    std::swap(mActiveRenderers, mInactiveRenderers);
    mActiveRenderers.clear();
    // After a change of factory, type or name the existing renderers must not be matched or
    // reused, so they are all destroyed before the search starts.
    if (itemRendererTypeIsInvalid) {
        recoverInactiveRenderers();
        freeInactiveRenderers();
    }
    mLayoutItems.clear();
    mBounds.x = 0;
    mBounds.y = 0;
    mBounds.scrollX = mHorizontalScrollPosition;
    mBounds.scrollY = mVerticalScrollPosition;
    mBounds.explicitWidth = explicitVisibleWidth;
    mBounds.explicitHeight = explicitVisibleHeight;
    mBounds.minWidth = mMinVisibleWidth;
    mBounds.minHeight = mMinVisibleHeight;
    mBounds.maxWidth = mMaxVisibleWidth;
    mBounds.maxHeight = mMaxVisibleHeight;
    findUnrenderedData();
    // This must stand between matching and creating: the old map entries have to be gone before a
    // spare renderer gets a new item, or its former item would still lead to it.
    recoverInactiveRenderers();
    renderUnrenderedData();
    freeInactiveRenderers();
}

// Claims a renderer for each index to show whose item already has one, and queues the others.
// Nothing is created until the whole range is matched, because a renderer that looks spare halfway
// through may belong to a later item. mLayoutItems keeps null in the slots of items without a
// renderer.
void ListDataViewPort::findUnrenderedData() {
    const int32_t itemCount = mDataProvider ? mDataProvider->length() : 0;
    auto* virtualLayout = dynamic_cast<layout::IVirtualLayout*>(mLayout.get());
    const bool isVirtual = virtualLayout && virtualLayout->useVirtualLayout();
    std::vector<int32_t>& visible = helperVector();
    int32_t count = itemCount;
    if (isVirtual) {
        // The layout may announce these values as a change of its own, which would invalidate the
        // view port again in the middle of its validation.
        mIgnoreLayoutChanges = true;
        virtualLayout->setTypicalItemWidth(mTypicalItemWidth);
        virtualLayout->setTypicalItemHeight(mTypicalItemHeight);
        mIgnoreLayoutChanges = false;
        platform::geom::Point& size = helperPoint();
        // The visible size may have been left as NaN, so the layout first settles the size of the
        // view port and is then asked which indices fall inside it.
        virtualLayout->measureViewPort(itemCount, &mBounds, &size);
        virtualLayout->getVisibleIndicesAtScrollPosition(
            mHorizontalScrollPosition, mVerticalScrollPosition, size.x, size.y, itemCount, visible);
        count = static_cast<int32_t>(visible.size());
    }
    auto* trimmed = dynamic_cast<layout::ITrimmedVirtualLayout*>(mLayout.get());
    // The item list can be cut down to the rows around the visible ones, with only a count kept
    // for those before and after. With 100 items and 10 to 19 visible, before is 9 and after is
    // 80; that leaves 11 slots and an offset of -9, so item 10 lands in slot 1. The test for count
    // protects the two iterators, which cannot be read for an empty range.
    if (trimmed && isVirtual && !variableLayout() && count > 0) {
        const auto [minIt, maxIt] = std::minmax_element(visible.begin(), visible.end());
        const int32_t before = std::max(0, *minIt - 1);
        const int32_t after = itemCount - 1 - *maxIt;
        mIgnoreLayoutChanges = true;
        trimmed->setBeforeVirtualizedItemCount(before);
        trimmed->setAfterVirtualizedItemCount(after);
        mIgnoreLayoutChanges = false;
        mLayoutItems.assign(static_cast<size_t>(std::max(0, itemCount - before - after)), nullptr);
        mLayoutIndexOffset = -before;
    } else {
        // One slot for each item of the collection, so an item's index is also its position.
        mLayoutIndexOffset = 0;
        mLayoutItems.assign(static_cast<size_t>(itemCount), nullptr);
    }
    for (int32_t i = 0; i < count; ++i) {
        const int32_t index = isVirtual ? visible[static_cast<size_t>(i)] : i;
        // Indices outside the collection are passed over, so a layout may answer a range that
        // reaches past either end.
        if (index < 0 || index >= itemCount) continue;
        const Value item = mDataProvider->getItemAt(index);
        IListItemRenderer* renderer = unclaimedRendererFor(item, index);
        if (!renderer) {
            mUnrenderedData.emplace_back(item, index);
            continue;
        }
        // The match was made by item, so the renderer may still carry the index from before an
        // insertion or removal.
        renderer->setIndex(index);
        // This reference keeps the renderer alive while it moves from the inactive list to the
        // active one.
        RendererRef held = RendererRef::fromInterface(renderer);
        auto inactive = std::find(mInactiveRenderers.begin(), mInactiveRenderers.end(), held);
        if (inactive != mInactiveRenderers.end()) mInactiveRenderers.erase(inactive);
        mActiveRenderers.push_back(std::move(held));
        const int32_t position = index + mLayoutIndexOffset;
        if (position >= 0 && position < static_cast<int32_t>(mLayoutItems.size())) {
            mLayoutItems[static_cast<size_t>(position)] = renderer->asDisplayObject();
        }
    }
}

void ListDataViewPort::renderUnrenderedData() {
    for (const auto& [item, index] : mUnrenderedData) {
        RendererRef renderer = createRenderer(item, index, false);
        const int32_t position = index + mLayoutIndexOffset;
        if (position >= 0 && position < static_cast<int32_t>(mLayoutItems.size())) {
            mLayoutItems[static_cast<size_t>(position)] = renderer->asDisplayObject();
        }
    }
    mUnrenderedData.clear();
}

// Withdraws the spare renderers from the map and tells the owner, but leaves them in
// mInactiveRenderers for reuse. A reused renderer is therefore announced as removed here and as
// added again in createRenderer.
void ListDataViewPort::recoverInactiveRenderers() {
    List* list = owner();
    for (const RendererRef& renderer : mInactiveRenderers) {
        if (list) {
            list->dispatchEventWith(ToolkitEventType::RENDERER_REMOVE, false,
                                    Value(renderer.object()));
        }
        forgetRenderer(renderer.get());
    }
}

void ListDataViewPort::freeInactiveRenderers() {
    while (!mInactiveRenderers.empty()) {
        // The copy is taken before the entry is erased, so the renderer cannot vanish while it is
        // being destroyed.
        RendererRef renderer = mInactiveRenderers.front();
        eraseAt(mInactiveRenderers, 0);
        destroyRenderer(renderer.get());
    }
}

ListDataViewPort::RendererRef ListDataViewPort::createRenderer(const Value& item, int32_t index,
                                                               bool isTemporary) {
    RendererRef renderer;
    // A temporary renderer never comes from the spares, since it is destroyed after measuring and
    // an item about to be shown would lose it.
    if (isTemporary || mInactiveRenderers.empty()) {
        // The factory takes precedence over the type. The inner test is for a pointer to an empty
        // function, which would throw when called.
        if (mItemRendererFactory && *mItemRendererFactory) {
            renderer = (*mItemRendererFactory)();
        } else if (mItemRendererType) {
            renderer = mItemRendererType();
        }
        if (!renderer) throw platform::TypeError("The list made no item renderer");
        if (!mItemRendererName.empty()) renderer->nameList()->add(mItemRendererName);
        addChild(renderer->asDisplayObject());
    } else {
        renderer = mInactiveRenderers.front();
        eraseAt(mInactiveRenderers, 0);
    }
    // Runs for reused renderers as well: setting the data replaces what the former item left, and
    // the owner is usually the same already.
    renderer->setData(item);
    renderer->setIndex(index);
    renderer->setOwner(owner());
    if (isTemporary) return renderer;
    mRendererMap.emplace_back(item, renderer.get());
    mActiveRenderers.push_back(renderer);
    listenToRenderer(renderer.get(), true);
    if (List* list = owner()) {
        list->dispatchEventWith(ToolkitEventType::RENDERER_ADD, false, Value(renderer.object()));
    }
    return renderer;
}

void ListDataViewPort::listenToRenderer(IListItemRenderer* renderer, bool listen) {
    engine::events::EventDispatcher* dispatcher = renderer->asEventDispatcher();
    if (listen) {
        dispatcher->addEventListener(Event::CHANGE, mRendererChangeListener);
        dispatcher->addEventListener(Event::RESIZE, mRendererResizeListener);
        dispatcher->addEventListener(Button::MOUSEDOWN, mMouseDownListener);
        dispatcher->addEventListener(Button::MOUSEUP, mMouseUpListener);
        dispatcher->addEventListener(Button::MOUSEMOVE, mMouseMoveListener);
    } else {
        dispatcher->removeEventListener(Event::CHANGE, mRendererChangeListener);
        dispatcher->removeEventListener(Event::RESIZE, mRendererResizeListener);
    }
}

void ListDataViewPort::destroyRenderer(IListItemRenderer* renderer) {
    RendererRef held = RendererRef::fromInterface(renderer);
    // Listening ends first, so a resize caused by emptying the renderer does not reach
    // renderer_resizeHandler.
    listenToRenderer(renderer, false);
    renderer->setOwner(nullptr);
    renderer->setData(nullptr);
    // Removal also disposes the renderer, and only a child of this view port is treated so. The
    // reference taken above lasts until the method returns, even if the container held the last
    // other one.
    if (renderer->asDisplayObject()->parent() == this)
        removeChild(renderer->asDisplayObject(), true);
}

// Events

void ListDataViewPort::childProperties_onChange(PropertyProxy*, std::string) {
    invalidate(INVALIDATION_FLAG_STYLES);
}

void ListDataViewPort::owner_scrollHandler(Event*) {
    // Stays set until touchHandler sees a new touch begin, so a renderer that changes at the end
    // of a scrolling touch selects nothing.
    mIsScrolling = true;
}

void ListDataViewPort::dataProvider_changeHandler(Event*) {
    invalidate(INVALIDATION_FLAG_DATA);
    invalidateParent();
}

void ListDataViewPort::dataProvider_addItemHandler(Event* event) {
    const int32_t index = platform::toInt32(event->data());
    if (mSelectedIndices) {
        // Selected items at or behind the new one have moved up by one. After an insertion at 2,
        // the selection 1, 2, 5 becomes 1, 3, 6. The collection is rewritten only if an index
        // moved.
        std::vector<int32_t> indices = indicesOf(*mSelectedIndices);
        bool changed = false;
        for (int32_t& selected : indices) {
            if (selected >= index) {
                ++selected;
                changed = true;
            }
        }
        if (changed) replaceIndices(*mSelectedIndices, std::move(indices));
    }
    if (auto* variable = variableLayout()) variable->addToVariableVirtualCacheAtIndex(index);
}

void ListDataViewPort::dataProvider_removeItemHandler(Event* event) {
    const int32_t index = platform::toInt32(event->data());
    if (mSelectedIndices) {
        // The removed item leaves the selection and those behind it move down. After a removal at
        // 2, the selection 1, 2, 5 becomes 1, 4.
        std::vector<int32_t> indices = indicesOf(*mSelectedIndices);
        std::vector<int32_t> kept;
        kept.reserve(indices.size());
        bool changed = false;
        for (int32_t selected : indices) {
            if (selected == index) {
                changed = true;
            } else if (selected > index) {
                kept.push_back(selected - 1);
                changed = true;
            } else {
                kept.push_back(selected);
            }
        }
        if (changed) replaceIndices(*mSelectedIndices, std::move(kept));
    }
    if (auto* variable = variableLayout()) variable->removeFromVariableVirtualCacheAtIndex(index);
}

void ListDataViewPort::dataProvider_replaceItemHandler(Event* event) {
    const int32_t index = platform::toInt32(event->data());
    if (mSelectedIndices) {
        // Another item now stands at this index, so the selection does not pass on to it. No other
        // index moves.
        const int32_t position = mSelectedIndices->getItemIndex(index);
        if (position >= 0) mSelectedIndices->removeItemAt(position);
    }
    if (auto* variable = variableLayout()) variable->resetVariableVirtualCacheAtIndex(index);
}

void ListDataViewPort::dataProvider_resetHandler(Event*) {
    if (mSelectedIndices) mSelectedIndices->removeAll();
    if (auto* variable = variableLayout()) variable->resetVariableVirtualCache();
}

void ListDataViewPort::dataProvider_updateItemHandler(Event* event) {
    if (!mDataProvider) return;
    const int32_t index = platform::toInt32(event->data());
    const Value item = mDataProvider->getItemAt(index);
    IListItemRenderer* renderer = rendererForItem(item, index);
    if (!renderer) return;
    // setData ignores an object it already holds, and an item edited in place is still the same
    // object. Passing null in between makes the renderer read the item again.
    renderer->setData(nullptr);
    renderer->setData(item);
}

void ListDataViewPort::layout_changeHandler(Event*) {
    if (mIgnoreLayoutChanges) return;
    invalidate(INVALIDATION_FLAG_SCROLL);
    invalidateParent();
}

renderers::IListItemRenderer* ListDataViewPort::rendererOf(Event* event) {
    return dynamic_cast<IListItemRenderer*>(event->currentTarget());
}

// Matters only while the layout keeps a size for each item. The renderer is handed over with its
// index so that the layout can take the new size from it, and both this view port and its parent
// are then laid out again.
void ListDataViewPort::renderer_resizeHandler(Event* event) {
    if (mIgnoreRendererResizing) return;
    auto* variable = variableLayout();
    if (!variable) return;
    IListItemRenderer* renderer = rendererOf(event);
    if (!renderer) return;
    variable->resetVariableVirtualCacheAtIndex(renderer->index(), renderer->asDisplayObject());
    invalidate(INVALIDATION_FLAG_SCROLL);
    invalidateParent();
}

void ListDataViewPort::renderer_changeHandler(Event* event) {
    if (mIgnoreSelectionChanges) return;
    IListItemRenderer* renderer = rendererOf(event);
    if (!renderer) return;
    if (!mIsSelectable || mIsScrolling) {
        // The renderer has already marked itself as selected by the time this runs, so the mark is
        // taken off. If that sends another "change", the second call finds nothing left to alter.
        renderer->setIsSelected(false);
        return;
    }
    // State and index are read before clickOneItem, because the owner's callback can run code that
    // alters the data or the selection. For the same reason the index collection is tested only
    // afterwards.
    const bool isSelected = renderer->isSelected();
    const int32_t index = renderer->index();
    clickOneItem(index);
    if (!mSelectedIndices) return;
    if (mAllowMultipleSelection) {
        // Looking up the position first keeps an index from being added twice or removed when it
        // is not there.
        const int32_t position = mSelectedIndices->getItemIndex(index);
        if (isSelected && position < 0) {
            mSelectedIndices->addItem(index);
        } else if (!isSelected && position >= 0) {
            mSelectedIndices->removeItemAt(position);
        }
    } else {
        // The tapped index becomes the whole selection whatever state the renderer reports, so
        // tapping the selected row again does not clear it.
        replaceIndices(*mSelectedIndices, {index});
    }
}

void ListDataViewPort::selectedIndices_changeHandler(Event*) {
    invalidate(INVALIDATION_FLAG_SELECTED);
}

void ListDataViewPort::removedFromStageHandler(Event*) {
    // Off the stage the end of the touch may never arrive, and an id left behind would keep
    // touchHandler from noticing the next touch.
    mTouchPointID = -1;
}

void ListDataViewPort::touchHandler(TouchEvent* event) {
    if (!isEnabled()) {
        mTouchPointID = -1;
        return;
    }
    TouchEvent::Touches& touches = helperTouches();
    event->getTouches(this, {}, touches);
    if (touches.empty()) return;
    // Follows one finger at a time; -1 means none, while 0 is a valid id. A beginning touch clears
    // the scrolling mark, and other fingers are ignored until the followed one ends.
    if (mTouchPointID < 0) {
        for (const platform::Ref<Touch>& touch : touches) {
            if (touch->phase() == TouchPhase::BEGAN) {
                mTouchPointID = touch->id();
                mIsScrolling = false;
                break;
            }
        }
    } else {
        for (const platform::Ref<Touch>& touch : touches) {
            if (touch->id() != mTouchPointID) continue;
            if (touch->phase() == TouchPhase::ENDED) mTouchPointID = -1;
            break;
        }
    }
    // The shared vector holds references to the touches; emptying it lets go of them now and not
    // at the next event.
    touches.clear();
}

void ListDataViewPort::callOwner(Function List::*callback, int32_t index) {
    List* list = owner();
    if (!list) return;
    // Works on a copy, so the callback may replace the list's function while it is running. An
    // owner or callback that is not set is passed over.
    const Function function = list->*callback;
    if (function) function(index);
}

void ListDataViewPort::clickOneItem(int32_t index) {
    callOwner(&List::onClickItemFunction, index);
}

void ListDataViewPort::onMouseDown(Event* event) {
    if (IListItemRenderer* renderer = rendererOf(event)) {
        callOwner(&List::onMouseDown, renderer->index());
    }
}

void ListDataViewPort::onMouseUp(Event* event) {
    if (IListItemRenderer* renderer = rendererOf(event)) {
        callOwner(&List::onMouseUp, renderer->index());
    }
}

void ListDataViewPort::onMouseMove(Event* event) {
    if (IListItemRenderer* renderer = rendererOf(event)) {
        callOwner(&List::onMouseMove, renderer->index());
    }
}

}  // namespace toolkit::controls::supportClasses
