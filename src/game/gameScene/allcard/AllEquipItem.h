#pragma once

#include "engine/text/TextField.h"
#include "game/gameScene/allcard/HandbookItem.h"
#include "game/items/EquipmentItemIcon.h"

namespace game::gameScene::allcard {

// A piece of equipment or a skill of the handbook, as AllCardItem is a card: its icon and name,
// dimmed when no longer held, or the camp's placeholder without a name.
class AllEquipItem : public HandbookItem<items::EquipmentItemIcon> {
public:
    AllEquipItem();
    PLATFORM_CLASS_NAME("game.gameScene.allcard::AllEquipItem")

    // The icon of the record and its name below it.
    void setItemVo(model::IEquipmentVo* value);

    engine::text::TextField* itemNameTf() const { return _nameTf.get(); }
};

}  // namespace game::gameScene::allcard
