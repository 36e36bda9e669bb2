/*
 * Shows another player's line-up from one server reply. openView takes over the shared popup
 * background and sends the request; onViewResut turns the reply into card records, fills the head
 * strip and the faces, and puts the view on the window layer. The faces enter the paged list once
 * enough of them have reported their pictures through loadOver. Strip and list are kept in step by
 * _index: whichever one the player moves sets it, refreshes the details and moves the other.
 * onClose gives the background back, and the view itself stays for the next use.
 */
#include "game/gameScene/cardInfo/ViewRivalCardPan.h"

#include <string>

#include "game/Global.h"
#include "game/managers/EquipmentManager.h"
#include "game/managers/NAssetManager.h"
#include "game/managers/SkillManager.h"
#include "game/managers/StandIns.h"
#include "game/tools/Lang.h"
#include "game/tools/Record.h"
#include "game/ui/WordColours.h"
#include "game/ui/windows/BasePopUp.h"
#include "game/ui/windows/PopUpBg.h"
#include "platform/Trace.h"

namespace game::gameScene::cardInfo {

namespace {

using game::ui::windows::PopUpBg;
using game::ui::windows::cardInfo::PropsPan;
using platform::Json;

// The head strip, the values and the card list: so placed, the face's name stays clear of the
// values above it and the partners panel below the face ends inside the window.
constexpr double STRIP_Y = 120;
constexpr double VALUES_Y = 248;
constexpr double LIST_Y = 272;

// A static inside the function is made on the first call, so its use does not depend on the order
// in which the statics of different files are set up.
platform::Ref<ViewRivalCardPan>& viewRivalInstance() {
    static platform::Ref<ViewRivalCardPan> instance;
    return instance;
}

}  // namespace

// The kinds of a row must be consecutive values, because a cell's kind is the first one plus its
// position. The cells sit at y 0, 150 and 300.
ViewRivalCardPan::ViewCardProps::ViewCardProps(int32_t type) : _type(type) {
    for (int32_t i = 0; i < 3; ++i) {
        auto cell =
            platform::make<PropsPan>((type == 1 ? PropsPan::SKILL1 : PropsPan::WEAPON) + i, true);
        cell->setY(150.0 * i);
        addChild(cell.get());
        _props.push_back(cell);
    }
}

platform::Ref<platform::Object> ViewRivalCardPan::ViewCardProps::getSkillVO(int32_t skillId) {
    if (skillId <= 0) return nullptr;
    return managers::SkillManager::gi().getConfigSkillVOById(skillId);
}

platform::Ref<platform::Object> ViewRivalCardPan::ViewCardProps::getEquipVO(int32_t equipId) {
    if (equipId <= 0) return nullptr;
    return managers::EquipmentManager::gi().getConfigEqVOById(equipId);
}

// Pairs each slot's id with the template found by its type id. For example, BSkillId1 57 with
// skillId2 0 finds no template, so the second skill cell gets id 0 and keeps its kind SKILL1 + 1.
// The levels are passed on as the card has them.
void ViewRivalCardPan::ViewCardProps::setEquipments(const model::CardVo& card) {
    struct Slot {
        int32_t id;
        platform::Ref<platform::Object> record;
        int32_t level;
    };
    const bool skills = _type == 1;
    const Slot slots[3] = {
        skills ? Slot{card.skillId, getSkillVO(card.skillId), card.skillLevel}
               : Slot{card.weapon, getEquipVO(card.weaponTypeId), card.weaponLevel},
        skills ? Slot{card.BSkillId1, getSkillVO(card.skillId2), card.skillLevel2}
               : Slot{card.armor, getEquipVO(card.armorTypeId), card.armorLevel},
        skills ? Slot{card.BSkillId2, getSkillVO(card.skillId3), card.skillLevel3}
               : Slot{card.adorn, getEquipVO(card.adornTypeId), card.adornLevel}};
    for (size_t i = 0; i < 3; ++i) {
        const int32_t kind =
            (skills ? PropsPan::SKILL1 : PropsPan::WEAPON) + static_cast<int32_t>(i);
        // Without its template the slot shows empty: the id is the other player's, and would
        // otherwise be looked up among the viewer's own pieces.
        const int32_t id = slots[i].record ? slots[i].id : 0;
        // The cell gets a bare pointer; the reference in slots keeps the record alive until this
        // method returns.
        _props[i]->setData(id, kind, slots[i].record.get());
        _props[i]->setPropsLevel(slots[i].level);
    }
}

// Unlike an empty slot in setEquipments, which keeps its kind, these cells get kind -1: there is
// no card at all to describe.
void ViewRivalCardPan::ViewCardProps::setDefaultInfo() {
    for (auto& cell : _props) cell->setData(0, -1, nullptr);
}

// Made on first use and then held by the static reference, so closing the view does not destroy
// its list and faces.
ViewRivalCardPan* ViewRivalCardPan::gi() {
    auto& single = viewRivalInstance();
    if (!single) single = platform::make<ViewRivalCardPan>();
    return single.get();
}

// Takes a view that is on screen off its parent before dropping the static reference; the next
// gi() then builds a new one.
const RunState::Entry ViewRivalCardPan::runState{RunState::Part::Screens, [] {
                                                     if (auto& single = viewRivalInstance())
                                                         single->removeFromParent(false);
                                                     viewRivalInstance() = nullptr;
                                                 }};

ViewRivalCardPan::ViewRivalCardPan() {
    initPopUpUI();
}

ViewRivalCardPan::~ViewRivalCardPan() = default;

void ViewRivalCardPan::initPopUpUI() {
    // The shared background takes its picture from the popup atlas, which the first popup
    // builds; this view may come before any.
    using game::ui::windows::BasePopUp;
    if (!BasePopUp::isUIinit) {
        BasePopUp::isUIinit = true;
        BasePopUp::UItextureAtlas =
            managers::NAssetManager::makeTextureAtlasFromCTF("popUpUI_ctf", "popUpUI_xml");
    }
    auto* bg = PopUpBg::gi();
    _titleTf = platform::make<engine::text::TextField>(
        bg->bgWidth(), 50, tools::Lang::gi().getUI("lineupshow"), Global::BASEFONT, 30,
        game::ui::WordColours::PAPER_WORDS, true);
    _titleTf->setHAlign("center");
    _titleTf->setX(bg->bgX());
    addChild(_titleTf.get());
    // The callbacks are bound weakly because the view owns the children that hold them; a strong
    // binding would close a reference cycle.
    _closeBtn = platform::make<game::ui::button::CloseButton>(
        platform::Function::weak(this, &ViewRivalCardPan::onClose), "");
    addChild(_closeBtn.get());
    _rolePan = platform::make<RolePan>(
        platform::Function::weak(this, &ViewRivalCardPan::clickHeadHandler), false);
    _rolePan->setX(30);
    _rolePan->setY(STRIP_Y);
    addChild(_rolePan.get());
    // Four cells 134 apart from x 14: the last value ends inside the popup's rim (at 140 apart
    // from 20 a three-digit value ran over it).
    _baseInfo = platform::make<CardBaseInfo>(1, 1, 134, false, nullptr);
    _baseInfo->setX(14);
    _baseInfo->setY(VALUES_Y);
    addChild(_baseInfo.get());
    _combInfo = platform::make<game::ui::gameUI::CardCombInfo>();
    // Below the card face (the list's page at LIST_Y + 50, 420 high), not under its foot.
    _combInfo->setX(190);
    // 272 + 50 + 420 puts the panel at y 742. The 50 is the top padding that addRoleList gives the
    // list's layout, so the two must change together.
    _combInfo->setY(LIST_Y + 50 + 420);
    addChild(_combInfo.get());
    _totalPrice = platform::make<CardTotalPrice>();
    _totalPrice->setX(175);
    // Follows the partners panel: 742 + 86 = 828.
    _totalPrice->setY(_combInfo->y() + 86);
    addChild(_totalPrice.get());
    _skillPan = platform::make<ViewCardProps>(1);
    _skillPan->setX(40);
    _skillPan->setY(330);
    addChild(_skillPan.get());
    _equipPan = platform::make<ViewCardProps>(2);
    _equipPan->setX(500);
    _equipPan->setY(330);
    addChild(_equipPan.get());
}

// The button and the title are placed on every opening, from the position the background has after
// it was taken over and given its type. The view is added to the window layer later, by the reply.
void ViewRivalCardPan::openView(const std::string& userId) {
    auto* bg = PopUpBg::gi();
    bg->takeInto(content(), 1);
    bg->setBgType(1);
    _closeBtn->setX(bg->bgX() + 512);
    _closeBtn->setY(bg->bgY() + 8);
    _titleTf->setY(bg->bgY() + 8);
    auto& send = managers::StandIns::send;
    if (!managers::StandIns::has(send, "send")) return;
    // The callback holds a counted reference, so the view outlives the request even if a reset
    // drops the static one meanwhile.
    platform::Ref<ViewRivalCardPan> self(this);
    send("/user/getDeckInfo", {{"userid", userId}},
         [self](const Json& reply) { self->onViewResut(reply); }, {});
}

// The result points into _cdata and is valid until the next reply replaces that array. If an id
// occurs twice, the first record wins.
const Json* ViewRivalCardPan::getCardObj(int32_t cardId) const {
    if (!_cdata.is_array()) return nullptr;
    for (const Json& record : _cdata)
        if (record.is_object() && tools::Record::intField(record, "cardId") == cardId)
            return &record;
    return nullptr;
}

// A reply without records or without places still opens the view, with no cards in it. _cdata is a
// copy, so nothing kept here depends on the reply's lifetime.
void ViewRivalCardPan::onViewResut(const Json& result) {
    _cardData.clear();
    const Json* cards = tools::Record::member(result, "user_cards");
    _cdata = cards && cards->is_array() ? *cards : Json::array();
    const Json* deck = tools::Record::member(result, "deck_info");
    const Json* places = deck ? tools::Record::member(*deck, "cards") : nullptr;
    std::vector<int32_t> ids;
    // The first n places, n the number of records; a place beyond the list reads as empty.
    for (size_t i = 0; i < _cdata.size(); ++i) {
        const int32_t id = places && places->is_array() && i < places->size()
                               ? tools::Record::intValue((*places)[i])
                               : 0;
        // Empty places are skipped, which closes the gaps: places 12, 0, 7 with three records give
        // the ids 12 and 7 at positions 0 and 1.
        if (id < 1) continue;
        const Json* record = getCardObj(id);
        if (!record) {
            platform::trace("ViewRivalCardPan: no record of the line-up's card " +
                            std::to_string(id));
            continue;
        }
        // Both lists grow together, so one index means the same card in the strip, the faces and
        // _cardData.
        ids.push_back(id);
        _cardData.push_back(platform::make<model::CardVo>(*record, false));
    }
    setCardData(ids);
    addViewPan();
}

void ViewRivalCardPan::setCardData(const std::vector<int32_t>& headData) {
    // The old pages leave the list before their faces are given new cards. The list is filled
    // again by addListData, when the new faces have reported.
    if (_listConllection) _listConllection->removeAll();
    // The list and its collection are made once and serve every view.
    if (!_cardList) addRoleList();
    _cardList->setY(LIST_Y);
    // Must run before setSelectByIdx, which checks _index against the _cardNum set here.
    addCardList();
    _rolePan->addViewData(headData);
    _rolePan->selectRole(0, true);
    _index = 0;
    setSelectByIdx();
    setCardListPos(0);
}

// Reuses the pooled faces and makes more when this line-up is larger than any before. The counter
// and the flag are reset first, so that the reports of the new faces are counted from zero.
void ViewRivalCardPan::addCardList() {
    _itemIdx = 0;
    _filled = false;
    _cardArr.clear();
    while (_cardItems.size() < _cardData.size()) {
        auto face = platform::make<items::Card>(platform::Value(), nullptr, true, true, false);
        face->loadOverFun = platform::Function::weak(this, &ViewRivalCardPan::loadOver);
        _cardItems.push_back(pageItem(face));
    }
    _totalCard = static_cast<int32_t>(_cardData.size());
    // Set before the loop below, because a face may report from within setVo and loadOver compares
    // with this number.
    _cardNum = _totalCard;
    // A line-up without cards has nothing to wait for.
    if (_cardNum == 0) addListData();
    for (size_t i = 0; i < _cardData.size(); ++i) {
        _cardArr.push_back(_cardItems[i]);
        if (auto* face = faceOf(_cardItems[i])) face->setVo(_cardData[i]);
    }
}

// With three cards the third report fills the list, provided all three pages are in _cardArr; the
// size test holds the fill back while addCardList is still adding pages. After the fill, further
// reports are ignored until the next addCardList.
void ViewRivalCardPan::loadOver() {
    if (_filled) return;
    ++_itemIdx;
    if (_itemIdx >= _cardNum && static_cast<int32_t>(_cardArr.size()) == _cardNum) addListData();
}

void ViewRivalCardPan::addListData() {
    // Set before the fill, so a report that arrives during it cannot start a second one.
    _filled = true;
    ++_listFills;
    CardInfoUI::addListData();
}

// The strip has already moved its box. _index is set before the list moves, so a scroll that ends
// on this page finds nothing to do in scrollListItem.
void ViewRivalCardPan::clickHeadHandler(int32_t index) {
    _index = index;
    setSelectByIdx();
    setCardListPos(index);
}

void ViewRivalCardPan::scrollListItem(int32_t index) {
    platform::trace(">>>>>>>" + std::to_string(index));
    if (index == _index) return;
    _index = index;
    setSelectByIdx();
    // selectRole does not call the click callback, so this does not come back through
    // clickHeadHandler.
    _rolePan->selectRole(index, true);
}

// An empty line-up arrives here with _index 0 and _cardNum 0, fails the range test, and gets
// hidden values and blank cells.
void ViewRivalCardPan::setSelectByIdx() {
    if (_index >= 0 && _index < _cardNum) {
        setInfoVis(true);
        _selectVO = _cardData[static_cast<size_t>(_index)];
        selectCard();
        return;
    }
    setInfoVis(false);
    _skillPan->setDefaultInfo();
    _equipPan->setDefaultInfo();
}

void ViewRivalCardPan::setInfoVis(bool cardbool) {
    _baseInfo->setVisible(cardbool);
    _combInfo->setVisible(cardbool);
    _totalPrice->setVisible(cardbool);
}

// Needs _selectVO to be set and _index to be its position, since the last step refreshes the face
// at that index.
void ViewRivalCardPan::selectCard() {
    _skillPan->setEquipments(*_selectVO);
    _equipPan->setEquipments(*_selectVO);
    // On the popups' light sheet: the names and values in its dark colours.
    _baseInfo->setBaseDate(platform::Value(_selectVO), CardBaseInfo::ONEROW, true,
                           game::ui::WordColours::PAPER_WORDS, 80, false);
    // The highlight comes after setBaseDate, which is given the plain word colour.
    for (int i = 0; i < 4; ++i)
        if (auto* number = _baseInfo->number(i))
            number->setColor(game::ui::WordColours::PAPER_HIGHLIGHT);
    _combInfo->setCombInfo(*_selectVO, true);
    _totalPrice->setTotalPrice(getTotalMoney(*_selectVO));
    updataCardItem(_index, _selectVO);
}

// Without a window layer the view is filled but stays off the screen.
void ViewRivalCardPan::addViewPan() {
    if (Global::windowLayer) Global::windowLayer->addChild(this);
    platform::testTrace("rival line-up shown: " + std::to_string(_cardNum) + " cards");
}

// The background is shared between popups, so it is handed back before the view leaves its parent.
// The static reference keeps the view alive for the next openView.
void ViewRivalCardPan::onClose() {
    PopUpBg::gi()->handBack(content());
    removeFromParent(false);
    platform::testTrace("rival line-up closed");
}

}  // namespace game::gameScene::cardInfo
