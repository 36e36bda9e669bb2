/*
 * Keeps one selected position in _index and redraws the details from whatever card the line-up
 * holds there. Head taps, page scrolling and setCardInfo store a new index and go through
 * setSelectByIdx, which looks the card up again and passes it to selectCard. A tap on a face leads
 * to the card window or the card office, leaving the target position in CardSendURL for the later
 * save. Results return through handOver, whose handlers fetch the card again before drawing. The
 * widgets exist only after initialize, so several entry points test for them first.
 */
#include "game/gameScene/cardInfo/CardInfoScene.h"

#include <cmath>
#include <string>

#include "game/Global.h"
#include "game/gameScene/IMainFrame.h"
#include "game/gameScene/SceneController.h"
#include "game/gameScene/cardInfo/CardSendURL.h"
#include "game/items/ItemArt.h"
#include "game/managers/CardManager.h"
#include "game/managers/FightingTeamManager.h"
#include "game/managers/SoundManager.h"
#include "game/managers/StandIns.h"
#include "game/tools/Lang.h"
#include "game/ui/WidgetAssets.h"
#include "game/ui/windows/cardInfo/CardInfoWindow.h"
#include "game/ui/windows/lineup/LayLineUpWindow.h"
#include "platform/Convert.h"
#include "platform/Trace.h"

