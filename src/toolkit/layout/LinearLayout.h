#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/events/EventDispatcher.h"
#include "platform/Object.h"
#include "toolkit/layout/ITrimmedVirtualLayout.h"
#include "toolkit/layout/IVariableVirtualLayout.h"

namespace engine::display {
class DisplayObject;
}

namespace toolkit::layout {

// The work shared by the column and the row layout, written once along a main axis (the one
// items are stacked on) and a cross axis. Three modes: non-virtual (every item is given and
// placed); fixed-size virtual (items from `beforeVirtualizedItemCount` on, null where there is
// no renderer, each of the typical size); variable-size virtual (one entry per data item, sizes
// learnt into a cache by data index). Nothing is rounded. Unrecognised alignment values act as
// the start of their axis.
class LinearLayout : public engine::events::EventDispatcher,
                     public virtual IVariableVirtualLayout,
                     public virtual ITrimmedVirtualLayout {
public:
    static constexpr const char* JUSTIFY = "justify";

    ~LinearLayout() override;

    engine::events::EventDispatcher* asEventDispatcher() override { return this; }

    // The settings below dispatch "change" when they change, except the typical sizes.
    virtual double gap() const { return mGap; }
    virtual void setGap(double value);
    // Reads the top padding; writes all four (up to four "change" events).
    virtual double padding() const { return mPaddingTop; }
    virtual void setPadding(double value);
    virtual double paddingTop() const { return mPaddingTop; }
    virtual void setPaddingTop(double value);
    virtual double paddingRight() const { return mPaddingRight; }
    virtual void setPaddingRight(double value);
    virtual double paddingBottom() const { return mPaddingBottom; }
    virtual void setPaddingBottom(double value);
    virtual double paddingLeft() const { return mPaddingLeft; }
    virtual void setPaddingLeft(double value);
    virtual const std::string& verticalAlign() const { return mVerticalAlign; }
    virtual void setVerticalAlign(std::string value);
    virtual const std::string& horizontalAlign() const { return mHorizontalAlign; }
    virtual void setHorizontalAlign(std::string value);
    bool useVirtualLayout() const override { return mUseVirtualLayout; }
    void setUseVirtualLayout(bool value) override;
    bool hasVariableItemDimensions() const override { return mHasVariableItemDimensions; }
    void setHasVariableItemDimensions(bool value) override;
    int32_t beforeVirtualizedItemCount() const override { return mBeforeVirtualizedItemCount; }
    void setBeforeVirtualizedItemCount(int32_t value) override;
    int32_t afterVirtualizedItemCount() const override { return mAfterVirtualizedItemCount; }
    void setAfterVirtualizedItemCount(int32_t value) override;
    double typicalItemWidth() const override { return mTypicalItemWidth; }
    void setTypicalItemWidth(double value) override { mTypicalItemWidth = value; }
    double typicalItemHeight() const override { return mTypicalItemHeight; }
    void setTypicalItemHeight(double value) override { mTypicalItemHeight = value; }

    // Hide the items outside the view port.
    bool manageVisibility = false;

    LayoutBoundsResult layout(Items items, const ViewPortBounds* viewPortBounds = nullptr,
                              LayoutBoundsResult* result = nullptr) override;
    platform::geom::Point measureViewPort(int32_t itemCount,
                                          const ViewPortBounds* viewPortBounds = nullptr,
                                          platform::geom::Point* result = nullptr) override;
    void getVisibleIndicesAtScrollPosition(double scrollX, double scrollY, double width,
                                           double height, int32_t itemCount,
                                           std::vector<int32_t>& result) override;
    // A new vector each call; the view port passes its own instead.
    std::vector<int32_t> getVisibleIndicesAtScrollPosition(double scrollX, double scrollY,
                                                           double width, double height,
                                                           int32_t itemCount);
    // Not clamped to the scroll range.
    platform::geom::Point getScrollPositionForIndex(
        int32_t index, Items items, double x, double y, double width, double height,
        platform::geom::Point* result = nullptr) override;

    void resetVariableVirtualCache() override;
    void resetVariableVirtualCacheAtIndex(int32_t index,
                                          engine::display::DisplayObject* item = nullptr) override;
    void addToVariableVirtualCacheAtIndex(int32_t index,
                                          engine::display::DisplayObject* item = nullptr) override;
    void removeFromVariableVirtualCacheAtIndex(int32_t index) override;
    bool claimVariableVirtualCache(platform::Object* user) override;
    void releaseVariableVirtualCache(platform::Object* user) override;

protected:
    // `vertical`: items stacked top to bottom, else left to right.
    LinearLayout(bool vertical, std::string scrollPositionAlign);

    // Validates the included items that are UI controls, before they are measured.
    virtual void validateItems(Items items);

    // Where `getScrollPositionForIndex` puts the item: the main axis's start, middle or end.
    const std::string& scrollPositionAlign() const { return mScrollPositionAlign; }
    void setScrollPositionAlign(std::string value) { mScrollPositionAlign = std::move(value); }

private:
    struct AxisBounds {
        double start;
        double scroll;
        double explicitSize;
        double minSize;
        double maxSize;
    };
    AxisBounds mainBounds(const ViewPortBounds& bounds) const;
    AxisBounds crossBounds(const ViewPortBounds& bounds) const;
    double mainPosition(const engine::display::DisplayObject& item) const;
    void setMainPosition(engine::display::DisplayObject& item, double value) const;
    double mainSize(const engine::display::DisplayObject& item) const;
    void setMainSize(engine::display::DisplayObject& item, double value) const;
    double crossSize(const engine::display::DisplayObject& item) const;
    void setCrossPosition(engine::display::DisplayObject& item, double value) const;
    void setCrossSize(engine::display::DisplayObject& item, double value) const;
    double typicalMain() const { return mVertical ? mTypicalItemHeight : mTypicalItemWidth; }
    double typicalCross() const { return mVertical ? mTypicalItemWidth : mTypicalItemHeight; }
    double paddingBefore() const { return mVertical ? mPaddingTop : mPaddingLeft; }
    double paddingAfter() const { return mVertical ? mPaddingBottom : mPaddingRight; }
    double crossPaddingBefore() const { return mVertical ? mPaddingLeft : mPaddingTop; }
    double crossPaddingAfter() const { return mVertical ? mPaddingRight : mPaddingBottom; }
    const std::string& mainAlign() const { return mVertical ? mVerticalAlign : mHorizontalAlign; }
    const std::string& crossAlign() const { return mVertical ? mHorizontalAlign : mVerticalAlign; }
    // The alignment values of the middle and the end of each axis.
    const char* mainMiddle() const { return mVertical ? "middle" : "center"; }
    const char* mainEnd() const { return mVertical ? "bottom" : "right"; }
    const char* crossCenter() const { return mVertical ? "center" : "middle"; }
    const char* crossEnd() const { return mVertical ? "right" : "bottom"; }

    bool isFixedVirtual() const { return mUseVirtualLayout && !mHasVariableItemDimensions; }
    bool isKnown(int32_t index) const;
    // The cached size, or the typical one while unmeasured.
    double cachedOrTypical(int32_t index) const;
    void storeSize(int32_t index, double size);
    static bool isExcluded(engine::display::DisplayObject* item);
    template <class T>
    void change(T& field, T value);

    bool mVertical;
    std::vector<double> mSizeCache;
    std::vector<engine::display::DisplayObject*> mDiscoveredItemsCache;
    double mGap = 0;
    double mPaddingTop = 0;
    double mPaddingRight = 0;
    double mPaddingBottom = 0;
    double mPaddingLeft = 0;
    std::string mVerticalAlign = "top";
    std::string mHorizontalAlign = "left";
    bool mUseVirtualLayout = true;
    bool mHasVariableItemDimensions = false;
    int32_t mBeforeVirtualizedItemCount = 0;
    int32_t mAfterVirtualizedItemCount = 0;
    double mTypicalItemWidth = -1;
    double mTypicalItemHeight = -1;
    std::string mScrollPositionAlign;
    platform::WeakRef<platform::Object> mCacheUser;
};

}  // namespace toolkit::layout
