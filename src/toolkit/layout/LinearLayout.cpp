/*
 * Stacks display items along one axis, as a column or a row, and tells a scrolling list how big
 * its view port is, which indices to hold renderers for and where to scroll for an index. The
 * arithmetic is written once for a main and a cross axis, and small accessors translate it to x/y
 * and width/height. In variable-size mode, layout and getScrollPositionForIndex fill a shared
 * cache of main-axis sizes, which measuring and index lookup then read, falling back on the
 * typical size. Typical sizes must therefore be set before virtual measuring, and cache entries
 * must follow insertions and removals in the data.
 */
#include "toolkit/layout/LinearLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/display/DisplayObject.h"
#include "engine/events/Event.h"
#include "platform/Convert.h"
#include "toolkit/core/IToolkitControl.h"
#include "toolkit/core/Numbers.h"
#include "toolkit/layout/ILayoutDisplayObject.h"
#include "toolkit/utils/minMax.h"

namespace toolkit::layout {

using toolkit::utils::maxOf;
using toolkit::utils::minOf;

using engine::display::DisplayObject;
using platform::geom::Point;

namespace {

// A measured size within limits, or the explicit one as it is.
double sizeWithin(double explicitSize, double minSize, double maxSize, double measured) {
    // An explicit size bypasses the limits. Otherwise the maximum is applied last, so it wins over
    // a larger minimum: min 100 and max 50 give 50.
    return std::isnan(explicitSize) ? minOf(maxSize, maxOf(minSize, measured)) : explicitSize;
}

}  // namespace

// The axis is chosen here and not changed afterwards. The alignment word has to suit it: the
// middle is "middle" for a column but "center" for a row.
LinearLayout::LinearLayout(bool vertical, std::string scrollPositionAlign)
    : mVertical(vertical), mScrollPositionAlign(std::move(scrollPositionAlign)) {}

LinearLayout::~LinearLayout() = default;

// Stores before dispatching, so a listener that reads the setting back gets the new value. An
// equal value is dropped silently, which keeps repeated assignments from triggering further change
// events. NaN is not equal to itself, so assigning NaN to a double setting dispatches even if it
// already held NaN.
template <class T>
void LinearLayout::change(T& field, T value) {
    if (field == value) return;
    field = std::move(value);
    dispatchEventWith(engine::events::Event::CHANGE);
}

void LinearLayout::setGap(double value) {
    change(mGap, value);
}

// Goes through the four virtual setters, so overrides of them take part. A listener reacting to
// the first event still sees the old values of the sides not yet written.
void LinearLayout::setPadding(double value) {
    setPaddingTop(value);
    setPaddingRight(value);
    setPaddingBottom(value);
    setPaddingLeft(value);
}

void LinearLayout::setPaddingTop(double value) {
    change(mPaddingTop, value);
}

void LinearLayout::setPaddingRight(double value) {
    change(mPaddingRight, value);
}

void LinearLayout::setPaddingBottom(double value) {
    change(mPaddingBottom, value);
}

void LinearLayout::setPaddingLeft(double value) {
    change(mPaddingLeft, value);
}

void LinearLayout::setVerticalAlign(std::string value) {
    change(mVerticalAlign, std::move(value));
}

void LinearLayout::setHorizontalAlign(std::string value) {
    change(mHorizontalAlign, std::move(value));
}

void LinearLayout::setUseVirtualLayout(bool value) {
    change(mUseVirtualLayout, value);
}

void LinearLayout::setHasVariableItemDimensions(bool value) {
    change(mHasVariableItemDimensions, value);
}

void LinearLayout::setBeforeVirtualizedItemCount(int32_t value) {
    change(mBeforeVirtualizedItemCount, value);
}

void LinearLayout::setAfterVirtualizedItemCount(int32_t value) {
    change(mAfterVirtualizedItemCount, value);
}

// The values are listed in the member order of AxisBounds (start, scroll, explicit, min, max). All
// are doubles, so a swapped pair would compile without complaint.
LinearLayout::AxisBounds LinearLayout::mainBounds(const ViewPortBounds& b) const {
    if (mVertical) return {b.y, b.scrollY, b.explicitHeight, b.minHeight, b.maxHeight};
    return {b.x, b.scrollX, b.explicitWidth, b.minWidth, b.maxWidth};
}

LinearLayout::AxisBounds LinearLayout::crossBounds(const ViewPortBounds& b) const {
    if (mVertical) return {b.x, b.scrollX, b.explicitWidth, b.minWidth, b.maxWidth};
    return {b.y, b.scrollY, b.explicitHeight, b.minHeight, b.maxHeight};
}

// This and the accessors below are where the main and cross axes become real coordinates: main is
// y and height for a column, x and width for a row, and cross is the other pair. Both passes over
// the items go through them, so a change there serves both orientations.
double LinearLayout::mainPosition(const DisplayObject& item) const {
    return mVertical ? item.y() : item.x();
}

void LinearLayout::setMainPosition(DisplayObject& item, double value) const {
    if (mVertical) {
        item.setY(value);
    } else {
        item.setX(value);
    }
}

double LinearLayout::mainSize(const DisplayObject& item) const {
    return mVertical ? item.height() : item.width();
}

void LinearLayout::setMainSize(DisplayObject& item, double value) const {
    if (mVertical) {
        item.setHeight(value);
    } else {
        item.setWidth(value);
    }
}

double LinearLayout::crossSize(const DisplayObject& item) const {
    return mVertical ? item.width() : item.height();
}

void LinearLayout::setCrossPosition(DisplayObject& item, double value) const {
    if (mVertical) {
        item.setX(value);
    } else {
        item.setY(value);
    }
}

void LinearLayout::setCrossSize(DisplayObject& item, double value) const {
    if (mVertical) {
        item.setWidth(value);
    } else {
        item.setHeight(value);
    }
}

// An index counts as measured when it lies inside the cache and its entry is not NaN. Negative
// indices and those past the end are simply unknown, so callers need no range check of their own.
bool LinearLayout::isKnown(int32_t index) const {
    return index >= 0 && static_cast<size_t>(index) < mSizeCache.size() &&
           !std::isnan(mSizeCache[static_cast<size_t>(index)]);
}

double LinearLayout::cachedOrTypical(int32_t index) const {
    return isKnown(index) ? mSizeCache[static_cast<size_t>(index)] : typicalMain();
}

// Grows the cache on demand and marks skipped entries as unmeasured. Storing index 5 in a cache of
// two entries makes it six long, with 2 to 4 left NaN.
void LinearLayout::storeSize(int32_t index, double size) {
    if (index < 0) return;
    if (static_cast<size_t>(index) >= mSizeCache.size()) {
        mSizeCache.resize(static_cast<size_t>(index) + 1, kNaN);
    }
    mSizeCache[static_cast<size_t>(index)] = size;
}

// Items that don't implement the interface take part in the layout. A null item gives false too,
// because the cast of null yields null, so callers test for null separately.
bool LinearLayout::isExcluded(DisplayObject* item) {
    const auto* participant = dynamic_cast<ILayoutDisplayObject*>(item);
    return participant && !participant->includeInLayout();
}

void LinearLayout::validateItems(Items items) {
    const size_t count = items.size();
    for (size_t i = 0; i < count; ++i) {
        DisplayObject* item = items[i];
        if (!item || isExcluded(item)) continue;
        if (auto* control = dynamic_cast<core::IToolkitControl*>(item)) control->validate();
    }
}

LayoutBoundsResult LinearLayout::layout(Items items, const ViewPortBounds* viewPortBounds,
                                        LayoutBoundsResult* result) {
    // Without bounds the defaults apply: origin zero, both dimensions measured from the content,
    // and no upper limit.
    const ViewPortBounds bounds = viewPortBounds ? *viewPortBounds : ViewPortBounds();
    const AxisBounds main = mainBounds(bounds);
    const AxisBounds cross = crossBounds(bounds);
    const bool isVirtual = mUseVirtualLayout;
    const bool fixedVirtual = isFixedVirtual();
    const bool justify = crossAlign() == JUSTIFY;
    // Only there does this pass set every item's size itself.
    if (!(fixedVirtual && justify && !std::isnan(cross.explicitSize))) validateItems(items);
    // The list is a member so that its storage is reused between passes. It holds raw pointers, so
    // it is emptied here and again once the pass has finished with them.
    mDiscoveredItemsCache.clear();

    const double typical = typicalMain();
    // A virtual pass may see just a few of the renderers, so the typical cross size serves as a
    // floor. Without it the measured width of a column could shrink whenever the wide items scroll
    // out.
    double maxCrossSize = isVirtual ? typicalCross() : 0;
    double position = main.start + paddingBefore();
    int32_t indexOffset = 0;
    // In fixed-size mode `items` begins after the trimmed leading items, so their space is added
    // up front. With 10 trimmed, a typical size of 20 and a gap of 5, the first entry starts 250
    // further on. Variable-size mode has an entry per data item, so its offset stays 0 and the
    // loop index is the cache index.
    if (fixedVirtual) {
        indexOffset = mBeforeVirtualizedItemCount;
        position += mBeforeVirtualizedItemCount * (typical + mGap);
    }
    const size_t count = items.size();
    for (size_t i = 0; i < count; ++i) {
        const int32_t cacheIndex = static_cast<int32_t>(i) + indexOffset;
        DisplayObject* item = items[i];
        if (!item) {
            // A hole stands for an item without a renderer and must keep its space, or later items
            // would slide up. In non-virtual mode a null takes no space, not even a gap.
            if (isVirtual) {
                position +=
                    (mHasVariableItemDimensions ? cachedOrTypical(cacheIndex) : typical) + mGap;
            }
            continue;
        }
        if (isExcluded(item)) continue;
        setMainPosition(*item, position);
        if (isVirtual) {
            if (mHasVariableItemDimensions) {
                // Only the first measurement is recorded here; a later size change reaches the
                // cache through resetVariableVirtualCacheAtIndex. The event is needed because
                // anything computed earlier from the typical size may now be out of date. It fires
                // in the middle of the pass, so listeners run while later items are still
                // unplaced.
                if (!isKnown(cacheIndex)) {
                    storeSize(cacheIndex, mainSize(*item));
                    dispatchEventWith(engine::events::Event::CHANGE);
                }
            } else if (typical >= 0) {
                setMainSize(*item, typical);
            }
        }
        position += mainSize(*item) + mGap;
        maxCrossSize = maxOf(maxCrossSize, crossSize(*item));
        if (isVirtual) mDiscoveredItemsCache.push_back(item);
    }
    if (fixedVirtual) position += mAfterVirtualizedItemCount * (typical + mGap);

    // Virtual passes go on with the real renderers found above, while non-virtual ones reuse the
    // given list. That list can still contain null and excluded entries, hence the checks in both
    // loops below.
    const Items placed = isVirtual ? Items(mDiscoveredItemsCache) : items;
    const double totalCross = maxCrossSize + crossPaddingBefore() + crossPaddingAfter();
    const double availableCross =
        sizeWithin(cross.explicitSize, cross.minSize, cross.maxSize, totalCross);
    // Each counted item added a gap after itself, so the last one is taken back, and the start is
    // removed to turn a position into a length. Three items of 20 with gap 5 and paddings of 10
    // end at position 85, which gives 85 - 5 + 10 = 90.
    const double totalMain = position - mGap + paddingAfter() - main.start;
    const double availableMain =
        sizeWithin(main.explicitSize, main.minSize, main.maxSize, totalMain);

    // Main-axis alignment matters only when the content is shorter than the view port; longer
    // content stays at the start and scrolls. A total of 90 in 150 shifts the items by 60 for the
    // end, or by 30 for the middle.
    if (totalMain < availableMain) {
        double offset = 0;
        if (mainAlign() == mainEnd()) {
            offset = availableMain - totalMain;
        } else if (mainAlign() == mainMiddle()) {
            offset = (availableMain - totalMain) / 2;
        }
        if (offset != 0) {
            for (DisplayObject* item : placed) {
                if (item && !isExcluded(item)) setMainPosition(*item, mainPosition(*item) + offset);
            }
        }
    }

    const double before = crossPaddingBefore();
    const double after = crossPaddingAfter();
    // This needs a second loop because the available cross size depends on the largest item, which
    // is known only after the first one.
    for (DisplayObject* item : placed) {
        if (!item || isExcluded(item)) continue;
        if (crossAlign() == crossEnd()) {
            setCrossPosition(*item, cross.start + availableCross - after - crossSize(*item));
        } else if (crossAlign() == crossCenter()) {
            // Centres within the space between the paddings, not within the whole view port. With
            // 200 available, paddings of 10 and 30 and an item of 60, the offset is 10 + (200 - 40
            // - 60) / 2 = 60.
            setCrossPosition(*item, cross.start + before +
                                        (availableCross - before - after - crossSize(*item)) / 2);
        } else {
            setCrossPosition(*item, cross.start + before);
            if (justify) setCrossSize(*item, availableCross - before - after);
        }
        if (manageVisibility) {
            const double itemStart = mainPosition(*item);
            item->setVisible(itemStart + mainSize(*item) >= main.start + main.scroll &&
                             itemStart < main.scroll + availableMain);
        }
    }
    mDiscoveredItemsCache.clear();

    // Stretched items fit the available size exactly, so the content reports no overflow across.
    // Other alignments report the natural size, which can exceed the view port.
    const double contentCross = justify ? availableCross : totalCross;
    LayoutBoundsResult filled;
    if (mVertical) {
        filled = {availableCross, availableMain, contentCross, totalMain};
    } else {
        filled = {availableMain, availableCross, totalMain, contentCross};
    }
    if (result) *result = filled;
    return filled;
}

// Works from the item count and typical or cached sizes without touching a renderer, so it can run
// before any exist. When both dimensions are explicit nothing needs measuring.
Point LinearLayout::measureViewPort(int32_t itemCount, const ViewPortBounds* viewPortBounds,
                                    Point* result) {
    const ViewPortBounds bounds = viewPortBounds ? *viewPortBounds : ViewPortBounds();
    Point size;
    if (!std::isnan(bounds.explicitWidth) && !std::isnan(bounds.explicitHeight)) {
        size = Point(bounds.explicitWidth, bounds.explicitHeight);
    } else {
        const AxisBounds main = mainBounds(bounds);
        const AxisBounds cross = crossBounds(bounds);
        double sum = 0;
        if (mHasVariableItemDimensions) {
            for (int32_t i = 0; i < itemCount; ++i) sum += cachedOrTypical(i) + mGap;
        } else {
            sum = itemCount * (typicalMain() + mGap);
        }
        // As in layout, the sum carries one gap too many. Three items of 20 with gap 5 sum to 75
        // and measure 70 before paddings.
        const double mainSizeValue = sizeWithin(main.explicitSize, main.minSize, main.maxSize,
                                                sum - mGap + paddingBefore() + paddingAfter());
        const double crossSizeValue =
            sizeWithin(cross.explicitSize, cross.minSize, cross.maxSize,
                       typicalCross() + crossPaddingBefore() + crossPaddingAfter());
        size =
            mVertical ? Point(crossSizeValue, mainSizeValue) : Point(mainSizeValue, crossSizeValue);
    }
    if (result) *result = size;
    return size;
}

void LinearLayout::getVisibleIndicesAtScrollPosition(double scrollX, double scrollY, double width,
                                                     double height, int32_t itemCount,
                                                     std::vector<int32_t>& result) {
    result.clear();
    const double scroll = mVertical ? scrollY : scrollX;
    const double extent = mVertical ? height : width;
    const double typical = typicalMain();
    // An estimate from the typical size: an extent of 100 with typical 20 and gap 5 gives 4. In
    // variable-size mode it is also the number of indices the result is filled up to.
    const int32_t visibleCount = platform::toInt32(std::ceil(extent / (typical + mGap)));
    if (mHasVariableItemDimensions) {
        // Sizes differ, so the start can't be computed by division; the walk adds them up from the
        // first item and stops at the far edge. The cost grows with the scroll depth.
        double position = paddingBefore();
        for (int32_t i = 0; i < itemCount; ++i) {
            const double next = position + cachedOrTypical(i) + mGap;
            if (next > scroll && position < scroll + extent) result.push_back(i);
            if (next >= scroll + extent) break;
            position = next;
        }
        int32_t found = static_cast<int32_t>(result.size());
        // Tall items can leave fewer indices than estimated. Topping the result up keeps the
        // number of renderers steadier while scrolling, first with items before the visible ones.
        // With an estimate of 5 and 8 and 9 visible, 5, 6 and 7 go in front.
        if (visibleCount - found > 0 && found > 0) {
            const int32_t lowest = platform::toInt32(
                maxOf(0, static_cast<double>(result.front()) - (visibleCount - found)));
            const int32_t count = std::max(0, result.front() - lowest);
            result.insert(result.begin(), static_cast<size_t>(count), 0);
            for (int32_t k = 0; k < count; ++k) result[static_cast<size_t>(k)] = lowest + k;
        }
        found = static_cast<int32_t>(result.size());
        // Whatever is still lacking comes from the items after, up to the item count. If 1 and 2
        // are visible and 5 are wanted, 0 was put in front and 3 and 4 follow here. When nothing
        // was visible the filling begins at index 0.
        if (visibleCount - found > 0) {
            const int32_t next = found < 1 ? 0 : result.back() + 1;
            const int32_t end = platform::toInt32(
                minOf(itemCount, static_cast<double>(next) + (visibleCount - found)));
            for (int32_t index = next; index < end; ++index) result.push_back(index);
        }
        return;
    }
    const double step = typical + mGap;
    const double totalItemSize = itemCount * step - mGap;
    int32_t alignOffset = 0;
    // A short list that is aligned to the middle or end begins further along the view port, so the
    // first index is moved back by the steps of empty space before it. The clamping below brings
    // it into range again.
    if (totalItemSize < extent) {
        if (mainAlign() == mainEnd()) {
            alignOffset = platform::toInt32(std::ceil((extent - totalItemSize) / step));
        } else if (mainAlign() == mainMiddle()) {
            alignOffset = platform::toInt32(std::ceil((extent - totalItemSize) / step / 2));
        }
    }
    // `end` is inclusive, giving up to one index more than the estimate, which covers items cut at
    // both edges. `start` is then recomputed from `end` so that the count holds at the bottom.
    // With 50 items, step 20, extent 100 and no padding, scroll 900 gives 45 at first, `end` is
    // capped at 49, and the result is 44 to 49. With no items `end` is -1 and the result stays
    // empty.
    int32_t start = platform::toInt32(maxOf(0, (scroll - paddingBefore()) / step) - alignOffset);
    const int32_t end =
        platform::toInt32(minOf(itemCount - 1, static_cast<double>(start) + visibleCount));
    start = platform::toInt32(maxOf(0, static_cast<double>(end) - visibleCount));
    for (int32_t index = start; index <= end; ++index) result.push_back(index);
}

std::vector<int32_t> LinearLayout::getVisibleIndicesAtScrollPosition(double scrollX, double scrollY,
                                                                     double width, double height,
                                                                     int32_t itemCount) {
    std::vector<int32_t> result;
    getVisibleIndicesAtScrollPosition(scrollX, scrollY, width, height, itemCount, result);
    return result;
}

Point LinearLayout::getScrollPositionForIndex(int32_t index, Items items, double x, double y,
                                              double width, double height, Point* result) {
    const double extent = mVertical ? height : width;
    const double typical = typicalMain();
    double position = (mVertical ? y : x) + paddingBefore();
    int32_t indexOffset = 0;
    int32_t afterOffset = 0;
    // In fixed-size mode `items` is just a window on the data, so trimmed items on both sides are
    // counted at the typical size. With 10 trimmed before, 5 given and index 20, `afterOffset` is
    // 6 and the loop covers the 5 given entries: 21 steps in total, the last being the target
    // itself.
    if (isFixedVirtual()) {
        indexOffset = mBeforeVirtualizedItemCount;
        afterOffset = std::max<int32_t>(
            0, index - static_cast<int32_t>(items.size()) - mBeforeVirtualizedItemCount + 1);
        position += mBeforeVirtualizedItemCount * (typical + mGap) + afterOffset * (typical + mGap);
    }
    const int32_t lastIndex = index - (indexOffset + afterOffset);
    double itemSize = 0;
    for (int32_t i = 0; i <= lastIndex; ++i) {
        const int32_t cacheIndex = indexOffset + i;
        DisplayObject* item =
            static_cast<size_t>(i) < items.size() ? items[static_cast<size_t>(i)] : nullptr;
        if (!item) {
            // Past the given items (a caller's slip) counts like a missing item.
            itemSize = mHasVariableItemDimensions ? cachedOrTypical(cacheIndex) : typical;
        } else {
            if (mHasVariableItemDimensions) {
                // Shares the cache with layout, so a size first met here is kept and announced in
                // the same way.
                if (!isKnown(cacheIndex)) {
                    storeSize(cacheIndex, mainSize(*item));
                    dispatchEventWith(engine::events::Event::CHANGE);
                }
            } else if (typical >= 0) {
                setMainSize(*item, typical);
            }
            itemSize = mainSize(*item);
        }
        position += itemSize + mGap;
    }
    // The loop also added the target item, so this returns to its leading edge. `itemSize` still
    // holds the target's size for the alignment below.
    position -= itemSize + mGap;
    // An item at 400 of size 20 in an extent of 100 gives 360 for the middle and 320 for the end.
    // Other values leave it at the leading edge.
    if (mScrollPositionAlign == mainMiddle()) {
        position -= (extent - itemSize) / 2;
    } else if (mScrollPositionAlign == mainEnd()) {
        position -= extent - itemSize;
    }
    const Point point = mVertical ? Point(0, position) : Point(position, 0);
    if (result) *result = point;
    return point;
}

void LinearLayout::resetVariableVirtualCache() {
    mSizeCache.clear();
}

// Without an item the entry goes back to unmeasured: the typical size stands in until a pass
// measures it, and no event is sent. With an item the new size is stored at once and announced.
void LinearLayout::resetVariableVirtualCacheAtIndex(int32_t index, DisplayObject* item) {
    if (index >= 0 && static_cast<size_t>(index) < mSizeCache.size()) {
        mSizeCache[static_cast<size_t>(index)] = kNaN;
    }
    if (item) {
        storeSize(index, mainSize(*item));
        dispatchEventWith(engine::events::Event::CHANGE);
    }
}

// Shifts later sizes up by one to match an insertion in the data. The cache is first padded to
// exactly `index` entries, because inserting beyond the end is undefined; `index` equal to the
// size is a valid append.
void LinearLayout::addToVariableVirtualCacheAtIndex(int32_t index, DisplayObject* item) {
    if (index < 0) return;
    if (static_cast<size_t>(index) > mSizeCache.size()) {
        mSizeCache.resize(static_cast<size_t>(index), kNaN);
    }
    mSizeCache.insert(mSizeCache.begin() + index, item ? mainSize(*item) : kNaN);
}

// Later sizes move down by one with the data. An index past the cache was never measured, so there
// is nothing to shift.
void LinearLayout::removeFromVariableVirtualCacheAtIndex(int32_t index) {
    if (index >= 0 && static_cast<size_t>(index) < mSizeCache.size()) {
        mSizeCache.erase(mSizeCache.begin() + index);
    }
}

// Entries are keyed by data index, so two lists with different data can't share them. Claiming
// again as the current holder succeeds. The other cache methods don't check the claim, so callers
// have to honour a false answer.
bool LinearLayout::claimVariableVirtualCache(platform::Object* user) {
    if (platform::Object* holder = mCacheUser.get(); holder && holder != user) return false;
    mCacheUser = user;
    return true;
}

// A call from anyone but the holder is ignored, so a refused user can't drop another's claim.
void LinearLayout::releaseVariableVirtualCache(platform::Object* user) {
    if (mCacheUser.get() == user) mCacheUser = nullptr;
}

}  // namespace toolkit::layout
