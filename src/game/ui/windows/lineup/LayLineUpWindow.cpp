/*
 * Slots are built in initPopUpUI and refilled at each opening, where _cards takes the leading
 * entries of _items, so a position in _cards is also that slot's index. The slots report taps with
 * this index: a face tap moves _selectIdx, and a change button swaps with the slot _selectIdx
 * names. Swaps stay in the slots until the sure button sends their card ids. The save reply and
 * the closing path both run _callFun, and _closed keeps either from acting on a window already
 * closed.
 */
#include "game/ui/windows/lineup/LayLineUpWindow.h"

#include <algorithm>

#include "game/gameScene/cardInfo/CardSendURL.h"
#include "game/managers/CardManager.h"
#include "game/managers/FightingTeamManager.h"
#include "game/tools/Lang.h"
#include "game/ui/windows/placeTwoButtons.h"

namespace game::ui::windows::lineup {

LayLineUpWindow::LayLineUpWindow() : BasePopUp("", BIG) {}

LayLineUpWindow::~LayLineUpWindow() = default;

LayLineUpWindow* LayLineUpWindow::gi() {
    if (!instance) instance = create<LayLineUpWindow>();
    return instance.get();
}

const RunState::Entry LayLineUpWindow::runState{RunState::Part::Screens, [] {
                                                    if (instance) instance->destory(true);
                                                    instance = nullptr;
                                                }};

void LayLineUpWindow::initPopUpUI() {
    BasePopUp::initPopUpUI();
    closeBtn()->setVisible(false);
    setCloseBtnVis(false);
    _listSpr = platform::make<engine::display::Sprite>();
    _popUp->addChild(_listSpr.get());
    auto& lang = tools::Lang::gi();
    _cancelBtn = platform::make<button::GreenBigButton>(
        platform::Function::weak(this, &LayLineUpWindow::onCancel), lang.getBtn("cancel"));
    _sureBtn = platform::make<button::GreenBigButton>(
        platform::Function::weak(this, &LayLineUpWindow::onSure), lang.getBtn("sure"));
    _popUp->addChild(_cancelBtn.get());
    _popUp->addChild(_sureBtn.get());
    _cancelBtn->setY(contentHight - 100);
    _sureBtn->setY(_cancelBtn->y());
    placeTwoButtons(_cancelBtn.get(), _sureBtn.get(), contentWidth);
    for (int32_t p = 0; p < SLOTS; ++p) {
        auto slot = platform::make<LineUpCardItem>();
        slot->index = p;
        // Slot 5 lands in column 5 % 4 = 1 and row 5 / 4 = 1, so at x 125, y 260.
        slot->setX((p % 4) * 125);
        slot->setY((p / 4) * 260);
        _listSpr->addChild(slot.get());
        _items.push_back(slot);
    }
    // Centred by the slots' pitch: the slots' pictures may reach beyond it.
    _listSpr->setX((contentWidth - 4 * 125) / 2);
    _listSpr->setY(150);
}

// Bounded by the open slots, not by all eight, so a stale or negative index gives null and callers
// must test for it.
LineUpCardItem* LayLineUpWindow::card(int32_t idx) const {
    return idx >= 0 && idx < static_cast<int32_t>(_cards.size()) ? _cards[idx].get() : nullptr;
}

void LayLineUpWindow::openLayLineUpWindow(platform::Function callFun, int32_t selectIdx) {
    setPopUpType(tools::Lang::gi().getUI("lineupsetting"), BIG);
    _callFun = std::move(callFun);
    _cards.clear();
    _cardIds.clear();
    auto& team = managers::FightingTeamManager::gi();
    // A count outside the eight slots is held to them.
    const int32_t n = std::clamp(team.cardNum, 0, SLOTS);
    for (int32_t p = 0; p < n; ++p) {
        // Line-up positions count from 1 while slots count from 0. An id of 0 or less leaves the
        // card null, yet the slot still counts as open.
        const int32_t id = team.cardIdAt(p + 1);
        platform::Ref<model::CardVo> vo;
        if (id > 0) vo = managers::CardManager::gi().getCardVoByCardId(id);
        LineUpCardItem* slot = _items[p].get();
        // Clears the selection look left by an earlier opening; a slot that never held a card has
        // no button or glow yet, so nothing happens there.
        slot->setChangeBtnVis(true);
        slot->setVo(vo);
        slot->index = p;
        slot->changeFun = platform::Function::weak(this, &LayLineUpWindow::onChangeClick);
        slot->clickHeadFun = platform::Function::weak(this, &LayLineUpWindow::onCardHead);
        _cards.push_back(_items[p]);
        _cardIds.push_back(id);
    }
    // The selection goes to a card: an index without one selects the first filled slot.
    int32_t selected = selectIdx;
    if (!card(selected) || !card(selected)->vo()) {
        selected = -1;
        for (int32_t p = 0; p < static_cast<int32_t>(_cards.size()); ++p)
            if (_cards[p]->vo()) {
                selected = p;
                break;
            }
    }
    // Takes the same path as a tap, so the slot's look and _selectIdx change together;
    // clickHeadFun must already be set for that.
    if (selected >= 0) _cards[selected]->onCardClick(nullptr);
}

void LayLineUpWindow::onCardHead(int32_t idx) {
    // The tapped slot has already hidden its own change button. Without the index test, tapping
    // the selected slot again would bring that button back.
    if (LineUpCardItem* previous = card(_selectIdx); previous && _selectIdx != idx)
        previous->setChangeBtnVis(true);
    _selectIdx = idx;
}

void LayLineUpWindow::onChangeClick(int32_t idx) {
    LineUpCardItem* a = card(_selectIdx);
    LineUpCardItem* b = card(idx);
    // Swaps need two cards: an empty slot takes part in none.
    if (!a || !b || a == b || !a->vo() || !b->vo()) return;
    // Both cards are held before either slot changes: after the first changeCard, a->vo() is
    // already b's card.
    const platform::Ref<model::CardVo> aCard(a->vo());
    const platform::Ref<model::CardVo> bCard(b->vo());
    a->changeCard(bCard);
    b->changeCard(aCard);
    a->setChangeBtnVis(true);
    b->setChangeBtnVis(false);
    // With slot 0 selected and change pressed on slot 2, the selected card now sits in slot 2,
    // which becomes the selection.
    _selectIdx = idx;
}

void LayLineUpWindow::onSure() {
    // Empty slots are skipped, so cards in slots 0 and 2 give a list of two ids.
    std::vector<int32_t> ids;
    for (const auto& slot : _cards)
        if (slot->vo()) ids.push_back(slot->vo()->cardId);
    gameScene::cardInfo::CardSendURL::saveLayout(
        ids, platform::Function::weak(this, &LayLineUpWindow::saveCallBack));
}

void LayLineUpWindow::saveCallBack() {
    // Keeps the window alive while the callback runs, since closing drops the instance reference.
    platform::Ref<LayLineUpWindow> self(this);
    // A reply after the window closed closes nothing.
    if (_closed || !_callFun) return;
    const platform::Function callback = _callFun;
    callback(1);
    if (!_closed) onClose(false);
}

void LayLineUpWindow::onClose(bool) {
    platform::Ref<LayLineUpWindow> self(this);
    if (_closed) return;
    // Set before the callback runs, so a callback that closes this window again returns at the
    // check above.
    _closed = true;
    // Forgotten first: a callback that opens the window again gets a new one.
    if (instance.get() == this) instance = nullptr;
    const platform::Function callback = _callFun;
    if (callback) callback(2);
    // Released only after the callback, which can still read the slots.
    _items.clear();
    _cards.clear();
    _cardIds.clear();
    while (_listSpr->numChildren() > 0) _listSpr->removeChildAt(0, true);
    BasePopUp::onClose(true);
}

}  // namespace game::ui::windows::lineup
