#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Function.h"
#include "platform/Value.h"
#include "platform/Vector.h"
#include "toolkit/controls/Scroller.h"
#include "toolkit/controls/renderers/IListItemRenderer.h"
#include "toolkit/controls/supportClasses/ListDataViewPort.h"
#include "toolkit/core/IFocusDisplayObject.h"

namespace engine::events {
class KeyboardEvent;
}
namespace toolkit::data {
class ListCollection;
}
namespace toolkit::layout {
class ILayout;
}

namespace toolkit::controls {

// The scrolling list: a scroller whose content shows the items of a list collection through
// item renderers (made by a factory or a renderer class), placed by a layout. It keeps the
// selection (one store: a collection of item indices, shared with its content), scrolls to an
// item on request, and tells the game which item was tapped through `onClickItemFunction`.
class List : public Scroller, public virtual core::IFocusDisplayObject {
public:
    using SelectedIndices = platform::Vector<int32_t>;

    List();
    ~List() override;
    PLATFORM_CLASS_NAME("toolkit.controls::List")

    // Lets go of the data provider, then disposes the list as a scroller.
    void dispose() override;

    // Made at the first arrival on the stage when none was given (a virtual column).
    virtual layout::ILayout* layout() const { return mLayout.get(); }
    virtual void setLayout(core::InterfaceRef<layout::ILayout> value);
    virtual data::ListCollection* dataProvider() const { return mDataProvider.get(); }
    // Another collection scrolls back to the start; the selection stays.
    virtual void setDataProvider(data::ListCollection* value);
    virtual bool isSelectable() const { return mIsSelectable; }
    // False also clears the selection.
    virtual void setIsSelectable(bool value);
    virtual int32_t selectedIndex() const { return mSelectedIndex; }
    virtual void setSelectedIndex(int32_t value);
    // Null without a data provider or selection.
    virtual platform::Value selectedItem() const;
    virtual void setSelectedItem(const platform::Value& value);
    virtual bool allowMultipleSelection() const { return mAllowMultipleSelection; }
    virtual void setAllowMultipleSelection(bool value);
    // The selection's own vector (not a copy).
    virtual SelectedIndices* selectedIndices() const;
    // Stores a copy: the caller's vector is never changed. Without multiple selection only the
    // first index is kept. Null clears the selection.
    virtual void setSelectedIndices(const platform::Ref<SelectedIndices>& value);
    virtual std::vector<platform::Value> selectedItems() const;
    // The indices of the given items that the data provider holds, in the given order.
    virtual void setSelectedItems(const std::vector<platform::Value>* value);
    virtual renderers::ItemRendererType itemRendererType() const { return mItemRendererType; }
    virtual void setItemRendererType(renderers::ItemRendererType value);
    // Takes precedence over the renderer class. Functions cannot be compared: setting one always
    // makes new renderers.
    virtual void setItemRendererFactory(renderers::ItemRendererFactory value);
    virtual const platform::Value& typicalItem() const { return mTypicalItem; }
    virtual void setTypicalItem(const platform::Value& value);
    virtual const std::string& itemRendererName() const { return mItemRendererName; }
    virtual void setItemRendererName(const std::string& value);
    // Made on first read; writing takes a bag, or any object whose properties are copied into
    // a new bag (null: an empty one).
    virtual core::PropertyProxy* itemRendererProperties() const;
    virtual void setItemRendererProperties(const platform::Value& value);

    // Scrolls so that the item at `index` comes into view, at the next validation after the
    // item exists (over `animationDuration` seconds when above 0).
    virtual void scrollToDisplayIndex(int32_t index, double animationDuration = 0);
    // Both drop a pending item scroll.
    void scrollToPosition(double horizontalScrollPosition, double verticalScrollPosition,
                          double animationDuration = 0) override;
    void scrollToPageIndex(int32_t horizontalPageIndex, int32_t verticalPageIndex,
                           double animationDuration = 0) override;
    // Does nothing.
    virtual void setSelected(int32_t index);

    // IFocusDisplayObject, through the focus hooks every control has; focus needs selection.
    bool isFocusEnabled() const override;
    void setIsFocusEnabled(bool value) override { ToolkitControl::setIsFocusEnabled(value); }
    core::IFocusManager* focusManager() const override { return ToolkitControl::focusManager(); }
    void setFocusManager(core::InterfaceRef<core::IFocusManager> value) override {
        ToolkitControl::setFocusManager(std::move(value));
    }
    core::IFocusDisplayObject* nextTabFocus() const override {
        return ToolkitControl::nextTabFocus();
    }
    void setNextTabFocus(core::InterfaceRef<core::IFocusDisplayObject> value) override {
        ToolkitControl::setNextTabFocus(std::move(value));
    }
    core::IFocusDisplayObject* previousTabFocus() const override {
        return ToolkitControl::previousTabFocus();
    }
    void setPreviousTabFocus(core::InterfaceRef<core::IFocusDisplayObject> value) override {
        ToolkitControl::setPreviousTabFocus(std::move(value));
    }
    void showFocus() override { ToolkitControl::showFocus(); }
    void hideFocus() override { ToolkitControl::hideFocus(); }
    void focusInHandler(engine::events::Event* event) override;
    void focusOutHandler(engine::events::Event* event) override;

    virtual void stage_keyDownHandler(engine::events::KeyboardEvent* event);
    virtual void dataProvider_resetHandler(engine::events::Event* event);
    virtual void selectedIndices_changeHandler(engine::events::Event* event);

    // Item callbacks, each given the item's index in the data provider; the content calls them.
    // `onClickItemFunction` runs on a tap, before the selection changes.
    platform::Function onMouseDown;
    platform::Function onMouseUp;
    platform::Function onMouseMove;
    platform::Function onClickItemFunction;

    supportClasses::ListDataViewPort* dataViewPortForTesting() const { return dataViewPort.get(); }
    int32_t pendingItemIndexForTesting() const { return pendingItemIndex; }

protected:
    void initialize() override;
    void draw() override;
    void handlePendingScroll() override;
    virtual void refreshDataViewPortProperties();

    platform::Ref<supportClasses::ListDataViewPort> dataViewPort;
    int32_t pendingItemIndex = -1;

private:
    void replaceSelection(std::vector<int32_t> indices);

    core::InterfaceRef<layout::ILayout> mLayout;
    platform::Ref<data::ListCollection> mDataProvider;
    bool mIsSelectable = true;
    int32_t mSelectedIndex = -1;
    bool mAllowMultipleSelection = false;
    platform::Ref<data::ListCollection> mSelectedIndices;
    renderers::ItemRendererType mItemRendererType;
    supportClasses::ListDataViewPort::SharedFactory mItemRendererFactory;
    platform::Value mTypicalItem = nullptr;
    std::string mItemRendererName;
    mutable platform::Ref<core::PropertyProxy> mItemRendererProperties;
    platform::Function mDataResetListener;
    platform::Function mSelectedIndicesListener;
    platform::Function mKeyDownListener;
    platform::Function mItemRendererPropertiesListener;
};

}  // namespace toolkit::controls
