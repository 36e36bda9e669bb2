#pragma once

#include <cstdint>

#include "game/items/Equipment.h"
#include "game/model/SkillVo.h"

namespace game::items {

// A skill icon: "skill_" + the record's `skillId`, or its `id` when `skillId` is 0, loaded as a
// skill picture; otherwise it behaves as the equipment icon.
class SkillIcon : public Equipment {
public:
    // vo must be a skill record (or null).
    explicit SkillIcon(model::IEquipmentVo* vo, bool loadIconNow = true);
    PLATFORM_CLASS_NAME("game.items::SkillIcon")

    void setImgKey(int32_t value) override;
    void addCardIcon() override;

    platform::Ref<model::SkillVo> svo;

protected:
    void transformationVo() override;
    void makeLink() override;
};

}  // namespace game::items
