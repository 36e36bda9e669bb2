#pragma once

#include "engine/display/Image.h"
#include "engine/text/TextField.h"
#include "engine/textures/Texture.h"
#include "game/items/EquipmentItemIcon.h"
#include "game/tools/DrawRectangle.h"

namespace game::gameScene::allcard {

// A piece of equipment or a skill of the handbook, as AllCardItem is a card: its icon and name,
// dimmed when no longer held, or the camp's placeholder without a name.
class AllEquipItem : public items::EquipmentItemIcon {
public:
    AllEquipItem();
    PLATFORM_CLASS_NAME("game.gameScene.allcard::AllEquipItem")

    // The icon of the record and its name below it.
    void setItemVo(model::IEquipmentVo* value);
    void addMask();
    void addDefIcon(engine::textures::Texture* iconTex);

    engine::text::TextField* itemNameTf() const { return _nameTf.get(); }
    tools::DrawRectangle* mask() const { return _mask.get(); }
    engine::display::Image* iconImg() const { return _iconImg.get(); }

private:
    platform::Ref<engine::text::TextField> _nameTf;
    platform::Ref<tools::DrawRectangle> _mask;
    platform::Ref<engine::display::Image> _iconImg;
};

}  // namespace game::gameScene::allcard
