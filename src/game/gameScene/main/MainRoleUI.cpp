/*
 * Builds the line-up strip and keeps its slots in step with the team and the player's level. The
 * constructor makes only an empty list; addCardList and addOtherList then make the slots, and
 * addListData joins both groups and hands them to the list. Later updates go through _cardArr,
 * whose index is the line-up position counted from 0. The list and the arrays share the same slot
 * items, so a slot changed in place needs no refill, while a new slot does.
 */
#include "game/gameScene/main/MainRoleUI.h"

#include <cmath>
#include <string>

#include "game/Global.h"
#include "game/gameScene/main/MainCard.h"
#include "game/managers/BaseManager.h"
#include "game/managers/CardManager.h"
#include "game/managers/FightingTeamManager.h"
#include "game/model/CardInfoVo.h"
#include "game/ui/fillList.h"
#include "platform/Array.h"
#include "platform/DynamicObject.h"
#include "toolkit/controls/renderers/DefaultListItemRenderer.h"
#include "toolkit/layout/HorizontalLayout.h"

namespace game::gameScene::main {

namespace {

// Builds a fresh CardInfoVo for each call; a card without a rarity gives an empty string instead
// of failing on the missing value.
std::string rarityOf(int32_t cardId) {
    auto info = platform::make<model::CardInfoVo>(cardId);
    return info->rarity.value_or("");
}

// An open position without a card: the "D" frame and the add sign.
platform::Ref<MainCard> emptySlot() {
    auto card = platform::make<MainCard>();
    card->setCardBox("D");
    card->setCardAdd();
    return card;
}

}  // namespace

MainRoleUI::MainRoleUI() {
    roleList();
}

MainRoleUI::~MainRoleUI() = default;

platform::Value MainRoleUI::slotItem(const platform::Ref<MainCard>& card) {
    auto item = platform::make<platform::DynamicObject>();
    item->set("iconField", platform::Value(card));
    return platform::Value(item);
}

// Gives null when the value is no DynamicObject or its "iconField" holds no MainCard, so callers
// test the result before they use it.
MainCard* MainRoleUI::slotOf(const platform::Value& item) {
    auto* object = dynamic_cast<platform::DynamicObject*>(item.asObject());
    return object ? dynamic_cast<MainCard*>(object->get("iconField").asObject()) : nullptr;
}

void MainRoleUI::roleList() {
    iconList = platform::make<toolkit::controls::List>();
    ui::fillList(*iconList, iconListConllection, _iconDataArr);
    auto layout = platform::make<toolkit::layout::HorizontalLayout>();
    layout->setVerticalAlign(toolkit::layout::HorizontalLayout::VERTICAL_ALIGN_JUSTIFY);
    layout->setGap(5);
    iconList->setLayout(toolkit::core::InterfaceRef<toolkit::layout::ILayout>(layout.get()));
    iconList->setVerticalScrollPolicy("off");
    iconList->setHorizontalScrollPolicy("on");
    iconList->setItemRendererFactory([this] { return contentListItemRendererFactory(); });
    iconList->setWidth(Global::stageWidth - 10);
    iconList->setHeight(300);
    // The member pointer still dispatches virtually, so a tap reaches the override of a derived
    // class although the base constructor connects it.
    iconList->onClickItemFunction = platform::Function::weak(this, &MainRoleUI::onListItemClick);
    iconList->setAllowMultipleSelection(true);
    iconList->setX(10);
    iconList->setY(5);
    addChild(iconList.get());
}

toolkit::core::InterfaceRef<toolkit::controls::renderers::IListItemRenderer>
MainRoleUI::contentListItemRendererFactory() {
    auto renderer = platform::make<toolkit::controls::renderers::DefaultListItemRenderer>();
    renderer->setIconField("iconField");
    return toolkit::core::InterfaceRef<toolkit::controls::renderers::IListItemRenderer>(
        renderer.get());
}

// Appends without clearing _cardArr, so it is meant to run once; a second call would add each open
// position again.
void MainRoleUI::addCardList() {
    auto& team = managers::FightingTeamManager::gi();
    _hasCardNum = managers::BaseManager::gi().getShowAddCard(true);
    _cardNum = team.cardNum;
    for (int32_t i = 0; i < _hasCardNum; ++i) {
        // cardIdAt counts positions from 1 while the slots count from 0: slot 0 asks for position
        // 1.
        const int32_t id = team.cardIdAt(i + 1);
        platform::Ref<model::CardVo> record;
        if (id > 0) record = managers::CardManager::gi().getCardVoByCardId(id);
        // A position with an id but no record in CardManager also gets the empty slot, and then
        // keeps its "D" frame.
        platform::Ref<MainCard> card = record ? platform::make<MainCard>(record) : emptySlot();
        if (record) card->setCardBox(rarityOf(id));
        _cardArr.push_back(slotItem(card));
    }
}

void MainRoleUI::addOtherList() {
    // Reads the count addCardList stored, so that must run first. Seven open positions still get a
    // lock as the eighth slot; eight get none.
    if (_hasCardNum > 7) return;
    auto card = platform::make<MainCard>();
    card->setCardBox("D");
    card->setCardLock();
    _otherArr.push_back(slotItem(card));
}

void MainRoleUI::addListData() {
    _iconDataArr = _cardArr;
    _iconDataArr.insert(_iconDataArr.end(), _otherArr.begin(), _otherArr.end());
    if (iconList) ui::fillList(*iconList, iconListConllection, _iconDataArr);
}

void MainRoleUI::updataMainRole() {
    auto& team = managers::FightingTeamManager::gi();
    _hasCardNum = managers::BaseManager::gi().getShowAddCard(true);
    _cardNum = team.cardNum;
    for (int32_t i = 0; i < _hasCardNum; ++i) {
        const int32_t id = team.cardIdAt(i + 1);
        if (id < 1 || i >= static_cast<int32_t>(_cardArr.size())) continue;
        MainCard* card = slotOf(_cardArr[i]);
        if (!card) continue;
        // The existing MainCard is changed rather than replaced, so the list keeps its items.
        card->setCardVO(managers::CardManager::gi().getCardVoByCardId(id));
        card->setCardBox(rarityOf(id));
    }
}

void MainRoleUI::checkShowAddCard() {
    const int32_t open = managers::BaseManager::gi().getShowAddCard(true);
    if (_hasCardNum >= open) return;
    // With three slots and five open positions, i runs over 3 and 4 and adds two slots.
    for (int32_t i = _hasCardNum; i < open; ++i) _cardArr.push_back(slotItem(emptySlot()));
    _hasCardNum = open;
    addListData();
}

// Looks only at the open slots, so the index of the locked one gives null, as does an index out of
// range.
model::CardVo* MainRoleUI::getCurrCard(int32_t index) const {
    if (index < 0 || index >= static_cast<int32_t>(_cardArr.size())) return nullptr;
    MainCard* card = slotOf(_cardArr[index]);
    return card ? card->cardVO() : nullptr;
}

void MainRoleUI::onListItemClick(int32_t) {}

MainCard* MainRoleUI::slotAt(int32_t index) const {
    if (index < 0 || index >= static_cast<int32_t>(_iconDataArr.size())) return nullptr;
    return slotOf(_iconDataArr[index]);
}

}  // namespace game::gameScene::main
