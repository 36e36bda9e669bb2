/*
 * Turns a skill record into the picture key of its icon and lets the equipment icon do the
 * loading.
 */
#include "game/items/SkillIcon.h"

#include "game/tools/TextureLoader.h"

namespace game::items {

// The base gets neither record nor load, because virtual calls from its constructor would not
// reach the overrides here.
SkillIcon::SkillIcon(model::IEquipmentVo* vo, bool loadIconNow) : Equipment(nullptr, false) {
    _vo = platform::Ref<platform::Object>(dynamic_cast<platform::Object*>(vo));
    transformationVo();
    if (loadIconNow) addCardIcon();
}

void SkillIcon::transformationVo() {
    if (_vo) svo = platform::Ref<model::SkillVo>(dynamic_cast<model::SkillVo*>(_vo.get()));
}

void SkillIcon::setImgKey(int32_t value) {
    _imgKey = "skill_" + std::to_string(value);
    addImage();
}

void SkillIcon::addCardIcon() {
    if (svo) setImgKey(svo->skillId != 0 ? svo->skillId : svo->id);
}

void SkillIcon::makeLink() {
    romoteType = tools::TextureLoader::SKILLEQUIPMENT;
}

}  // namespace game::items
