/*
 * Shows three slots of a card, skills or equipment depending on _type, and handles the taps on
 * them. Filling the slots also replaces the shared SKILLS or EQUIPS list with the ids now worn. A
 * tap remembers its cell in _pp; an empty slot can then lead to an exchange scene, while a filled
 * one opens an info window whose buttons call back into the handlers here. Those handlers work on
 * _pp and on the card last set, so both must be current before they run.
 */
#include "game/gameScene/cardInfo/CardEquipment.h"

#include <string>

#include "game/RunState.h"
#include "game/gameScene/SceneController.h"
#include "game/ui/windows/equipmentInfo/EquipmentInfoWindow.h"
#include "game/ui/windows/skillInfo/SkillInfoWindow.h"
#include "platform/Trace.h"

namespace game::gameScene::cardInfo {

namespace {

using game::ui::windows::equipmentInfo::EquipmentInfoWindow;
using game::ui::windows::skillInfo::SkillInfoWindow;

}  // namespace

CardEquipment::CardEquipment(int32_t type) : _type(type) {
    initPropsUI();
}

void CardEquipment::initPropsUI() {
    if (!_propsSpr) _propsSpr = platform::make<engine::display::Sprite>();
    addChild(_propsSpr.get());
    // The slot types are counted up from the first one, which relies on the three skill types, and
    // likewise the three equipment types, having consecutive values.
    const int32_t first = _type == SKILL ? PropsPan::SKILL1 : PropsPan::WEAPON;
    for (int i = 0; i < 3; ++i) {
        _props[i] = platform::make<PropsPan>(first + i, true);
        _props[i]->addEventListener(
            PropsPan::CLICK_PROPS_PAN,
            platform::Function::weak(this, &CardEquipment::onClickPropsPan));
        _propsSpr->addChild(_props[i].get());
        _props[i]->setX(0);
        _props[i]->setY(150.0 * i);
    }
}

// Without a card the slots are emptied, but _cardVO and the shared lists keep their last contents.
void CardEquipment::setEquipments(const platform::Ref<model::CardVo>& cardVo) {
    if (!cardVo) {
        setDefaultInfo();
        return;
    }
    _cardVO = cardVo;
    if (_type == SKILL) {
        _props[0]->setData(cardVo->skillId, PropsPan::SKILL1, nullptr);
        _props[0]->setPropsLevel(cardVo->skillLevel);
        _props[1]->setData(cardVo->BSkillId1, PropsPan::SKILL2, nullptr);
        _props[2]->setData(cardVo->BSkillId2, PropsPan::SKILL3, nullptr);
        // The ids are collected aside and replace the shared list as a whole, so nothing of the
        // previous card stays. Empty slots are left out, so a position in the list is not a slot
        // number: with the second slot empty, the third skill is entry 1.
        std::vector<int32_t> skills;
        if (filled(*_props[0])) skills.push_back(cardVo->skillId);
        for (int i = 1; i < 3; ++i)
            if (filled(*_props[i])) skills.push_back(_props[i]->svo->skillId);
        SKILLS = std::move(skills);
        return;
    }
    _props[0]->setData(cardVo->weapon, PropsPan::WEAPON, nullptr);
    _props[1]->setData(cardVo->armor, PropsPan::ARMOR, nullptr);
    _props[2]->setData(cardVo->adorn, PropsPan::ADORN, nullptr);
    std::vector<int32_t> equips;
    for (const auto& cell : _props)
        if (filled(*cell)) equips.push_back(cell->evo->eqTypeId);
    EQUIPS = std::move(equips);
}

// Clearing hasWear also turns off taps on empty slots, since both wear handlers return without it.
void CardEquipment::setDefaultInfo() {
    hasWear = false;
    for (const auto& cell : _props) cell->setData(0, -1, nullptr);
}

// Refreshes the first slot alone; the other two and the SKILLS list are left as they were.
void CardEquipment::updataTalentSkill(const platform::Ref<model::CardVo>& cardVo) {
    if (!cardVo) return;
    _cardVO = cardVo;
    _props[0]->setData(cardVo->skillId, -1, nullptr);
    _props[0]->setPropsLevel(cardVo->skillLevel);
}

// The type has to change first, because setEquipments uses it to choose which ids go into the
// three existing cells.
void CardEquipment::changeCardEquip(const platform::Ref<model::CardVo>& cvo, int32_t type) {
    _type = type;
    setEquipments(cvo);
}

// Any type but 1 goes to the upgrade, which does nothing unless a filled equipment slot was tapped
// before.
void CardEquipment::noviceCard(int32_t type) {
    if (type == 1) {
        _props[0]->dispatch();
        return;
    }
    onUpgradeEquip();
}

// The flag alone is not enough, since callers go on to read the record itself: evo for equipment
// types, svo for skills.
bool CardEquipment::filled(const PropsPan& cell) const {
    if (!cell.hasEquip) return false;
    return cell.type >= PropsPan::WEAPON ? bool(cell.evo) : bool(cell.svo);
}

// The second cell gives 1 and the third 2; any other cell, or no tap yet, also gives 1.
int32_t CardEquipment::skillSlot() const {
    return _pp == _props[2].get() ? 2 : 1;
}

void CardEquipment::openClick(bool isOpen) const {
    if (onOpenClick) onOpenClick(isOpen);
}

void CardEquipment::onClickPropsPan(engine::events::Event* e) {
    // Reset on every tap, so that a talent opened earlier does not mark the upgrade of another
    // skill as a talent's.
    _hasTalent = false;
    auto* cell = e ? dynamic_cast<PropsPan*>(e->data().asObject()) : nullptr;
    if (!cell) return;
    // Remembered before the check for an empty slot, because the wear handlers derive the slot
    // number from it.
    _pp = cell;
    if (!filled(*cell)) {
        // Types above SKILL3 are equipment. An empty first skill slot does nothing: the talent has
        // no exchange, only an upgrade.
        if (cell->type > PropsPan::SKILL3)
            onWearEquipOver();
        else if (cell->type != PropsPan::SKILL1)
            onWearSkill();
        return;
    }
    if (cell->type >= PropsPan::WEAPON) {
        openClick(false);
        auto* window = EquipmentInfoWindow::gi();
        window->makeAWindow(platform::Value(cell->evo), 1, "changeequip",
                            platform::Function::weak(this, &CardEquipment::onChangeEquip),
                            "equipupgrade",
                            platform::Function::weak(this, &CardEquipment::onUpgradeEquip));
        window->addPopUp();
        // The owner was told of the opening by openClick(false); its own callback is handed to the
        // window for the closing.
        window->onWindowClose = onOpenClick;
        platform::testTrace("card slot " + std::to_string(cell->type) + " window shown");
        return;
    }
    auto* window = SkillInfoWindow::gi();
    if (cell->type == PropsPan::SKILL1) {
        _hasTalent = true;
        // Money, level and property come from the card and are written into the skill record
        // before the window receives it.
        if (_cardVO) {
            cell->svo->money = _cardVO->skillMoney;
            cell->svo->level = _cardVO->skillLevel;
            cell->svo->property = _cardVO->property;
        }
        window->makeAWindow(platform::Value(cell->svo), 1, "ponderskill",
                            platform::Function::weak(this, &CardEquipment::onPonderSkill), "cancel",
                            platform::Function::weak(this, &CardEquipment::onCancelSkill));
    } else {
        window->makeAWindow(platform::Value(cell->svo), 1, "changeskill",
                            platform::Function::weak(this, &CardEquipment::onChangeSkill),
                            "ponderskill",
                            platform::Function::weak(this, &CardEquipment::onPonderSkill));
    }
    openClick(false);
    window->addPopUp();
    window->onWindowClose = onOpenClick;
    platform::testTrace("card slot " + std::to_string(cell->type) + " window shown");
}

void CardEquipment::onCancelSkill() {
    openClick(true);
    if (auto* window = SkillInfoWindow::current()) window->closeWindow();
}

// An empty slot has nothing to swap out, so the shared selection is cleared; onChangeSkill leaves
// it alone.
void CardEquipment::onWearSkill() {
    if (!hasWear) return;
    SkillInfoWindow::SELECT_PROPSVO = nullptr;
    SkillInfoWindow::SKILL_TYPE = skillSlot();
    SceneController::gi()->gotoSkillExchangeScene();
}

void CardEquipment::onChangeSkill() {
    openClick(true);
    SkillInfoWindow::SKILL_TYPE = skillSlot();
    if (auto* window = SkillInfoWindow::current()) window->closeWindow();
    SceneController::gi()->gotoSkillExchangeScene();
}

// The window is closed and the owner told before the checks, so both happen even when there is no
// skill or card to go on with.
void CardEquipment::onPonderSkill() {
    if (auto* window = SkillInfoWindow::current()) window->closeWindow();
    openClick(true);
    if (!_pp || !_pp->svo || !_cardVO) return;
    // Only the talent takes its level and property from the card; the other skills go on with the
    // values in their own records.
    if (_pp == _props[0].get()) {
        _pp->svo->level = _cardVO->skillLevel;
        _pp->svo->property = _cardVO->property;
    }
    SceneController::gi()->gotoSkillUpgradeScene(platform::Value(_pp->svo), _cardVO->cid,
                                                 _hasTalent);
}

void CardEquipment::onWearEquipOver() {
    if (!hasWear) return;
    EquipmentInfoWindow::SELECT_PROPSVO = nullptr;
    // Must come before the scene change, which passes on the EQUIP_TYPE set here.
    setEquipType();
    SceneController::gi()->gotoEquipExchangeScene(EquipmentInfoWindow::EQUIP_TYPE);
}

void CardEquipment::onChangeEquip() {
    setEquipType();
    openClick(true);
    if (auto* window = EquipmentInfoWindow::current()) window->closeWindow();
    // Checked only after the window is closed. The scene is chosen by the type of the piece
    // itself, not by the slot number.
    if (!_pp || !_pp->evo) return;
    SceneController::gi()->gotoEquipExchangeScene(_pp->evo->type);
}

// Slots count from 1 here, so the third cell gives 3. When _pp is none of the cells, the earlier
// value stays.
void CardEquipment::setEquipType() {
    for (int i = 0; i < 3; ++i)
        if (_pp == _props[i].get()) EquipmentInfoWindow::EQUIP_TYPE = i + 1;
}

// Reached from the window's button and also from noviceCard, where no tap need have come first.
void CardEquipment::onUpgradeEquip() {
    // Only after a tap on a piece of equipment.
    if (!_pp || _pp->type < PropsPan::WEAPON || !_pp->evo) return;
    openClick(true);
    if (auto* window = EquipmentInfoWindow::current()) window->closeWindow();
    SceneController::gi()->gotoEquipStrenScene(platform::Value(_pp->evo));
}

namespace {
// The two lists are static and outlive every instance, so they are registered with the run state
// to be restored instead of carrying one run's ids into the next.
const RunState::Entry cardEquipmentRunState{
    RunState::Part::Values, RunState::restoring(CardEquipment::SKILLS, CardEquipment::EQUIPS)};
}  // namespace

}  // namespace game::gameScene::cardInfo
