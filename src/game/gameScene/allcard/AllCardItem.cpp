/*
 * Fills a handbook cell for a card: name and frame come from the card's config row, with an empty
 * name and rarity "D" when the row or the field is missing.
 */
#include "game/gameScene/allcard/AllCardItem.h"

#include "game/managers/CardManager.h"
#include "game/tools/Record.h"

namespace game::gameScene::allcard {

AllCardItem::AllCardItem() : HandbookItem(true) {
    addName(120, 100);
}

void AllCardItem::setCardId(int32_t value) {
    items::CardHeadIcon::setCardId(value);
    const platform::Json* row = managers::CardManager::gi().getCardConfigData(value);
    _nameTf->setText(row ? tools::Record::textField(*row, "name").value_or("") : "");
    setBoxIcon(row ? tools::Record::textField(*row, "rarity").value_or("D") : "D");
}

}  // namespace game::gameScene::allcard
