/*
 * Shows the player's cards and card fragments in one list, or serves as a chooser of a single card
 * for the line-up or for an inheritance. _type decides between these and is read throughout
 * initialize(), so it has to be handed over first. A tab event reaches onLabClick(), which has
 * loadList() rebuild _itemData when it is out of date and pass it on to the shared CardList. Row
 * buttons lead to training, inheritance, breach or a summoning request, while the choosers mark a
 * row and confirm it through onOkClick(). A summoning reply is matched with the row and card
 * remembered when the button was tapped.
 */
#include "game/gameScene/cardOffice/CardOfficeScene.h"

#include <cmath>

#include "game/Global.h"
#include "game/gameScene/IMainFrame.h"
#include "game/gameScene/SceneController.h"
#include "game/gameScene/cardInfo/CardInfoScene.h"
#include "game/gameScene/cardInfo/CardSendURL.h"
#include "game/gameScene/cardOffice/CardInheritanceScene.h"
#include "game/gameScene/skillScene/list/CardList.h"
#include "game/managers/CardManager.h"
#include "game/managers/FightingTeamManager.h"
#include "game/net/ApiLoader.h"
#include "game/tools/Lang.h"
#include "game/tools/Record.h"
#include "game/tools/Reply.h"
#include "game/ui/ButtonLayout.h"
#include "game/ui/WidgetAssets.h"
#include "game/ui/windows/cardInfo/CardInfoWindow.h"
#include "game/utils/ArraySort.h"
#include "platform/Convert.h"
#include "platform/Trace.h"

