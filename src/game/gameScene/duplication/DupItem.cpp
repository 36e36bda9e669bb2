/*
 * Gives both row operations empty bodies, so a subclass overrides just the one it needs.
 */
#include "game/gameScene/duplication/DupItem.h"

namespace game::gameScene::duplication {

DupItem::DupItem() = default;

void DupItem::setDupData(const platform::Ref<model::DuplicateVO>&, int32_t) {}

void DupItem::setDepictInfo(const std::string&) {}

}  // namespace game::gameScene::duplication
