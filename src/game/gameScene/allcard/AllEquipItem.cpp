/*
 * Fills a handbook cell for equipment or a skill, its name placed at the icon's own height.
 */
#include "game/gameScene/allcard/AllEquipItem.h"

namespace game::gameScene::allcard {

AllEquipItem::AllEquipItem() : HandbookItem(false) {
    addName(124, height());
}

void AllEquipItem::setItemVo(model::IEquipmentVo* value) {
    setVo(value);
    _nameTf->setText(itemName());
}

}  // namespace game::gameScene::allcard
