/*
 * Fills toolkit lists and sets up their layout and row renderers. The caller owns the collection
 * reference: the first fill creates the collection, and later fills reset that same object and
 * announce each row again. The scroll position is read before the reset and put back after the
 * list has measured its new rows. The layout and renderer helpers are independent of filling and
 * only return configured objects.
 */
#include "game/ui/fillList.h"

#include <algorithm>

#include "engine/display/Image.h"
#include "game/ui/WidgetAssets.h"
#include "platform/Array.h"
#include "toolkit/controls/List.h"
#include "toolkit/controls/renderers/DefaultListItemRenderer.h"
#include "toolkit/data/ListCollection.h"
#include "toolkit/layout/VerticalLayout.h"

namespace game::ui {

void fillList(toolkit::controls::List& list, platform::Ref<toolkit::data::ListCollection>& held,
              platform::Value rows, Refill refill) {
    // On a first fill there is no earlier scroll position to keep, so `refill` plays no part.
    if (!held) {
        held = platform::make<toolkit::data::ListCollection>(std::move(rows));
        list.setDataProvider(held.get());
        return;
    }
    // Read before the data is touched, since the reset below moves the list to its top.
    const double across = list.horizontalScrollPosition();
    const double down = list.verticalScrollPosition();
    // Makes sure the list shows `held` even if it was given another collection in the meantime.
    list.setDataProvider(held.get());
    // An empty container first: the collection ignores the container it holds.
    held->setData(nullptr);
    held->setData(std::move(rows));
    const int32_t length = held->length();
    // Records changed in place are still the same objects, so each index is reported as updated to
    // have its row redrawn.
    for (int32_t i = 0; i < length; ++i) held->updateItemAt(i);
    if (refill != Refill::KeepScroll) return;
    // The reset scrolled to the top; the new rows' extent bounds the place kept.
    list.validate();
    // With 500 scrolled before and new rows reaching only to 320, the list stands at 320; had it
    // stood at 200, it stays there.
    list.setHorizontalScrollPosition(std::min(across, list.maxHorizontalScrollPosition()));
    list.setVerticalScrollPosition(std::min(down, list.maxVerticalScrollPosition()));
}

void fillList(toolkit::controls::List& list, platform::Ref<toolkit::data::ListCollection>& held,
              const std::vector<platform::Value>& rows, Refill refill) {
    fillList(list, held, platform::Value(platform::make<platform::Array>(rows)), refill);
}

platform::Ref<toolkit::layout::VerticalLayout> stackRows(toolkit::controls::List& list,
                                                         const RowStack& stack) {
    auto layout = platform::make<toolkit::layout::VerticalLayout>();
    layout->setGap(stack.gap);
    layout->setPaddingTop(stack.top);
    layout->setPaddingBottom(stack.bottom);
    layout->setPaddingLeft(stack.left);
    list.setLayout(toolkit::core::InterfaceRef<toolkit::layout::ILayout>(layout.get()));
    list.setVerticalScrollPolicy("on");
    list.setHorizontalScrollPolicy("off");
    return layout;
}

platform::Ref<toolkit::controls::renderers::DefaultListItemRenderer> plateRowRenderer(double x,
                                                                                      double y) {
    auto renderer = platform::make<toolkit::controls::renderers::DefaultListItemRenderer>();
    renderer->setAccessoryField("content");
    renderer->setAccessoryPosition("manual");
    renderer->setAccessoryOffsetX(x);
    renderer->setAccessoryOffsetY(y);
    // Without the plate texture the renderer simply keeps no skin from here, and the other
    // settings still apply.
    if (auto skin = WidgetAssets::getBgUI("u_contenA01"))
        renderer->setDefaultSkin(platform::make<engine::display::Image>(skin.get()).get());
    renderer->setHorizontalAlign("left");
    renderer->setVerticalAlign("top");
    return renderer;
}

}  // namespace game::ui