namespace game::gameScene::cardInfo {

namespace {

using game::ui::windows::cardInfo::CardInfoWindow;
using game::ui::windows::lineup::LayLineUpWindow;

// The sound of a card or piece changing hands.
constexpr int32_t EXCHANGE_SOUND = 3;

// A missing argument counts as 0. A "setCardInfo" without arguments thus arrives as id 0 and index
// -1, which shows the current position again.
int32_t cardInfoArg(const std::vector<platform::Value>& args, size_t i) {
    return i < args.size() ? platform::toInt32(args[i]) : 0;
}

}  // namespace

CardInfoScene::CardInfoScene() = default;

CardInfoScene::~CardInfoScene() = default;

void CardInfoScene::install() {
    SceneController::registerFactory("cardInfo", [](const platform::Function&) {
        return platform::Ref<engine::display::DisplayObject>(platform::make<CardInfoScene>());
    });
    // The lambda reads DEFAULT_CID when it is called, so a slot save gets the card shown at that
    // moment, not the one at installation.
    managers::StandIns::cardInfoDefaultCid = [] { return DEFAULT_CID; };
}

// The value -1 stands for no card shown yet. DEFAULT_CVO is an owning reference, so clearing it
// also lets go of the old card record.
const RunState::Entry CardInfoScene::runState{RunState::Part::Values, [] {
                                                  DEFAULT_CID = -1;
                                                  DEFAULT_CVO = nullptr;
                                              }};

// The first call builds the widgets; later calls keep them and only redraw the current position,
// whose card may have changed meanwhile.
void CardInfoScene::initialize() {
    if (!_isInit) {
        using game::ui::WidgetAssets;
        using items::ItemArt;
        // The callback is bound weakly because the scene owns the panel: a strong one would make
        // the two keep each other alive.
        _rolePan = platform::make<RolePan>(
            platform::Function::weak(this, &CardInfoScene::clickHeadHandler), true);
        addChild(_rolePan.get());
        _rolePan->setY(40);
        _layBtn = platform::make<tools::BaseButton>(
            WidgetAssets::getButtonUI("u_lineup").get(),
            platform::Function::weak(this, &CardInfoScene::layLineUp),
            tools::Lang::gi().getBtn("laylineup"), nullptr);
        _layBtn->setBackSize(70, 105);
        _layBtn->setX(562);
        _layBtn->setY(58);
        addChild(_layBtn.get());
        _baseInfo = platform::make<CardBaseInfo>(CardBaseInfo::BASE_INFO, CardBaseInfo::ONEROW, 150,
                                                 false, nullptr);
        addChild(_baseInfo.get());
        _baseInfo->setY(180);
        _bgImg = ItemArt::image(WidgetAssets::getBgUI("u_contentbgb"), "u_contentbgb");
        addChild(_bgImg.get());
        // Centres a width of 364: on a stage 640 wide, x becomes 138.
        _bgImg->setX((Global::stageWidth - 364) / 2);
        _bgImg->setY(220);
        _combInfo = platform::make<game::ui::gameUI::CardCombInfo>();
        addChild(_combInfo.get());
        _combInfo->setX(190);
        // The blocks below hang on the stat block's y: 180 gives 700 here and 780 for the price
        // plate, so moving the stat block moves both.
        _combInfo->setY(_baseInfo->y() + 520);
        _totalPrice = platform::make<CardTotalPrice>();
        addChild(_totalPrice.get());
        _totalPrice->setX(175);
        _totalPrice->setY(_combInfo->y() + 80);
        _skillPan = platform::make<CardEquipment>(CardEquipment::SKILL);
        addChild(_skillPan.get());
        _skillPan->setX(20);
        _skillPan->setY(308);
        _equipPan = platform::make<CardEquipment>(CardEquipment::EQUIPMENT);
        addChild(_equipPan.get());
        _equipPan->setX(520);
        _equipPan->setY(308);
        // A row reports false when its info window opens and true when it closes, which hides the
        // card faces for that time.
        _skillPan->onOpenClick = platform::Function::weak(this, &CardInfoScene::openEquipWindow);
        _equipPan->onOpenClick = platform::Function::weak(this, &CardInfoScene::openEquipWindow);
        // Lists and heads are filled after both slot rows exist, since setSelectByIdx does nothing
        // without them and a selection made during the filling would be lost.
        addRoleList();
        addCardList();
        addListData();
        _rolePan->addHeadData();
        _isInit = true;
    } else {
        setSelectByIdx();
    }
    setMainBg(false, true);
    if (auto* frame = IMainFrame::current()) {
        frame->setHeaderVisible(false);
        frame->setSideButtonsVisible(false);
    }
    // Both the first build and a later return end here with the widgets in place, so a listener
    // can select a position at once.
    dispatchEventWith(SCENEREADY);
}

void CardInfoScene::switchIn() {
    showCardList();
}

// The callback is ignored, so no handler reports back through it. An unknown name leaves a trace
// and changes nothing.
void CardInfoScene::handOver(std::string_view name, const std::vector<platform::Value>& args,
                             const platform::Function&) {
    if (name == "setCardInfo")
        setCardInfo(cardInfoArg(args, 0), args.size() > 1 ? cardInfoArg(args, 1) : -1);
    else if (name == "changeSelectCard")
        changeSelectCard(cardInfoArg(args, 0));
    else if (name == "updataCardSkill")
        updataCardSkill();
    else if (name == "updataCardEquip")
        updataCardEquip();
    else if (name == "checkShowAddCard")
        checkShowAddCard();
    else if (name == "noviceCard")
        noviceCard(cardInfoArg(args, 0), cardInfoArg(args, 1));
    else
        platform::trace("CardInfoScene: no hand-over \"" + std::string(name) + "\"");
}

// Goes from position to card id to owned card. An id of 0 or less gives null without asking the
// CardManager, so null covers both an empty place and a card that is not owned.
platform::Ref<model::CardVo> CardInfoScene::cardAt(int32_t position) {
    const int32_t cardId = managers::FightingTeamManager::gi().getCardIdByPos(position);
    return cardId > 0 ? managers::CardManager::gi().getCardVoByCardId(cardId) : nullptr;
}

// An index from 0 wins over the id: (57, 2) selects the third position whatever card 57 is. With
// index -1 the id is turned into its line-up position. With neither, _index stays and is shown
// again.
void CardInfoScene::setCardInfo(int32_t selectId, int32_t selectIdx) {
    if (Global::refreshCInfo) Global::refreshCInfo = false;
    if (selectIdx >= 0) {
        if (selectIdx >= _totalCard) return;
        _index = selectIdx;
    } else if (selectId > 0) {
        auto card = managers::CardManager::gi().getAUserCardVo(selectId);
        if (!card) return;
        const int32_t position = managers::FightingTeamManager::gi().getCardPosition(card->cardId);
        if (position < 0 || position >= _totalCard) return;
        _cardVo = card;
        _index = position;
    }
    // Before initialize there is nothing to draw, so only the stored index remains.
    if (!_rolePan) return;
    _rolePan->selectRole(_index, true);
    clickHeadHandler(_index);
}

// Used for head taps, where the strip already shows the choice: only the details and the card
// faces have to follow.
void CardInfoScene::clickHeadHandler(int32_t index) {
    if (index < 0 || index >= _totalCard) return;
    _index = index;
    setSelectByIdx();
    setCardListPos(_index);
}

// The reverse of clickHeadHandler: the faces have already moved, so the head strip follows.
// Dropping an unchanged index spares a redraw when scrolling settles on the same face.
void CardInfoScene::scrollListItem(int32_t index) {
    if (index == _index || index < 0 || index >= _totalCard) return;
    _index = index;
    setSelectByIdx();
    _rolePan->selectRole(_index, true);
}

// Positions from _cardNum up are empty without a lookup: with three cards placed, indexes 0 to 2
// are looked up and 3 is not. An empty position leaves _cardVo and DEFAULT_CID at the card shown
// before.
void CardInfoScene::setSelectByIdx() {
    if (!_skillPan) return;
    platform::Ref<model::CardVo> card = _index < _cardNum ? cardAt(_index) : nullptr;
    platform::testTrace("card detail place " + std::to_string(_index + 1) +
                        (card ? ": card " + std::to_string(card->cid) : ": empty"));
    if (card) {
        setInfoVis(true);
        // Set before selectCard fills the rows, so they already count as showing a line-up card.
        _skillPan->hasWear = true;
        _equipPan->hasWear = true;
        _cardVo = card;
        selectCard();
        return;
    }
    // An empty position, or one whose card the player does not own.
    setInfoVis(false);
    _skillPan->setDefaultInfo();
    _equipPan->setDefaultInfo();
}

void CardInfoScene::selectCard() {
    if (!_cardVo) return;
    // Slot saves read DEFAULT_CID as the wearer, so it has to change together with the card in the
    // two rows.
    DEFAULT_CID = _cardVo->cid;
    DEFAULT_CVO = _cardVo;
    _skillPan->setEquipments(_cardVo);
    _equipPan->setEquipments(_cardVo);
    _baseInfo->setBaseDate(platform::Value(_cardVo), CardBaseInfo::ONEROW, true, 0xFFFFFF, 80,
                           false);
    _combInfo->setCombInfo(*_cardVo, true);
    _totalPrice->setTotalPrice(getTotalMoney(*_cardVo));
    updataCardItem(_index, _cardVo);
}

void CardInfoScene::setInfoVis(bool cardbool) {
    _baseInfo->setVisible(cardbool);
    _combInfo->setVisible(cardbool);
    _totalPrice->setVisible(cardbool);
}

void CardInfoScene::onListItemClick(int32_t index) {
    if (index < 0 || index >= _totalCard) return;
    CardInfoUI::onListItemClick(index);
    // With three cards placed, a tap on index 4 still targets index 3, because _cardNum is also
    // the first free index.
    if (index > _cardNum - 1) {
        // The line-up fills its places in order: the chosen card goes to the first free one,
        // which is the position selected and shown from here on.
        CardSendURL::selectIdx = _cardNum;
        CardSendURL::isAddCard = true;
        _index = _cardNum;
        _rolePan->selectRole(_index, true);
        setCardListPos(_index);
        setSelectByIdx();
        SceneController::gi()->gotoCardOfficeScene("CHANGE_LIST", 0);
        return;
    }
    // Remembers the tapped place before any window opens; saveExchangeCard later reads both fields
    // to decide which card is replaced.
    CardSendURL::selectIdx = index;
    CardSendURL::isAddCard = false;
    auto card = cardAt(index);
    // Without a window there is no close callback to bring the faces back, so the list is shown
    // here.
    if (!card) {
        showCardList();
        return;
    }
    // The window's training and inheritance buttons pass _cardVo on, so it must be the tapped card
    // before the window opens.
    _cardVo = card;
    DEFAULT_CID = _cardVo->cid;
    DEFAULT_CVO = _cardVo;
    auto* window = CardInfoWindow::gi();
    window->makeAWindow(_cardVo, "changecard",
                        platform::Function::weak(this, &CardInfoScene::onChangeCard), "trainning",
                        platform::Function::weak(this, &CardInfoScene::onTrainClick), "inheritance",
                        platform::Function::weak(this, &CardInfoScene::onInherClick));
    window->addPopUp();
    window->onCloseFun = platform::Function::weak(this, &CardInfoScene::onCloseCardWindow);
}

void CardInfoScene::closeCardWindow() {
    if (auto* window = CardInfoWindow::current()) window->closeWindow();
}

void CardInfoScene::onCloseCardWindow() {
    showCardList();
}

// The tap that opened the window has already set selectIdx and cleared isAddCard, so the card
// chosen in the office replaces this one.
void CardInfoScene::onChangeCard() {
    closeCardWindow();
    SceneController::gi()->gotoCardOfficeScene("CHANGE_LIST", 0);
}

void CardInfoScene::onTrainClick() {
    closeCardWindow();
    SceneController::gi()->gotoCardTrainScene(platform::Value(_cardVo));
}

void CardInfoScene::onInherClick() {
    closeCardWindow();
    SceneController::gi()->gotoCardInherScene(platform::Value(_cardVo), 1, 1);
}

// The faces stay hidden until layCallBack shows them again, whatever the window's result.
void CardInfoScene::layLineUp() {
    if (_cardList) _cardList->setVisible(false);
    auto* window = LayLineUpWindow::gi();
    window->openLayLineUpWindow(platform::Function::weak(this, &CardInfoScene::layCallBack),
                                _index);
    window->addPopUp();
}

// Only result 1 means that the line-up has to be redrawn. _index is kept, so the same position may
// now show another card.
void CardInfoScene::layCallBack(int32_t type) {
    showCardList();
    if (type != 1) return;
    updataListData(true);
    _rolePan->updataHeadList();
    SceneController::gi()->refreshHomeScene(1);
    setSelectByIdx();
    setCardListPos(_index);
}

// Puts the chosen card at _index, which onListItemClick moved to the free place when adding. Faces
// and heads take the card first; setSelectByIdx comes after them because it looks up only
// positions below _cardNum.
void CardInfoScene::changeSelectCard(int32_t cid) {
    auto card = managers::CardManager::gi().getAUserCardVo(cid);
    if (!card || !_rolePan) return;
    managers::SoundManager::playActionSound(EXCHANGE_SOUND);
    _cardVo = card;
    _rolePan->changeCardHead(_cardVo, _index);
    changeCardList(_cardVo, _index, CardSendURL::isAddCard);
    setSelectByIdx();
    SceneController::gi()->refreshHomeScene(1);
}

// Fetches the card again by DEFAULT_CID, since _cardVo may still be the record from before the
// save. The position has not changed, so selectCard is enough.
void CardInfoScene::updataCardSkill() {
    auto card = managers::CardManager::gi().getAUserCardVo(DEFAULT_CID);
    if (!card || !_skillPan) return;
    managers::SoundManager::playActionSound(EXCHANGE_SOUND);
    _cardVo = card;
    selectCard();
}

// Skills and equipment share one refresh because selectCard fills both rows.
void CardInfoScene::updataCardEquip() {
    updataCardSkill();
}

void CardInfoScene::checkShowAddCard() {
    CardInfoUI::checkShowAddCard();
    if (_rolePan) _rolePan->checkShowAddCard();
}

void CardInfoScene::openEquipWindow(bool isOpen) {
    if (!_cardList) return;
    _cardList->setVisible(isOpen);
    platform::testTrace(isOpen ? "card detail list shown" : "card detail list hidden");
}

// Type 1 passes the step on to the equipment row; any other type taps the second place.
void CardInfoScene::noviceCard(int32_t type, int32_t sty) {
    if (type == 1) {
        if (_equipPan) _equipPan->noviceCard(sty);
        return;
    }
    const int32_t index = 1;
    // Tells which path the tap will take. With one card placed, index 1 is free and the tap itself
    // opens the office; with two, it opens the card window, which onChangeCard must then leave.
    const bool taken = index < _cardNum && cardAt(index);
    onListItemClick(index);
    // A new player here starts with that place taken: the tutorial's pick replaces its card, as
    // the card window's change button does, instead of leaving the player in the window.
    if (taken) onChangeCard();
}

}  // namespace game::gameScene::cardInfo
