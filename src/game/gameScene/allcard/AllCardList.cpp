/*
 * Builds one row of handbook cells and counts those that are ready. Each id becomes either a
 * recorded item, whose icon reports through `loadOver` when its picture is there, or the camp's
 * placeholder, counted at once. When the count reaches the row's length the owner's callback runs,
 * which can happen while `addListData` is still in its loop.
 */
#include "game/gameScene/allcard/AllCardList.h"

#include <string>

#include "game/gameScene/allcard/AllCardItem.h"
#include "game/gameScene/allcard/AllEquipItem.h"
#include "game/managers/EquipmentManager.h"
#include "game/managers/NAssetManager.h"
#include "game/managers/SkillManager.h"
#include "game/managers/UserInfo.h"
#include "game/tools/Record.h"

namespace game::gameScene::allcard {

AllCardList::AllCardList(platform::Function loadOverFun) : _loadOverFun(std::move(loadOverFun)) {}

// Needs at least one id: an empty row has nothing to count and would never report to its owner.
void AllCardList::addListData(const std::vector<int32_t>& data, const platform::Json& userCards,
                              int32_t type) {
    auto* placeholder = managers::NAssetManager::getIconUI(
        managers::UserInfo::gi().camp == 1 ? "camp_renzhe" : "camp_haizai");
    // Counted before the first item: a cached picture reports while the row is being filled.
    _itemIdx = 0;
    _len = static_cast<int32_t>(data.size());
    // Keeps the row alive to the end of the loop, since the owner's callback can run inside it and
    // let go of its own reference.
    platform::Ref<AllCardList> self(this);
    for (size_t i = 0; i < data.size(); ++i) {
        const int32_t id = data[i];
        const platform::Json* entry = tools::Record::member(userCards, std::to_string(id));
        // Only a status that is present and 0 dims the cell: {"status": 0} does, {"status": 1} or
        // an entry without the field does not.
        const bool dimmed = entry && entry->is_object() &&
                            tools::Record::hasOwn(*entry, "status") &&
                            tools::Record::intField(*entry, "status") == 0;
        platform::Ref<engine::display::Sprite> item;
        if (type == 1) {
            auto card = platform::make<AllCardItem>();
            item = card;
            if (entry) {
                // Set before the icon is loaded, because a cached picture can report during the
                // call.
                card->loadOverFun = platform::Function::weak(this, &AllCardList::loadOver);
                card->setCardId(id);
                card->loadIcon(true);
                if (dimmed) card->addMask();
            } else {
                card->addDefIcon(placeholder);
                loadOver();
            }
        } else if (type == 2 || type == 3) {
            auto piece = platform::make<AllEquipItem>();
            item = piece;
            platform::Ref<platform::Object> vo;
            if (entry) {
                if (type == 2)
                    vo = managers::EquipmentManager::gi().getConfigEqVOById(id);
                else
                    vo = managers::SkillManager::gi().getConfigSkillVOById(id);
            }
            auto* record = dynamic_cast<model::IEquipmentVo*>(vo.get());
            if (record) {
                piece->loadOver = platform::Function::weak(this, &AllCardList::loadOver);
                piece->setItemVo(record);
                piece->loadItemIcon();
                if (dimmed) piece->addMask();
            } else {
                // Never held, or a template the tables do not list.
                piece->addDefIcon(placeholder);
                loadOver();
            }
        } else {
            // An unknown kind draws nothing but is still counted, or the row would never complete.
            loadOver();
            continue;
        }
        // Placed by index: five cells stand at 0, 124, 248, 372 and 496. A placeholder is counted
        // before it is added here, so the owner may hear of the full row just before its last cell
        // joins it.
        item->setX(static_cast<double>(i) * 124);
        addChild(item.get());
    }
}

void AllCardList::loadOver() {
    ++_itemIdx;
    if (_itemIdx == _len && _loadOverFun) _loadOverFun();
}

}  // namespace game::gameScene::allcard
