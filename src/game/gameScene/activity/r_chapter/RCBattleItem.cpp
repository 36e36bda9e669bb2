/*
 * Draws one row of the list and lets it be refilled with another record. The constructor builds
 * every child once, with the card heads hidden, and setData then changes only their contents. Each
 * head reports to loadOverFun, which counts in _itemIdx, while snatchClick passes on the user id
 * that setData stored.
 */
#include "game/gameScene/activity/r_chapter/RCBattleItem.h"

#include <algorithm>

#include "engine/display/Image.h"
#include "engine/text/TextField.h"
#include "game/Global.h"
#include "game/items/CardHeadIcon.h"
#include "game/items/TextBgItem.h"
#include "game/managers/CardManager.h"
#include "game/tools/Lang.h"
#include "game/tools/Record.h"
#include "game/ui/WidgetAssets.h"
#include "game/ui/WordColours.h"
#include "game/ui/button/BlueButton.h"

namespace game::gameScene::activity::r_chapter {

RCBattleItem::RCBattleItem(platform::Function clickCallBack, platform::Function loadOverFun)
    : _clickCallBack(std::move(clickCallBack)), _loadOverFun(std::move(loadOverFun)) {
    if (auto skin = ui::WidgetAssets::getBgUI("u_contenA01"))
        addChild(platform::make<engine::display::Image>(skin.get()).get());
    // On the row's dark skin: the name in white, as the native engine's thin strokes soften the
    // cream to 4.3:1.
    _nameTf =
        platform::make<engine::text::TextField>(200, 40, "", Global::NAMEFONT, 22, 0xFFFFFF, true);
    _nameTf->setHAlign("left");
    _nameTf->setX(25);
    _nameTf->setY(5);
    addChild(_nameTf.get());
    _lvItem = platform::make<items::TextBgItem>("", items::TextBgItem::SMALL, 25, 0xFFFFFF, true);
    _lvItem->addIcon(items::TextBgItem::ILEVEL, -30, 0);
    _lvItem->setX(_nameTf->x() + 30);
    _lvItem->setY(60);
    addChild(_lvItem.get());
    // Weak hooks here and on the heads: the row owns these children, and owning references back
    // would form a cycle.
    _btn = platform::make<ui::button::BlueButton>(
        platform::Function::weak(this, &RCBattleItem::snatchClick),
        tools::Lang::gi().getBtn("snatch"));
    _btn->setBackSize(100, 60);
    _btn->setName("snatch");
    _btn->setX(510);
    _btn->setY(40);
    addChild(_btn.get());
    for (size_t i = 0; i < _items.size(); ++i) {
        auto head = platform::make<items::CardHeadIcon>(true, true, false);
        head->setScaleX(0.9);
        head->setScaleY(0.9);
        // The heads stand at x 170, 280 and 390, left of the button at 510.
        head->setX(170 + 110 * double(i));
        head->setY(26);
        head->loadOverFun = platform::Function::weak(this, &RCBattleItem::loadOverFun);
        head->setVisible(false);
        addChild(head.get());
        _items[i] = head;
    }
}

RCBattleItem::~RCBattleItem() = default;

void RCBattleItem::setData(const platform::Json& data) {
    using tools::Record;
    // Reset before the loadIcon calls below, so that a head reporting at once is still counted.
    _itemIdx = 0;
    _userId = Record::idField(data, "userid").value_or(0);
    _nameTf->setText(Record::textField(data, "name").value_or(""));
    _lvItem->setText(Record::textField(data, "level").value_or(""));
    // Only cards of the cards table: the heads would show no picture for another id.
    std::vector<int32_t> cards;
    if (const auto* list = Record::member(data, "cardsType"); list && list->is_array()) {
        for (const auto& entry : *list) {
            // Counts accepted cards, not entries, so a skipped id uses up no head: with 99
            // unknown, the list 5, 99, 7, 8, 9 shows 5, 7 and 8.
            if (cards.size() == _items.size()) break;
            const int32_t id = Record::intValue(entry);
            if (id > 0 && managers::CardManager::gi().getCardConfigData(id)) cards.push_back(id);
        }
    }
    for (size_t i = 0; i < _items.size(); ++i) {
        auto& head = _items[i];
        // The previous record may have filled more heads, so the spare ones are hidden again.
        if (i >= cards.size()) {
            head->setVisible(false);
            continue;
        }
        head->setVisible(true);
        head->setCardId(cards[i]);
        head->loadIcon(true);
        const auto* row = managers::CardManager::gi().getCardConfigData(cards[i]);
        head->setBoxIcon(row ? Record::textField(*row, "rarity").value_or("D") : "D");
    }
}

void RCBattleItem::snatchClick() {
    if (_clickCallBack) _clickCallBack(_userId);
}

void RCBattleItem::loadOverFun() {
    // Tests for equality, so the callback runs on the third report alone; a fourth raises the
    // count to 4 and stays silent until setData resets it.
    if (++_itemIdx == 3 && _loadOverFun) _loadOverFun();
}

}  // namespace game::gameScene::activity::r_chapter
