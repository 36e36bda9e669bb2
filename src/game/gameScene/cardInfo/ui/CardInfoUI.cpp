/*
 * Keeps the pages of a card list in _cardArr and hands them to the list in a separate step.
 * addCardList builds the pages, and addListData copies them into _cardDataArr and fills the list,
 * so added pages show after the second step. Changes to a card go straight to the face inside its
 * page and need no refill. A finished scroll is passed as a page index to scrollListItem, which a
 * subclass overrides to follow the paging.
 */
#include "game/gameScene/cardInfo/ui/CardInfoUI.h"

#include "game/managers/BaseManager.h"
#include "game/managers/CardManager.h"
#include "game/managers/FightingTeamManager.h"
#include "game/tools/Record.h"
#include "game/ui/fillList.h"
#include "platform/Array.h"
#include "platform/DynamicObject.h"
#include "toolkit/controls/renderers/DefaultListItemRenderer.h"
#include "toolkit/events/ToolkitEventType.h"
#include "toolkit/layout/HorizontalLayout.h"

namespace game::gameScene::cardInfo::ui {

CardInfoUI::CardInfoUI() = default;

CardInfoUI::~CardInfoUI() = default;

// The key "content" must match the accessory field set in contentListItemRendererFactory, through
// which the renderer finds the face.
platform::Value CardInfoUI::pageItem(const platform::Ref<items::Card>& face) {
    auto item = platform::make<platform::DynamicObject>();
    item->set("content", platform::Value(face));
    return platform::Value(item);
}

// Gives null when the value is not a page object or its content is not a card, so callers test the
// result.
items::Card* CardInfoUI::faceOf(const platform::Value& item) {
    auto* object = dynamic_cast<platform::DynamicObject*>(item.asObject());
    return object ? dynamic_cast<items::Card*>(object->get("content").asObject()) : nullptr;
}

// Whoever later gives this face a card removes the label first, as updataListData and
// changeCardList do.
platform::Ref<items::Card> CardInfoUI::emptyFace() {
    auto face = platform::make<items::Card>(platform::Value(), nullptr, true, true, false);
    face->addCardLaber();
    return face;
}

items::Card* CardInfoUI::face(int32_t index) const {
    if (index < 0 || index >= static_cast<int32_t>(_cardArr.size())) return nullptr;
    return faceOf(_cardArr[static_cast<size_t>(index)]);
}

void CardInfoUI::addRoleList() {
    _cardList = platform::make<toolkit::controls::List>();
    // Takes up whatever addListData has already put in _cardDataArr, so the pages may be prepared
    // before the list exists.
    game::ui::fillList(*_cardList, _listConllection, _cardDataArr);
    auto layout = platform::make<toolkit::layout::HorizontalLayout>();
    layout->setPaddingTop(50);
    layout->setPaddingBottom(10);
    layout->setHorizontalAlign(toolkit::layout::HorizontalLayout::HORIZONTAL_ALIGN_CENTER);
    _cardList->setLayout(toolkit::core::InterfaceRef<toolkit::layout::ILayout>(layout.get()));
    _cardList->setSnapToPages(true);
    _cardList->setHasElasticEdges(false);
    _cardList->setVerticalScrollPolicy("off");
    _cardList->setHorizontalScrollPolicy("on");
    _cardList->setItemRendererFactory([this] { return contentListItemRendererFactory(); });
    _cardList->onClickItemFunction = platform::Function::weak(this, &CardInfoUI::onListItemTap);
    _cardList->setAllowMultipleSelection(true);
    _cardList->addEventListener(toolkit::events::ToolkitEventType::SCROLL_COMPLETE,
                                platform::Function::weak(this, &CardInfoUI::scrollComplete));
    // The width is one page, and setCardListPos counts in the same unit; the two must stay equal
    // for a position to land on a page edge.
    _cardList->setWidth(cardWitdh);
    _cardList->setHeight(600);
    _cardList->setX(136);
    _cardList->setY(236);
    addChild(_cardList.get());
}

toolkit::core::InterfaceRef<toolkit::controls::renderers::IListItemRenderer>
CardInfoUI::contentListItemRendererFactory() {
    auto renderer = platform::make<toolkit::controls::renderers::DefaultListItemRenderer>();
    renderer->setAccessoryField("content");
    return toolkit::core::InterfaceRef<toolkit::controls::renderers::IListItemRenderer>(
        renderer.get());
}

// Appends without clearing, so it expects an empty _cardArr. Team positions count from 1 and pages
// from 0: page 0 shows cardIdAt(1). A position whose id has no card record gets an empty face too,
// which keeps page and position aligned.
void CardInfoUI::addCardList() {
    auto& team = managers::FightingTeamManager::gi();
    const int32_t open = managers::BaseManager::gi().getShowAddCard(true);
    for (int32_t p = 0; p < open; ++p) {
        const int32_t id = team.cardIdAt(p + 1);
        platform::Ref<model::CardVo> card;
        if (id > 0) card = managers::CardManager::gi().getCardVoByCardId(id);
        platform::Ref<items::Card> face;
        if (card) {
            face = platform::make<items::Card>(platform::Value(), nullptr, true, true, false);
            face->setVo(card);
        } else {
            face = emptyFace();
        }
        _cardArr.push_back(pageItem(face));
    }
    // _totalCard counts the open positions, _cardNum the cards in the team: five open positions
    // with three cards give 5 and 3.
    _totalCard = open;
    _cardNum = team.cardNum;
}

// Without a list it still updates _cardDataArr and _totalLen.
void CardInfoUI::addListData() {
    _cardDataArr = _cardArr;
    if (_cardList) game::ui::fillList(*_cardList, _listConllection, _cardDataArr);
    _totalLen = static_cast<int32_t>(_cardDataArr.size());
}

// Rereads the placed cards from the team and leaves the page alone where the position has no card
// or no record is found.
void CardInfoUI::updataListData(bool refreshList) {
    auto& team = managers::FightingTeamManager::gi();
    for (size_t i = 0; i < _cardArr.size(); ++i) {
        const int32_t id = team.cardIdAt(static_cast<int32_t>(i) + 1);
        items::Card* card = faceOf(_cardArr[i]);
        if (id < 1 || !card) continue;
        if (auto record = managers::CardManager::gi().getCardVoByCardId(id)) {
            card->removeCardLaber();
            card->setVo(record);
        }
    }
    if (refreshList) addListData();
}

// Updates the basic values on the face, where changeCardList gives it a whole new record. An index
// outside the pages or a card without a positive cid is ignored.
void CardInfoUI::updataCardItem(int32_t index, const platform::Ref<model::CardVo>& cvo) {
    items::Card* card = face(index);
    if (card && cvo && cvo->cid > 0) card->updataBaseInfo(cvo);
}

void CardInfoUI::changeCardList(const platform::Ref<model::CardVo>& cvo, int32_t index,
                                bool isAdd) {
    items::Card* card = face(index);
    if (!card || !cvo) return;
    if (isAdd) {
        card->removeCardLaber();
        // Reads the count from the team, so the team must already contain the added card.
        _cardNum = managers::FightingTeamManager::gi().cardNum;
    }
    card->setVo(cvo);
}

// If three positions had pages and five are open now, two empty faces are added and the list is
// filled again. With no new position the list is left untouched.
void CardInfoUI::checkShowAddCard() {
    const int32_t open = managers::BaseManager::gi().getShowAddCard(true);
    if (_totalCard >= open) return;
    // A page for each newly open position.
    while (static_cast<int32_t>(_cardArr.size()) < open) _cardArr.push_back(pageItem(emptyFace()));
    _totalCard = open;
    addListData();
}

// With pages 366 wide, index 2 scrolls to 732.
void CardInfoUI::setCardListPos(int32_t index) {
    if (_cardList) _cardList->setHorizontalScrollPosition(static_cast<double>(cardWitdh) * index);
}

// By default a tap hides the list, and showCardList brings it back; a subclass that wants taps to
// do nothing overrides this.
void CardInfoUI::onListItemClick(int32_t) {
    if (_cardList) _cardList->setVisible(false);
}

void CardInfoUI::showCardList() {
    if (_cardList) _cardList->setVisible(true);
}

void CardInfoUI::scrollComplete(engine::events::Event*) {
    if (_cardList) scrollListItem(_cardList->horizontalPageIndex());
}

void CardInfoUI::scrollListItem(int32_t) {}

// Card money 500, second skill 100 and weapon 50 give 650 when the other parts are 0. The parts go
// through clampedSum, as overflow in a plain int32_t addition is undefined.
int32_t CardInfoUI::getTotalMoney(const model::CardVo& cvo) const {
    int32_t total = cvo.money;
    for (int32_t part :
         {cvo.skillMoney2, cvo.skillMoney3, cvo.weaponMoney, cvo.armorMoney, cvo.adornMoney})
        total = tools::Record::clampedSum(total, part);
    return total;
}

}  // namespace game::gameScene::cardInfo::ui
