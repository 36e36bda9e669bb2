/*
 * Runs the forging page: a slot for the chosen map, owned and needed counts of two materials, and
 * a button that sends the forging request. The choice arrives through the static itemId, equipId
 * and hasRefresh, which outlive a single page, and updataInfo copies it into the page when
 * hubSwitchIn finds it flagged. recipeOf supplies the needs kept in _cutNum1 and _cutNum2, and
 * sendURL reads the owned totals. onResult books a success locally by adding the piece, removing
 * materials and map, and clearing the choice.
 */
#include "game/gameScene/activity/forge/ForgeActivityPan.h"

#include <cmath>

#include "engine/display/BlendMode.h"
#include "engine/display/Image.h"
#include "engine/display/QuadBatch.h"
#include "engine/display/Sprite.h"
#include "engine/events/Touch.h"
#include "engine/events/TouchEvent.h"
#include "engine/events/TouchPhase.h"
#include "game/Global.h"
#include "game/RunState.h"
#include "game/gameScene/SceneController.h"
#include "game/gameScene/activity/ActivityUI.h"
#include "game/items/EquipmentItemIcon.h"
#include "game/items/PropsIcon.h"
#include "game/items/PropsItem.h"
#include "game/items/TextBgItem.h"
#include "game/managers/ActivityManager.h"
#include "game/managers/EquipmentManager.h"
#include "game/managers/ItemManager.h"
#include "game/model/EquipmentVo.h"
#include "game/model/ItemVo.h"
#include "game/net/ApiLoader.h"
#include "game/tools/Config.h"
#include "game/tools/DrawRectangle.h"
#include "game/tools/IAlertManager.h"
#include "game/tools/Lang.h"
#include "game/tools/Record.h"
#include "game/ui/WidgetAssets.h"
#include "game/ui/button/GreenBigButton.h"
#include "game/ui/windows/WindowsBgB.h"
#include "platform/Convert.h"
#include "platform/Trace.h"

