/*
 * Shows one reward entry as an icon, looking its id up in the equipment or skill configuration and
 * replacing whatever the previous setData call showed.
 */
#include "game/gameScene/duplication/AwardItem.h"

#include "game/managers/EquipmentManager.h"
#include "game/managers/SkillManager.h"
#include "game/tools/Record.h"

namespace game::gameScene::duplication {

AwardItem::AwardItem() = default;

void AwardItem::setData(const platform::Json& obj) {
    // The old icons go before the entry is looked at, so an entry without a text type, of another
    // type or with an unknown id leaves the item empty. An icon since moved to another parent is
    // not removed from there.
    if (_equipIcon && _equipIcon->parent() == this) removeChild(_equipIcon.get());
    if (_skillIcon && _skillIcon->parent() == this) removeChild(_skillIcon.get());
    _equipIcon = nullptr;
    _skillIcon = nullptr;
    const platform::Json* type = tools::Record::member(obj, "type");
    if (!type || !type->is_string()) return;
    const int32_t id = tools::Record::intField(obj, "id");
    if (*type == "equipment") {
        auto record = managers::EquipmentManager::gi().getConfigEqVOById(id);
        if (!record) return;
        _equipIcon = platform::make<items::Equipment>(record.get(), true);
        addChild(_equipIcon.get());
    } else if (*type == "skill") {
        auto record = managers::SkillManager::gi().getConfigSkillVOById(id);
        if (!record) return;
        _skillIcon = platform::make<items::SkillIcon>(record.get(), true);
        addChild(_skillIcon.get());
    }
}

}  // namespace game::gameScene::duplication