namespace game::gameScene::cardOffice {

namespace {

using platform::Value;
using skillScene::list::CardList;

// The order and line-up buttons are narrowed to the size of the rows' buttons: the line-up
// button stands at x 490 and must end on the stage.
constexpr int32_t kCardOfficeButtonWidth = 130;
constexpr int32_t kCardOfficeButtonHeight = 56;

// A missing argument reads as 0, so "setLaber" without arguments means the first tab and
// "onListItemClick" the first row.
int32_t cardOfficeArg(const std::vector<Value>& args, size_t i) {
    return i < args.size() ? platform::toInt32(args[i]) : 0;
}

}  // namespace

CardOfficeScene::CardOfficeScene() = default;

CardOfficeScene::~CardOfficeScene() = default;

void CardOfficeScene::registerScene() {
    SceneController::registerFactory("cardOffice", [](const platform::Function&) {
        return platform::Ref<engine::display::DisplayObject>(platform::make<CardOfficeScene>());
    });
}

// Maps hand-over names to the methods below. An unknown name is only traced, and the callback is
// not used.
void CardOfficeScene::handOver(std::string_view name, const std::vector<Value>& args,
                               const platform::Function&) {
    if (name == "type")
        setType(args.empty() ? std::string() : platform::toString(args[0]));
    else if (name == "setLaber")
        setLaber(cardOfficeArg(args, 0));
    else if (name == "onListItemClick")
        onListItemClick(cardOfficeArg(args, 0));
    else if (name == "onOkClick")
        onOkClick();
    else
        platform::trace("CardOfficeScene: no hand-over \"" + std::string(name) + "\"");
}

void CardOfficeScene::initialize() {
    _bgType = 2;
    PropsOfficeScene::initialize();
    // The inheritance chooser keeps the row marked earlier, so chosenCard() can still return it
    // while it is selected. For the other types the mark is dropped, and confirming without a new
    // choice just goes back.
    if (_type != INHER_LIST) _tempItem = nullptr;
    // The widgets are built on the first opening and reused afterwards; what depends on _type is
    // therefore set after this block, on every opening.
    if (!_isInit) {
        auto& lang = tools::Lang::gi();
        // The order of the labels matters: onLabClick() takes index 0 for the cards and index 1
        // for the fragments.
        _labs = platform::make<tools::ButtonGroup>(
            nullptr, nullptr,
            std::vector<Value>{Value(lang.getBtn("cardname")), Value(lang.getBtn("shadow"))});
        _labs->addEventListener(tools::ButtonGroup::CLICK_BTN_GROUP,
                                platform::Function::weak(this, &CardOfficeScene::onLabClick));
        addChild(_labs.get());
        // Heading of the choosers, standing where the tabs stand otherwise. Its text is left blank
        // here because refreshListUI() sets it by type.
        _llabs = platform::make<tools::BaseButton>(
            ui::WidgetAssets::getButtonUI("u_buttenD01").get(),
            platform::Function::weak(this, &CardOfficeScene::onClick), "", nullptr);
        _llabs->setSelected(true);
        addChild(_llabs.get());
        _rightBtn = platform::make<ui::button::GreenBigButton>(
            platform::Function::weak(this, &CardOfficeScene::onOkClick), lang.getBtn("sure"));
        ui::ButtonLayout::layoutRightUpButton(_rightBtn.get(), nullptr,
                                              static_cast<int32_t>(Global::stageWidth), 0);
        addChild(_rightBtn.get());
        _rankBtn = platform::make<ui::button::GreenButton>(
            platform::Function::weak(this, &CardOfficeScene::onRankClick), lang.getBtn("uprange"));
        _rankBtn->setBackSize(kCardOfficeButtonWidth, kCardOfficeButtonHeight);
        // Centres the button: on a stage 640 wide, (640 - 130) / 2 puts it at x 255.
        _rankBtn->setX((Global::stageWidth - kCardOfficeButtonWidth) / 2);
        addChild(_rankBtn.get());
        _cardBtn = platform::make<ui::button::GreenButton>(
            platform::Function::weak(this, &CardOfficeScene::onCardInfoClick),
            lang.getBtn("teamlineup"));
        _cardBtn->setBackSize(kCardOfficeButtonWidth, kCardOfficeButtonHeight);
        _cardBtn->setX(490);
        addChild(_cardBtn.get());
        _isInit = true;
    }
    // Selects the tab remembered in _pageIdx again. This has to follow the construction above,
    // since setLaber() does nothing without the tab group.
    setLaber(_pageIdx);
    refreshListUI();
    if (auto* frame = IMainFrame::current()) {
        frame->setSideButtonsVisible(false);
        frame->setFooterVisible(true);
    }
    dispatchEventWith(SCENEREADY);
}

// Before the first initialize() there is no tab group: the call is dropped and the index is not
// remembered.
void CardOfficeScene::setLaber(int32_t idx) {
    if (_labs) _labs->defaultSelectBtn(idx);
}

// A missing event counts as tab 0. An index other than 0 or 1 is still stored in _pageIdx, but
// outside the choosers it loads nothing.
void CardOfficeScene::onLabClick(engine::events::Event* e) {
    const int32_t idx = e ? platform::toInt32(e->data()) : 0;
    _pageIdx = idx;
    // The choosers choose among the cards whatever tab was shown last.
    if (choosing())
        loadList(CardList::CARD);
    else if (idx == 0)
        loadList(CardList::CARD);
    else if (idx == 1)
        loadList(CardList::SHODOW);
}

// Rebuilds the data only when something it was filtered by has changed: the kind of item, the
// scene type or the master, or when Global::refreshCards was raised elsewhere, as after a
// summoning. Otherwise _itemData is handed on as it is, with forced false.
void CardOfficeScene::loadList(int32_t itemType) {
    if (itemType != _itemType) {
        _itemType = itemType;
        Global::refreshCards = true;
    }
    if (_saveType != _type) {
        _saveType = _type;
        Global::refreshCards = true;
    }
    // The master is left out of the inheritance list, so a list built for master 5 is wrong for
    // master 7. _listMaster must be updated before setListData(), which filters by it.
    if (_type == INHER_LIST && _listMaster != CardInheritanceScene::masterCid()) {
        _listMaster = CardInheritanceScene::masterCid();
        Global::refreshCards = true;
    }
    bool forced = false;
    if (Global::refreshCards) {
        Global::refreshCards = false;
        setListData();
        forced = true;
    }
    initListData(CardList::CARDD, choosing() ? CardList::BGTYPE2 : CardList::BGTYPE1, forced,
                 itemType);
    CardList::gi()->setListPosition(choosing() ? 200 : 220);
}

// Refills _itemData from the card manager, filtered by _type and sorted. An item type other than
// the two handled leaves it empty.
void CardOfficeScene::setListData() {
    _itemData.clear();
    auto& cards = managers::CardManager::gi();
    if (_itemType == CardList::SHODOW) {
        auto list = cards.getCardShadowData(true);
        utils::ArraySort::sortArray(utils::ArraySort::SHADOW_LIST, list);
        for (auto& card : list) _itemData.emplace_back(card);
    } else if (_itemType == CardList::CARD) {
        utils::ArraySort::CardList list;
        for (auto& card : cards.returnAllUserCards(false)) {
            // A card already on the deck cannot be swapped in.
            if (_type == CHANGE_LIST && card->onDeck) continue;
            // A card to be fed into the master must be off the deck, above level 1 and not the
            // master itself: at level 1 it is skipped, at level 2 it is offered.
            if (_type == INHER_LIST &&
                (card->onDeck || card->level <= 1 || card->cid == _listMaster))
                continue;
            list.push_back(card);
        }
        utils::ArraySort::sortArray(utils::ArraySort::CARD_RARITY, list);
        for (auto& card : list) _itemData.emplace_back(card);
    }
}

// Hides every type-dependent widget first, then shows those of the current type, so nothing stays
// over from the previous opening. The widgets are used without a null check and must exist by now.
void CardOfficeScene::refreshListUI() {
    for (engine::display::DisplayObject* o : std::initializer_list<engine::display::DisplayObject*>{
             _labs.get(), _rightBtn.get(), _llabs.get(), _cardBtn.get(), _rankBtn.get()})
        o->setVisible(false);
    auto* frame = IMainFrame::current();
    auto& lang = tools::Lang::gi();
    if (_type == DEFAULT_LIST) {
        _winBg->setWindowsBg(1, 1);
        _winBg->setY(0);
        // Comes after the window has been moved, because the positions are worked out from its y.
        setLaberPos();
        if (frame) {
            frame->setHeaderVisible(true);
            frame->setHeaderUIBg(2);
        }
        _labs->setVisible(true);
        _cardBtn->setVisible(true);
    } else if (choosing()) {
        _winBg->setWindowsBg(2, 2);
        _winBg->setY(0);
        setLaberPos();
        if (frame) frame->setHeaderVisible(false);
        _rankBtn->setVisible(true);
        _rightBtn->setVisible(true);
        _llabs->setVisible(true);
        _llabs->setText(_type == CHANGE_LIST ? lang.getBtn("changelineup")
                                             : lang.getBtn("inherselinfo"));
    }
}

// The tabs are placed even while hidden, because the three buttons are measured from them. With
// the tabs at y 100 and 50 high, the confirm button lands at 85, the order button at 153 and the
// line-up button at 90.
void CardOfficeScene::setLaberPos() {
    const auto y = static_cast<int32_t>(_winBg->y());
    _winBg->setLaberPos(_labs.get(), y, 1);
    _winBg->setLaberPos(_llabs.get(), y, 1);
    _rightBtn->setY(_labs->y() - 15);
    _rankBtn->setY(_labs->y() + _labs->height() + 3);
    _cardBtn->setY(_labs->y() - 10);
}

// Tapping a row marks it only in the choosers; in the plain list the rows act through their own
// buttons.
void CardOfficeScene::onListItemClick(int32_t index) {
    if (choosing()) singleSelected(index);
}

void CardOfficeScene::onRankClick() {
    if (choosing()) CardList::gi()->reverseData(true);
}

// Null when no row is marked, when the marked row has been deselected, or when it holds something
// other than a CardVo. onOkClick() treats all three as no choice.
platform::Ref<model::CardVo> CardOfficeScene::chosenCard() const {
    if (!_tempItem || !_tempItem->select()) return nullptr;
    return platform::Ref<model::CardVo>(dynamic_cast<model::CardVo*>(_tempItem->vo()));
}

void CardOfficeScene::onOkClick() {
    auto card = chosenCard();
    auto* controller = SceneController::gi();
    if (!card) {
        controller->backLastScene(true);
        return;
    }
    if (_type == INHER_LIST) {
        // comeFrom is passed back unchanged, so the exit of the inheritance scene still leads to
        // where it was first opened from.
        controller->gotoCardInherScene(Value(card), CardInheritanceScene::INHER_BEFOR,
                                       CardInheritanceScene::comeFrom);
        return;
    }
    // Kept for saveCallBack(), which gets no arguments. The request names the card by cardId,
    // while the scene opened afterwards needs the cid of this very instance.
    _savedVO = card;
    changeCardURL(card->cardId);
}

void CardOfficeScene::changeCardURL(int32_t cardId) {
    cardInfo::CardSendURL::saveExchangeCard(
        cardId, platform::Function::weak(this, &CardOfficeScene::saveCallBack));
}

void CardOfficeScene::saveCallBack() {
    if (_savedVO) SceneController::gi()->toChangeCardInfo(_savedVO->cid, 1);
}

// The main button of a row: it opens training for a card and summons from a fragment. The check
// for a running request comes before the fields are set, because the reply still reads them; it
// also holds back training meanwhile.
void CardOfficeScene::clickButtonFun(const Value& vo, int32_t index) {
    if (_summoning.out()) return;  // one summoning at a time
    _selectIdx = index;
    _selectVO = platform::Ref<model::CardVo>(dynamic_cast<model::CardVo*>(vo.asObject()));
    if (!_selectVO) return;
    if (_itemType == CardList::CARD) {
        SceneController::gi()->gotoCardTrainScene(Value(_selectVO));
        return;
    }
    _recruidCard = _selectVO->cardId;
    // One summoning at a time: a second tap while one is out spends nothing more.
    _summoning.send(net::ApiLoader::CARDRECUIR, {{"cardId", Value(_recruidCard)}},
                    platform::Function::weak(this, &CardOfficeScene::onRecruitSucc));
}

// The second button of a row: inheritance for a card, with 2 as the way back to the card office,
// or the breach scene for a fragment.
void CardOfficeScene::clickLeftButtonFun(const Value& vo, int32_t index) {
    _selectIdx = index;
    platform::Ref<model::CardVo> card(dynamic_cast<model::CardVo*>(vo.asObject()));
    if (!card) return;
    if (_itemType == CardList::CARD)
        SceneController::gi()->gotoCardInherScene(Value(card), CardInheritanceScene::INHER, 2);
    else
        SceneController::gi()->gotoCardBreachScene(Value(card));
}

// Books the new card first, then the fragments left. Without a card object in the reply nothing is
// changed, not even the fragment count.
void CardOfficeScene::onRecruitSucc(const platform::Json& result) {
    const platform::Json* card = tools::Record::member(result, "new_cards");
    if (!card || !card->is_object()) {
        platform::trace("summoning reply without a new card: nothing booked");
        return;
    }
    auto& cards = managers::CardManager::gi();
    // Makes the next loadList() rebuild the list, so the new card appears in it.
    Global::refreshCards = true;
    cards.addAUserCadVo(*card);
    // Fetches the card from the manager after booking, so the window and the two scenes behind it
    // work on the manager's entry. If it is not found, the window is skipped but the fragments are
    // still updated.
    _recruitCVO = cards.getCardVoByCardId(_recruidCard);
    if (_recruitCVO) {
        auto* window = ui::windows::cardInfo::CardInfoWindow::gi();
        window->makeAWindow(_recruitCVO, "trainning",
                            platform::Function::weak(this, &CardOfficeScene::goTrainScene),
                            "inheritance",
                            platform::Function::weak(this, &CardOfficeScene::goInherScene));
        window->addPopUp();
    }
    const platform::Json* shadow = tools::Reply::objectMember(result, "shadow");
    if (!shadow || !_selectVO) return;
    // Without a count, or with one of another type, the fragments held stay.
    const auto counted = tools::Reply::countMember(*shadow, "amount", tools::Reply::REQUIRED);
    if (!counted) return;
    const int32_t left = *counted;
    cards.addCardShadow(_recruidCard, left, false);
    // The amount is what remains, not what was spent: with 30 held and 10 in the reply, the entry
    // now says 10.
    _selectVO->amount = left;
    _selectVO = cards.checkShadowStatus(_selectVO, left);
    // The row is given the entry returned by checkShadowStatus(), not the one tapped. Without a
    // row at that index only the data is updated.
    if (auto* row = rowOf(_selectIdx)) {
        row->setVo(_selectVO);
        row->updataShadowItem();
    }
    platform::testTrace("card " + std::to_string(_recruidCard) + " summoned, " +
                        std::to_string(left) + " fragments left");
}

void CardOfficeScene::goTrainScene() {
    if (auto* window = ui::windows::cardInfo::CardInfoWindow::current()) window->closeWindow();
    SceneController::gi()->gotoCardTrainScene(Value(_recruitCVO));
}

void CardOfficeScene::goInherScene() {
    if (auto* window = ui::windows::cardInfo::CardInfoWindow::current()) window->closeWindow();
    // The way back is 10, neither the card detail (1) nor the card office (2), so it counts as the
    // scene left.
    SceneController::gi()->gotoCardInherScene(Value(_recruitCVO), CardInheritanceScene::INHER, 10);
}

// Opens the card detail on the default card if its id is at least 1, else on the card at place 1
// of the fighting team, else with 0 as the id.
void CardOfficeScene::onCardInfoClick() {
    auto* controller = SceneController::gi();
    if (cardInfo::CardInfoScene::DEFAULT_CID >= 1) {
        controller->gotoCardInfoScene(cardInfo::CardInfoScene::DEFAULT_CID, -1);
        return;
    }
    auto first = managers::CardManager::gi().getCardVoByCardId(
        managers::FightingTeamManager::gi().cardIdAt(1));
    if (first)
        controller->gotoCardInfoScene(first->cid, -1);
    else
        controller->gotoCardInfoScene(0, 0);
}

// Drives the chooser from code along the same paths as a tap: 1 marks the first row, any other
// value confirms. The row has to be marked first, or confirming goes back without a choice.
void CardOfficeScene::noviceSelectCard(int32_t type) {
    if (type == 1)
        onListItemClick(0);
    else
        onOkClick();
}

}  // namespace game::gameScene::cardOffice
