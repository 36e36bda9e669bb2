/*
 * Draws the check box of a selectable row and keeps its look in step with the selection flag. Both
 * pictures are made once in the constructor, and afterwards only their visibility changes.
 */
#include "game/items/SelectBgItem.h"

#include "game/items/ItemArt.h"
#include "game/ui/WidgetAssets.h"

namespace game::items {

SelectBgItem::SelectBgItem(int32_t type) {
    setBgUI();
    setBg(type);
}

void SelectBgItem::setBgUI() {
    _boxImg = ItemArt::image(ui::WidgetAssets::getBgUI("u_contenbox"), "u_contenbox");
    _boxImg->setX(325);
    _boxImg->setY(20);
    addChild(_boxImg.get());
    _selImg = ItemArt::image(ui::WidgetAssets::getIconUI("u_select"), "u_select");
    _selImg->setX(_boxImg->x());
    _selImg->setY(6);
    addChild(_selImg.get());
}

void SelectBgItem::setBg(int32_t type) {
    _boxImg->setVisible(type == SELECT || type == NOSELECT);
    _selImg->setVisible(type == SELECT);
}

void SelectBgItem::onSelectItem() {
    // The flag alone decides: after setSelect(true) this returns early and the tick is not drawn,
    // so such a caller needs setBg too.
    if (_select) return;
    _select = true;
    setBg(SELECT);
}

void SelectBgItem::cancelSelectItem() {
    if (!_select) return;
    _select = false;
    setBg(NOSELECT);
}

void SelectBgItem::selectItem() {
    _select = !_select;
    setBg(_select ? SELECT : NOSELECT);
}

}  // namespace game::items