namespace game::gameScene::activity::forge {

namespace {

using managers::ActivityManager;
using managers::ItemManager;
using tools::Record;

// The forge's background half as is at x 0 and mirrored at x mirrorX, in one batch.
platform::Ref<engine::display::QuadBatch> forgeBackground(double mirrorX) {
    return managers::mirroredActivityPicture("act_forge_bg", ActivityManager::FORGE, mirrorX);
}

platform::Ref<items::TextBgItem> forgePlate() {
    auto plate =
        platform::make<items::TextBgItem>("", items::TextBgItem::MIDDLE, 25, 0xFFFFFF, true);
    plate->setBgSize(150, 0);
    return plate;
}

platform::Ref<items::PropsIcon> forgeMaterialIcon(int32_t id) {
    auto icon = platform::make<items::PropsIcon>(id, true);
    icon->iconWidth = 70;
    icon->iconHeight = 70;
    icon->setWidth(70);
    icon->setHeight(70);
    return icon;
}

// The owned count of an item; nothing when it is not owned.
std::optional<int32_t> forgeOwned(int32_t id) {
    auto vo = ItemManager::gi().getAItemVo(id);
    if (!vo) return std::nullopt;
    // A negative count is read as 0, while an item without a record gives an empty result, so the
    // caller can tell the two apart.
    return std::max(0, vo->num);
}

}  // namespace

// The factory takes two callbacks because the registry's signature has them; this page uses
// neither.
void ForgeActivityPan::install() {
    ActivityUI::registerPanel(
        ActivityManager::FORGE, [](const platform::Function&, const platform::Function&) {
            return platform::Ref<Activity>(platform::make<ForgeActivityPan>());
        });
}

// Removes the factory and also clears the static choice, which would otherwise still be there for
// a page created later.
void ForgeActivityPan::uninstall() {
    ActivityUI::registerPanel(ActivityManager::FORGE, nullptr);
    itemId = 0;
    equipId = 0;
    hasRefresh = false;
}

ForgeActivityPan::ForgeActivityPan() {
    const double width = stageWidth();
    // The band above the page's background (at 36), across the stage.
    ui::windows::WindowsBgB::addLine(*this, "u_buttonline", 36, true);
    // Added before the band, the slot and the plates, so that the background is drawn behind them.
    auto holder = platform::make<engine::display::Sprite>();
    addChild(holder.get());
    auto bg = forgeBackground(width);
    bg->setY(36);
    bg->setBlendMode(engine::display::BlendMode::NONE);
    holder->addChild(bg.get());
    // Covers y 36 to 186, and the slot, plates and icons take their height from it: the slot sits
    // at 51, the plates at 66 and 141, the icons at 46 and 116.
    auto band = platform::make<tools::DrawRectangle>(int32_t(width), 150, 0x5B372B, 1.0,
                                                     tools::DrawRectangle::RECT, 0);
    band->setY(36);
    band->setBlendMode(engine::display::BlendMode::NONE);
    addChild(band.get());
    _drawItem = platform::make<items::PropsItem>(false);
    _drawItem->setName("forgeSlot");
    _drawItem->setX(100);
    _drawItem->setY(band->y() + 15);
    _drawItem->addEventListener(engine::events::TouchEvent::TOUCH,
                                platform::Function::weak(this, &ForgeActivityPan::onSlotTouch));
    addChild(_drawItem.get());
    // Stays hidden until onResult has a forged piece to show, and onTouch hides it again.
    _equip = platform::make<items::EquipmentItemIcon>(true, false, false);
    _equip->setX((width - 104) / 2);
    _equip->setY(460);
    _equip->setVisible(false);
    addChild(_equip.get());
    if (auto plus = ActivityManager::getActivityTexture("act_forge_add", ActivityManager::FORGE)) {
        auto image = platform::make<engine::display::Image>(plus.get());
        image->setX(270);
        image->setY(80);
        addChild(image.get());
    }
    _numTf1 = forgePlate();
    _numTf1->setX(400);
    _numTf1->setY(band->y() + 30);
    addChild(_numTf1.get());
    _numTf2 = forgePlate();
    _numTf2->setX(_numTf1->x());
    _numTf2->setY(_numTf1->y() + 75);
    addChild(_numTf2.get());
    _itemIcon1 = forgeMaterialIcon(MATERIAL1);
    _itemIcon1->setX(370);
    _itemIcon1->setY(band->y() + 10);
    addChild(_itemIcon1.get());
    _itemIcon2 = forgeMaterialIcon(MATERIAL2);
    _itemIcon2->setX(_itemIcon1->x());
    _itemIcon2->setY(band->y() + 80);
    addChild(_itemIcon2.get());
    _forgeBtn = platform::make<ui::button::GreenBigButton>(
        platform::Function::weak(this, &ForgeActivityPan::onClick),
        tools::Lang::gi().getBtn("forge"));
    _forgeBtn->setName("forge");
    _forgeBtn->setX((width - _forgeBtn->width()) / 2);
    _forgeBtn->setY(600);
    addChild(_forgeBtn.get());
    // Needs both plates to exist, so it can't move above their creation.
    refreshNum();
}

ForgeActivityPan::~ForgeActivityPan() = default;

void ForgeActivityPan::sendURL() {
    if (refresh) {
        if (auto owned = forgeOwned(MATERIAL1)) _total1 = *owned;
        if (auto owned = forgeOwned(MATERIAL2)) _total2 = *owned;
        refreshNum();
    }
    platform::testTrace("forge page: materials " + std::to_string(_total1) + " " +
                        std::to_string(_total2));
}

void ForgeActivityPan::hubSwitchIn(bool current) {
    // A choice flagged while another page is current waits, since hasRefresh is cleared only by
    // updataInfo.
    if (current && hasRefresh) updataInfo();
}

// Follows the equipment's row to its rarity and type, then reads the merge table by those two:
// rarity "3" and type "2" lead to the entry "2" inside "3". The first number belongs to MATERIAL1,
// the second to MATERIAL2. A missing step gives 0 and 0, and a negative count is raised to 0.
std::pair<int32_t, int32_t> ForgeActivityPan::recipeOf(int32_t equipmentId) {
    const auto& config = tools::Config::gi();
    const platform::Json* row = Record::member(config.equipments, std::to_string(equipmentId));
    if (!row || !row->is_object()) return {0, 0};
    const platform::Json* byRarity =
        Record::member(config.equipmentMerge, Record::textField(*row, "rarity").value_or(""));
    const platform::Json* recipe =
        byRarity ? Record::member(*byRarity, Record::textField(*row, "type").value_or(""))
                 : nullptr;
    if (!recipe || !recipe->is_object()) return {0, 0};
    return {std::max(0, Record::countField(*recipe, "1027")),
            std::max(0, Record::countField(*recipe, "1028"))};
}

void ForgeActivityPan::updataInfo() {
    // _equipId is the choice the page already shows, so an unchanged choice rebuilds nothing.
    if (_equipId == equipId) return;
    // Reset first, so that with a negative equipId, which empties the slot, the needs read 0.
    _cutNum1 = 0;
    _cutNum2 = 0;
    if (equipId < 0) {
        _drawItem->setData(nullptr);
    } else {
        const auto [need1, need2] = recipeOf(equipId);
        _cutNum1 = need1;
        _cutNum2 = need2;
        // The slot shows the one map picture whichever equipment the map is for, so an empty
        // record with just that id is enough.
        auto vo = ItemManager::gi().getEmptyItemVO(true);
        vo->itemId = MAP_PICTURE;
        _drawItem->setData(vo);
        _drawItem->loadItemIcon();
    }
    // Comes after both branches, because the plates print the needs set there.
    refreshNum();
    _equipId = equipId;
    hasRefresh = false;
    platform::testTrace("forge: map of equipment " + std::to_string(equipId) + " needs " +
                        std::to_string(_cutNum1) + "/" + std::to_string(_cutNum2));
}

// Prints owned before needed: 12 owned with 5 needed reads "12/5". Call it after any change to the
// totals or the needs, as the plates don't follow them by themselves.
void ForgeActivityPan::refreshNum() {
    _numTf1->setText(std::to_string(_total1) + "/" + std::to_string(_cutNum1));
    _numTf2->setText(std::to_string(_total2) + "/" + std::to_string(_cutNum2));
}

// Takes a press and release as a tap only if the finger moved 10 or less on each axis, so a drag
// doesn't leave the page. Pressed at 100, 60 and released at 110, 55 it is a tap; released at 111,
// 60 it is not.
void ForgeActivityPan::onSlotTouch(engine::events::Event* event) {
    auto* touches = dynamic_cast<engine::events::TouchEvent*>(event);
    if (!touches) return;
    if (auto* began = touches->getTouch(_drawItem.get(), engine::events::TouchPhase::BEGAN)) {
        _pressed = true;
        _pressX = began->globalX();
        _pressY = began->globalY();
        return;
    }
    auto* ended = touches->getTouch(_drawItem.get(), engine::events::TouchPhase::ENDED);
    if (!ended) return;
    const bool tap = _pressed && std::abs(ended->globalX() - _pressX) <= 10 &&
                     std::abs(ended->globalY() - _pressY) <= 10;
    // Cleared whether or not it was a tap, so a release without a new press can't count.
    _pressed = false;
    if (tap) onTouch();
}

void ForgeActivityPan::onTouch() {
    // The piece forged last is put away before the player goes to choose another map.
    _equip->setVisible(false);
    SceneController::gi()->gotoEquipMapScene();
}

void ForgeActivityPan::onClick() {
    // Covers both values that mean no choice: 0 after uninstall and -1 after a finished forging.
    if (equipId < 1) {
        tools::IAlertManager::gi().alertFlySentence("您还没有锻造图，去参加活动获得");
        return;
    }
    // Keeps a second tap from sending the same forging twice; the reply and the failure handler
    // both clear the flag.
    if (_forging) return;
    _forging = true;
    net::ApiParams params;
    params.add("eqId", equipId);
    // The failure handler holds a real reference to the page, unlike the weakly bound onResult, so
    // the page lives at least as long as that handler is kept.
    platform::make<net::ApiLoader>(true)->load(
        net::ApiLoader::EQUIPFORGE, params,
        platform::Function::weak(this, &ForgeActivityPan::onResult),
        platform::Function(
            [self = platform::Ref<ForgeActivityPan>(this)] { self->_forging = false; }),
        true);
}

void ForgeActivityPan::onResult(const platform::Value& data) {
    // Cleared before the reply is examined, so the early return below doesn't leave the button
    // blocked.
    _forging = false;
    const platform::Json reply = platform::toJson(data);
    const platform::Json* info = Record::member(reply, "equipInfo");
    // A reply without the new piece books nothing: the choice stays for another try.
    const auto pieceId = info && info->is_object() ? Record::idField(*info, "id") : std::nullopt;
    if (!pieceId) {
        platform::trace("forge: the reply has no \"equipInfo\"");
        return;
    }
    tools::IAlertManager::gi().alertFlySentence("锻造成功");
    _drawItem->setData(nullptr);
    auto& equipments = managers::EquipmentManager::gi();
    // The piece has to be added before getEquipVo below can look it up by its id.
    equipments.addEquipInfo(*info);
    auto& items = ItemManager::gi();
    // Uses the needs of the forged map, so these calls must stay above the lines that set _cutNum1
    // and _cutNum2 to 0. One item of itemId, the map itself, goes as well.
    items.removeItem(MATERIAL1, _cutNum1, 1);
    items.removeItem(MATERIAL2, _cutNum2, 1);
    items.removeItem(itemId, 1, 1);
    Global::refreshEquips = true;
    auto vo = equipments.getEquipVo(*pieceId);
    _equipVO = vo;
    _equip->setVo(vo.get());
    _equip->loadItemIcon();
    _equip->setVisible(true);
    // With both at -1, updataInfo sees no change until another map is chosen, and onClick refuses
    // a further forging.
    equipId = -1;
    _equipId = -1;
    // Lowers the shown totals here instead of waiting for the next sendURL: 12 owned less 5 used
    // leaves 7, and the result never drops below 0.
    _total1 = std::max(0, _total1 - _cutNum1);
    _total2 = std::max(0, _total2 - _cutNum2);
    _cutNum1 = 0;
    _cutNum2 = 0;
    refreshNum();
    platform::testTrace("forge: equipment " + std::to_string(*pieceId) + " forged");
}

namespace {
// The three statics belong to no page object, so they are registered here to be put back with the
// rest of the run state.
const RunState::Entry forgeActivityPanRunState{
    RunState::Part::Values, RunState::restoring(ForgeActivityPan::itemId, ForgeActivityPan::equipId,
                                                ForgeActivityPan::hasRefresh)};
}  // namespace

}  // namespace game::gameScene::activity::forge
