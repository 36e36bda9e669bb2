#pragma once

#include "engine/display/Sprite.h"
#include "game/items/Equipment.h"
#include "game/items/SkillIcon.h"
#include "platform/Value.h"

namespace game::gameScene::duplication {

// A small reward icon: the equipment or the skill of a reward entry ("type" "equipment" or
// "skill", "id"), one icon at a time.
class AwardItem : public engine::display::Sprite {
public:
    AwardItem();
    PLATFORM_CLASS_NAME("game.gameScene.duplication::AwardItem")

    void setData(const platform::Json& obj);

    items::Equipment* equipIcon() const { return _equipIcon.get(); }
    items::SkillIcon* skillIcon() const { return _skillIcon.get(); }

private:
    platform::Ref<items::SkillIcon> _skillIcon;
    platform::Ref<items::Equipment> _equipIcon;
};

}  // namespace game::gameScene::duplication
