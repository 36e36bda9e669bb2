#pragma once

#include <cstdint>

#include "platform/Function.h"
#include "toolkit/controls/renderers/BaseDefaultItemRenderer.h"
#include "toolkit/controls/renderers/IListItemRenderer.h"

namespace toolkit::controls::renderers {

// The item renderer of every list: the base renderer with the item's index and its list. The
// list decides how taps select: a toggle in a list that allows several selected items, a tap
// that selects in a selectable list, nothing otherwise.
class DefaultListItemRenderer : public BaseDefaultItemRenderer, public virtual IListItemRenderer {
public:
    DefaultListItemRenderer();
    ~DefaultListItemRenderer() override;
    PLATFORM_CLASS_NAME("toolkit.controls.renderers::DefaultListItemRenderer")

    // Leaves the owner first (its "scrollStart" is no longer followed).
    void dispose() override;

    const platform::Value& data() const override { return BaseDefaultItemRenderer::data(); }
    void setData(const platform::Value& value) override { BaseDefaultItemRenderer::setData(value); }
    bool isSelected() const override { return Button::isSelected(); }
    void setIsSelected(bool value) override { Button::setIsSelected(value); }
    // Stored only.
    int32_t index() const override { return mIndex; }
    void setIndex(int32_t value) override { mIndex = value; }
    List* owner() const override;
    // Takes the list's selection mode and follows its "scrollStart"; refreshes the item.
    void setOwner(List* value) override;

    virtual void owner_scrollStartHandler(engine::events::Event* event);

private:
    int32_t mIndex = -1;
    platform::Function mOwnerScrollStartListener;
};

}  // namespace toolkit::controls::renderers
