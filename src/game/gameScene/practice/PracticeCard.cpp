/*
 * Turns the player's cards or fragments into rows of two heads and keeps track of which heads were
 * tapped. setCardData() takes a snapshot of the entries, then addPCard() and loadOver() alternate,
 * one row at a time, until finish() hands all the rows to the list and calls the owner back. Taps
 * only change the heads' counts and the _selItems list; the player's state is untouched until
 * saveData() books the choice and loads again, while revertData() undoes it. _generation ties each
 * row's report to the load that asked for it.
 */
#include "game/gameScene/practice/PracticeCard.h"

#include <algorithm>

#include "game/managers/CardManager.h"
#include "game/managers/EquipmentManager.h"
#include "game/managers/SkillManager.h"
#include "game/ui/fillList.h"
#include "game/utils/ArraySort.h"
#include "platform/Array.h"
#include "platform/DynamicObject.h"

namespace game::gameScene::practice {

using platform::Value;

namespace {

// What a fed card wore goes back to the store.
void freeWornOf(const model::CardVo& card) {
    for (int32_t id : {card.weapon, card.armor, card.adorn})
        if (id > 0)
            if (auto* piece = managers::EquipmentManager::gi().getEquipInfo(id))
                (*piece)["belonging"] = 0;
    for (int32_t id : {card.BSkillId1, card.BSkillId2})
        if (id > 0)
            if (auto* skill = managers::SkillManager::gi().getSkillInfo(id))
                (*skill)["belonging"] = 0;
}

// A list entry is a record whose "icon" field holds the row, as loadOver() packs it; anything else
// gives null.
PCardList* rowOf(const Value& entry) {
    auto* record = dynamic_cast<platform::DynamicObject*>(entry.asObject());
    return record ? dynamic_cast<PCardList*>(record->get("icon").asObject()) : nullptr;
}

}  // namespace

PracticeCard::PracticeCard(int32_t type, ClickFun clickFun, LoadOverFun loadOver)
    : _type(type), _clickFun(std::move(clickFun)), _loadOver(std::move(loadOver)) {}

PracticeCard::~PracticeCard() = default;

void PracticeCard::setRoll() {
    hasInit = true;
    _cardList = platform::make<toolkit::controls::List>();
    ui::fillList(*_cardList, iconListConllection, _listArr);
    // The first head's rarity banner reaches 12 to the left of it.
    _layout = ui::stackRows(*_cardList, {.gap = 8, .top = 15, .left = 12});
    _cardList->setSnapToPages(false);
    _cardList->setWidth(LIST_WIDTH);
    _cardList->setHeight(LIST_HEIGHT);
    addChild(_cardList.get());
}

std::vector<platform::Ref<model::CardVo>> PracticeCard::getData() const {
    auto& manager = managers::CardManager::gi();
    std::vector<platform::Ref<model::CardVo>> entries = _type == items::CardHeadItem::SHADOW
                                                            ? manager.getCardShadowData(false)
                                                            : manager.returnAllUserCards(true);
    // Missing records and fragment kinds with none left are dropped, so a kind used up by
    // saveData() is gone after the reload.
    if (_type == items::CardHeadItem::SHADOW)
        entries.erase(std::remove_if(entries.begin(), entries.end(),
                                     [](const auto& card) { return !card || card->amount <= 0; }),
                      entries.end());
    utils::ArraySort::sortArray(utils::ArraySort::CARD_RARITY, entries);
    std::reverse(entries.begin(), entries.end());
    return entries;
}

void PracticeCard::setCardData() {
    // Needed even for an empty load, because finish() uses the list without a check.
    if (!hasInit) setRoll();
    _userCards = getData();
    _listArr.clear();
    _itemIdx = 0;
    _len = static_cast<int32_t>(_userCards.size());
    // Rounds up, so an odd card gets a row of its own: 5 cards make 3 rows, and the last takes
    // index 4 alone.
    _itemLen = (_len + 1) / 2;
    // From here on, a row still waiting from an earlier load carries an old number and its report
    // is dropped instead of adding a stale row.
    ++_generation;
    if (_itemLen == 0) {
        // Nothing to build: the load is complete at once.
        finish();
        return;
    }
    addPCard();
}

// With 4 cards and all pictures ready, the first row reports from its constructor, loadOver()
// raises _itemIdx to 1 and calls back in here; _adding is set, so only _nextDue is noted and the
// loop builds row 2. When pictures come later, the loop ends after one row and that row's report
// starts the next.
void PracticeCard::addPCard() {
    // Rows whose pictures are served at once complete inside their construction: build them in
    // a loop rather than one inside another.
    if (_adding) {
        _nextDue = true;
        return;
    }
    _adding = true;
    do {
        _nextDue = false;
        std::vector<platform::Ref<model::CardVo>> entries;
        for (int32_t i = 2 * _itemIdx; i < std::min(_len, 2 * _itemIdx + 2); ++i)
            entries.push_back(_userCards[static_cast<size_t>(i)]);
        const int32_t generation = _generation;
        _building = platform::make<PCardList>(
            entries, _type, platform::Function::weak(this, &PracticeCard::clickHead),
            [this, generation](PCardList* row) {
                if (generation == _generation) loadOver(row);
            });
    } while (_nextDue);
    _adding = false;
}

void PracticeCard::loadOver(PCardList* pcard) {
    auto entry = platform::make<platform::DynamicObject>();
    // From here the entry holds the row, as _building is about to be replaced by the next row or
    // cleared.
    entry->set("icon", Value(pcard));
    _listArr.emplace_back(entry);
    ++_itemIdx;
    if (_itemIdx >= _itemLen)
        finish();
    else
        addPCard();
}

void PracticeCard::finish() {
    _building = nullptr;
    // The rows of the previous load go with the list's renderers.
    ui::fillList(*_cardList, iconListConllection, _listArr);
    // An empty list shows its plate only: nothing to scroll or touch.
    _cardList->setVisible(!_listArr.empty());
    ++_loads;
    if (_loadOver) _loadOver();
}

void PracticeCard::clickHead(engine::events::Event* evt) {
    auto* head = dynamic_cast<items::CardHeadItem*>(evt->currentTarget());
    // A head counted down to 0 takes no more taps, so the count never goes below zero here.
    if (!head || head->cardNum() <= 0) return;
    auto* card = dynamic_cast<model::CardVo*>(evt->data().asObject());
    if (!card) card = head->vo();
    if (!card) return;
    platform::Ref<items::CardHeadItem> kept(head);
    // A head is listed once however often it is tapped; how many were taken is read from the head
    // itself through cutNum().
    if (std::find(_selItems.begin(), _selItems.end(), kept) == _selItems.end())
        _selItems.push_back(kept);
    // Counted down before the report, so the callback already sees the new count.
    head->setCardNum(head->cardNum() - 1);
    if (_clickFun) _clickFun(card->cardId, card->cid, _type);
}

// Two taps on fragment 101 and one on 205 give "101":2,"205":1, in the order the heads were first
// tapped. The surrounding braces are left to the caller.
std::string PracticeCard::getShadowsStr() const {
    std::string text;
    for (const auto& head : _selItems) {
        if (!head->vo()) continue;
        if (!text.empty()) text += ",";
        text.append("\"").append(std::to_string(head->vo()->cardId)).append("\":");
        text += std::to_string(head->cutNum());
    }
    return text;
}

void PracticeCard::saveData() {
    if (_selItems.empty()) return;
    auto& manager = managers::CardManager::gi();
    for (const auto& head : _selItems) {
        model::CardVo* card = head->vo();
        if (!card) continue;
        // cutNum() is read before resetNum() below gives the head its count back.
        if (_type == items::CardHeadItem::SHADOW)
            manager.removeCardShadow(card->cardId, head->cutNum());
        if (head->cardNum() != 0) {
            head->resetNum();
        } else if (_type == items::CardHeadItem::CARD) {
            // The worn pieces are freed while the card's record is still at hand, then the card
            // leaves the player's state. A card head whose count is not yet 0 is only reset, and
            // its card stays.
            freeWornOf(*card);
            manager.removeAUserCardVo(card->cid);
        }
    }
    // Cleared before the reload, since the chosen heads belong to rows that are about to be
    // replaced.
    _selItems.clear();
    setCardData();
}

void PracticeCard::revertData() {
    for (const auto& head : _selItems) head->resetNum();
    _selItems.clear();
}

std::vector<PCardList*> PracticeCard::rows() const {
    std::vector<PCardList*> result;
    if (!iconListConllection) return result;
    // Read back from the list's own collection, so rows of a load still in progress do not appear
    // until finish() has run.
    const Value data = iconListConllection->data();
    if (auto* array = dynamic_cast<platform::Array*>(data.asObject()))
        for (const Value& entry : array->elements)
            if (auto* row = rowOf(entry)) result.push_back(row);
    return result;
}

std::vector<items::CardHeadItem*> PracticeCard::heads() const {
    std::vector<items::CardHeadItem*> result;
    for (PCardList* row : rows())
        for (const auto& head : row->heads()) result.push_back(head.get());
    return result;
}

void PracticeCard::dispose() {
    // Disposing each row cuts its load callback and those of its heads before the panel itself
    // goes.
    for (PCardList* row : rows()) row->dispose();
    _building = nullptr;
    _selItems.clear();
    Sprite::dispose();
}

}  // namespace game::gameScene::practice
