#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/Function.h"
#include "platform/Value.h"
#include "toolkit/controls/renderers/IListItemRenderer.h"
#include "toolkit/controls/supportClasses/IViewPort.h"
#include "toolkit/core/InterfaceRef.h"
#include "toolkit/core/ToolkitControl.h"
#include "toolkit/layout/ILayout.h"
#include "toolkit/layout/IVariableVirtualLayout.h"
#include "toolkit/layout/LayoutBoundsResult.h"
#include "toolkit/layout/ViewPortBounds.h"

namespace engine::events {
class Event;
class TouchEvent;
}  // namespace engine::events
namespace toolkit::core {
class PropertyProxy;
}
namespace toolkit::data {
class ListCollection;
}

namespace toolkit::controls {
class List;
}

namespace toolkit::controls::supportClasses {

// The content of a list: turns the items of the list's collection into item renderers, lets the
// list's layout place them and takes its size from the layout. With a virtual layout only the
// items in view have renderers; a renderer whose item leaves the view is reused for one that
// enters it, and those left over are destroyed. It mirrors the list's selected indices onto the
// renderers, keeps them in step with additions, removals, replacements and resets, tells a tap
// from a drag that scrolled the list, and reports a tapped item's index to the list's callbacks.
class ListDataViewPort final : public core::ToolkitControl, public virtual IViewPort {
public:
    static constexpr const char* INVALIDATION_FLAG_ITEM_RENDERER_FACTORY = "itemRendererFactory";

    using IListItemRenderer = renderers::IListItemRenderer;
    using RendererRef = core::InterfaceRef<IListItemRenderer>;
    // Shared with the list, so that handing the same factory over again changes nothing.
    using SharedFactory = std::shared_ptr<const renderers::ItemRendererFactory>;

    ListDataViewPort();
    ~ListDataViewPort() override;
    PLATFORM_CLASS_NAME("toolkit.controls.supportClasses::ListDataViewPort")

    // Lets go of owner, layout and collection (and their listeners), then disposes the renderers.
    void dispose() override;

    // NaN throws ArgumentError ("minVisibleWidth cannot be NaN" and so on).
    double minVisibleWidth() const override { return mMinVisibleWidth; }
    void setMinVisibleWidth(double value) override;
    double maxVisibleWidth() const override { return mMaxVisibleWidth; }
    void setMaxVisibleWidth(double value) override;
    // The size the layout last reported, not the one set.
    double visibleWidth() const override { return actualVisibleWidth; }
    void setVisibleWidth(double value) override;
    double minVisibleHeight() const override { return mMinVisibleHeight; }
    void setMinVisibleHeight(double value) override;
    double maxVisibleHeight() const override { return mMaxVisibleHeight; }
    void setMaxVisibleHeight(double value) override;
    double visibleHeight() const override { return actualVisibleHeight; }
    void setVisibleHeight(double value) override;
    double horizontalScrollPosition() const override { return mHorizontalScrollPosition; }
    void setHorizontalScrollPosition(double value) override;
    double verticalScrollPosition() const override { return mVerticalScrollPosition; }
    void setVerticalScrollPosition(double value) override;
    // Both the smaller typical side (NaN until measured).
    double horizontalScrollStep() const override;
    double verticalScrollStep() const override;
    const platform::geom::Rectangle* clipRect() const override { return Sprite::clipRect(); }
    void setClipRect(const platform::geom::Rectangle* value) override {
        Sprite::setClipRect(value);
    }

    List* owner() const;
    void setOwner(List* value);
    data::ListCollection* dataProvider() const { return mDataProvider.get(); }
    void setDataProvider(data::ListCollection* value);
    renderers::ItemRendererType itemRendererType() const { return mItemRendererType; }
    void setItemRendererType(renderers::ItemRendererType value);
    const SharedFactory& itemRendererFactory() const { return mItemRendererFactory; }
    void setItemRendererFactory(SharedFactory value);
    const std::string& itemRendererName() const { return mItemRendererName; }
    void setItemRendererName(const std::string& value);
    double typicalItemWidth() const { return mTypicalItemWidth; }
    double typicalItemHeight() const { return mTypicalItemHeight; }
    const platform::Value& typicalItem() const { return mTypicalItem; }
    void setTypicalItem(const platform::Value& value);
    core::PropertyProxy* itemRendererProperties() const { return mItemRendererProperties.get(); }
    void setItemRendererProperties(core::PropertyProxy* value);
    layout::ILayout* layout() const { return mLayout.get(); }
    void setLayout(core::InterfaceRef<layout::ILayout> value);
    bool isSelectable() const { return mIsSelectable; }
    // False also clears the selected indices.
    void setIsSelectable(bool value);
    bool allowMultipleSelection() const { return mAllowMultipleSelection; }
    void setAllowMultipleSelection(bool value) { mAllowMultipleSelection = value; }
    data::ListCollection* selectedIndices() const { return mSelectedIndices.get(); }
    void setSelectedIndices(data::ListCollection* value);

    // The layout's scroll position for the item at `index` in the current visible size.
    platform::geom::Point getScrollPositionForIndex(int32_t index,
                                                    platform::geom::Point* result = nullptr);

    // The renderers showing items now, in the order they were given their items.
    const std::vector<RendererRef>& activeRenderers() const { return mActiveRenderers; }
    // The renderer showing the item, or null. Equal items each have their own renderer: this
    // finds the one showing the item at `index` when given, else the first.
    IListItemRenderer* rendererForItem(const platform::Value& item, int32_t index = -1) const;
    int32_t touchPointID() const { return mTouchPointID; }

