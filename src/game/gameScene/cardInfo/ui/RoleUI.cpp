/*
 * Builds and refreshes a horizontal strip of card heads. addRoleHead fills _headArr with one
 * wrapped head per open position; addListData copies that array to _iconDataArr and refills the
 * list if there is one; roleList creates the list from what _iconDataArr holds at that moment.
 * Later changes reuse the same head objects: updataHeadList gives them new cards, and
 * checkShowAddCard appends heads when more positions open. _allHeads keeps a reference to each
 * head that headItem wrapped, so that dispose can reach them.
 */
#include "game/gameScene/cardInfo/ui/RoleUI.h"

#include "game/managers/BaseManager.h"
#include "game/managers/CardManager.h"
#include "game/managers/FightingTeamManager.h"
#include "game/ui/fillList.h"
#include "platform/Array.h"
#include "platform/DynamicObject.h"
#include "toolkit/controls/renderers/DefaultListItemRenderer.h"
#include "toolkit/layout/HorizontalLayout.h"

namespace game::gameScene::cardInfo::ui {

RoleUI::RoleUI() = default;

RoleUI::~RoleUI() = default;

// Wraps a head for the list and records it in _allHeads; a head put into an item by other means
// would be missed by dispose.
platform::Value RoleUI::headItem(const platform::Ref<items::CardHeadIcon>& head) {
    _allHeads.push_back(head);
    auto item = platform::make<platform::DynamicObject>();
    item->set("iconField", platform::Value(head));
    return platform::Value(item);
}

// Undoes headItem. Both casts fail to null, so a value that is no item, or an item whose iconField
// is no head, yields nullptr.
items::CardHeadIcon* RoleUI::headOf(const platform::Value& item) {
    auto* object = dynamic_cast<platform::DynamicObject*>(item.asObject());
    return object ? dynamic_cast<items::CardHeadIcon*>(object->get("iconField").asObject())
                  : nullptr;
}

platform::Ref<items::CardHeadIcon> RoleUI::emptyHead() {
    auto head = platform::make<items::CardHeadIcon>(false, true, false);
    head->setScaleX(0.9);
    head->setScaleY(0.9);
    return head;
}

void RoleUI::roleList() {
    iconList = platform::make<toolkit::controls::List>();
    game::ui::fillList(*iconList, iconListConllection, _iconDataArr);
    auto layout = platform::make<toolkit::layout::HorizontalLayout>();
    layout->setVerticalAlign(toolkit::layout::HorizontalLayout::VERTICAL_ALIGN_JUSTIFY);
    layout->setGap(10);
    iconList->setLayout(toolkit::core::InterfaceRef<toolkit::layout::ILayout>(layout.get()));
    iconList->onClickItemFunction = platform::Function::weak(this, &RoleUI::onListItemClick);
    // Every tap toggles its item, so a tap on the head selected before reports too.
    iconList->setAllowMultipleSelection(true);
    iconList->setVerticalScrollPolicy("off");
    iconList->setHorizontalScrollPolicy("on");
    iconList->setItemRendererFactory([this] { return itemRendererFactory(); });
    iconList->setWidth(430);
    iconList->setHeight(120);
    iconList->setX(80);
    iconList->setY(13);
    addChild(iconList.get());
}

toolkit::core::InterfaceRef<toolkit::controls::renderers::IListItemRenderer>
RoleUI::itemRendererFactory() {
    auto renderer = platform::make<toolkit::controls::renderers::DefaultListItemRenderer>();
    // The renderer takes its icon from this key, which must match the one headItem writes and
    // headOf reads.
    renderer->setIconField("iconField");
    return toolkit::core::InterfaceRef<toolkit::controls::renderers::IListItemRenderer>(
        renderer.get());
}

// Appends without clearing _headArr, so it is for the first filling; later growth goes through
// checkShowAddCard.
void RoleUI::addRoleHead() {
    auto& team = managers::FightingTeamManager::gi();
    _totalCard = managers::BaseManager::gi().getShowAddCard(true);
    for (int32_t p = 0; p < _totalCard; ++p) {
        auto head = emptyHead();
        // Team positions count from 1 and the loop from 0, so head 0 shows the card at position 1.
        // With no card found, the head stays empty.
        const int32_t id = team.cardIdAt(p + 1);
        if (id > 0) {
            if (auto card = managers::CardManager::gi().getCardVoByCardId(id)) {
                head->setVo(card);
                head->loadIcon(true);
            }
        }
        _headArr.push_back(headItem(head));
    }
}

void RoleUI::addListData() {
    _iconDataArr = _headArr;
    if (iconList) game::ui::fillList(*iconList, iconListConllection, _iconDataArr);
}

void RoleUI::updataHeadList() {
    auto& team = managers::FightingTeamManager::gi();
    for (size_t i = 0; i < _headArr.size(); ++i) {
        const int32_t id = team.cardIdAt(static_cast<int32_t>(i) + 1);
        items::CardHeadIcon* head = headOf(_headArr[i]);
        if (id < 1 || !head) continue;
        if (auto card = managers::CardManager::gi().getCardVoByCardId(id)) {
            head->setVo(card);
            head->loadIcon(true);
        }
    }
}

void RoleUI::checkShowAddCard() {
    // The strip only grows: with 3 heads made and 5 positions open, two empty heads are appended
    // and _totalCard becomes 5. The new heads get their cards from a later updataHeadList.
    const int32_t open = managers::BaseManager::gi().getShowAddCard(true);
    if (_totalCard >= open) return;
    // One head for each newly open position, so that every position keeps its head.
    while (static_cast<int32_t>(_headArr.size()) < open) _headArr.push_back(headItem(emptyHead()));
    _totalCard = open;
    addListData();
}

// The index counts from 0 over the shown array, so it reflects the last addListData.
items::CardHeadIcon* RoleUI::getCurrHead(int32_t index) const {
    if (index < 0 || index >= static_cast<int32_t>(_iconDataArr.size())) return nullptr;
    return headOf(_iconDataArr[static_cast<size_t>(index)]);
}

void RoleUI::onListItemClick(int32_t) {}

void RoleUI::dispose() {
    for (const auto& head : _allHeads) head->dispose();
    _allHeads.clear();
    Sprite::dispose();
}

}  // namespace game::gameScene::cardInfo::ui