    void owner_scrollHandler(engine::events::Event* event);
    void dataProvider_changeHandler(engine::events::Event* event);
    void dataProvider_addItemHandler(engine::events::Event* event);
    void dataProvider_removeItemHandler(engine::events::Event* event);
    void dataProvider_replaceItemHandler(engine::events::Event* event);
    void dataProvider_resetHandler(engine::events::Event* event);
    void dataProvider_updateItemHandler(engine::events::Event* event);
    void layout_changeHandler(engine::events::Event* event);
    void renderer_resizeHandler(engine::events::Event* event);
    void renderer_changeHandler(engine::events::Event* event);
    void selectedIndices_changeHandler(engine::events::Event* event);
    void removedFromStageHandler(engine::events::Event* event);
    void touchHandler(engine::events::TouchEvent* event);
    void onMouseDown(engine::events::Event* event);
    void onMouseUp(engine::events::Event* event);
    void onMouseMove(engine::events::Event* event);
    void childProperties_onChange(core::PropertyProxy* proxy, std::string name);

protected:
    void draw() override;

private:
    void invalidateParent();
    void calculateTypicalValues();
    void refreshItemRendererStyles();
    void refreshOneItemRendererStyles(IListItemRenderer* renderer);
    void refreshSelection();
    void refreshEnabled();
    void refreshRenderers(bool itemRendererTypeIsInvalid);
    void findUnrenderedData();
    void renderUnrenderedData();
    void recoverInactiveRenderers();
    void freeInactiveRenderers();
    RendererRef createRenderer(const platform::Value& item, int32_t index, bool isTemporary);
    void destroyRenderer(IListItemRenderer* renderer);
    void listenToRenderer(IListItemRenderer* renderer, bool listen);
    void listenToDataProvider(bool listen);
    void clickOneItem(int32_t index);
    void callOwner(platform::Function List::*callback, int32_t index);
    // The variable-size layout whose item sizes are being learnt, or null.
    layout::IVariableVirtualLayout* variableLayout() const;
    void forgetRenderer(const IListItemRenderer* renderer);
    // A renderer of the last pass that showed an item equal to this one (the one at the same
    // index first) and that no row of this pass has taken yet; null for none.
    IListItemRenderer* unclaimedRendererFor(const platform::Value& item, int32_t index) const;
    static IListItemRenderer* rendererOf(engine::events::Event* event);

    int32_t mTouchPointID = -1;
    double mMinVisibleWidth = 0;
    double mMaxVisibleWidth;
    double actualVisibleWidth = 0;
    double explicitVisibleWidth;
    double mMinVisibleHeight = 0;
    double mMaxVisibleHeight;
    double actualVisibleHeight = 0;
    double explicitVisibleHeight;
    // Items without a renderer yet, with their indices (equal items can stand at several).
    std::vector<std::pair<platform::Value, int32_t>> mUnrenderedData;
    std::vector<engine::display::DisplayObject*> mLayoutItems;
    std::vector<RendererRef> mInactiveRenderers;
    std::vector<RendererRef> mActiveRenderers;
    // Item -> renderer; an entry lives only as long as its renderer shows the item. Equal
    // items (the same plain value, or one object listed twice) have an entry each.
    std::vector<std::pair<platform::Value, IListItemRenderer*>> mRendererMap;
    int32_t mLayoutIndexOffset = 0;
    bool mIsScrolling = false;
    platform::WeakRef<core::ToolkitControl> mOwner;
    platform::Ref<data::ListCollection> mDataProvider;
    renderers::ItemRendererType mItemRendererType = nullptr;
    SharedFactory mItemRendererFactory;
    std::string mItemRendererName;
    double mTypicalItemWidth;
    double mTypicalItemHeight;
    platform::Value mTypicalItem = nullptr;
    platform::Ref<core::PropertyProxy> mItemRendererProperties;
    bool mIgnoreLayoutChanges = false;
    bool mIgnoreRendererResizing = false;
    core::InterfaceRef<layout::ILayout> mLayout;
    double mHorizontalScrollPosition = 0;
    double mVerticalScrollPosition = 0;
    bool mIgnoreSelectionChanges = false;
    bool mIsSelectable = true;
    bool mAllowMultipleSelection = false;
    platform::Ref<data::ListCollection> mSelectedIndices;
    // Filled by each refresh and read by the layout pass; kept per view port, so a validation
    // that only restyles lays out with this view port's own last bounds.
    layout::ViewPortBounds mBounds;
    layout::LayoutBoundsResult mLayoutResult;

    platform::Function mOwnerScrollListener;
    platform::Function mDataChangeListener;
    platform::Function mDataResetListener;
    platform::Function mDataAddListener;
    platform::Function mDataRemoveListener;
    platform::Function mDataReplaceListener;
    platform::Function mDataUpdateListener;
    platform::Function mLayoutChangeListener;
    platform::Function mRendererChangeListener;
    platform::Function mRendererResizeListener;
    platform::Function mMouseDownListener;
    platform::Function mMouseUpListener;
    platform::Function mMouseMoveListener;
    platform::Function mSelectedIndicesListener;
    platform::Function mChildPropertiesListener;
};

}  // namespace toolkit::controls::supportClasses
