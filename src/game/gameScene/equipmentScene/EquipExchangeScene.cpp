/*
 * Lets the player choose one piece of equipment of a given kind and saves it into a slot of a
 * card. The kind comes in through handOver and has to be set before initialize, which fills the
 * list from it. A tap marks one row, and the confirm takes the piece from that row, sends it
 * through changeEquipURL and leaves for the card detail once the save has succeeded. The card and
 * the slot are read from static fields of the card detail and the equipment window, not from this
 * scene.
 */
#include "game/gameScene/equipmentScene/EquipExchangeScene.h"

#include <cmath>

#include "game/Global.h"
#include "game/gameScene/IMainFrame.h"
#include "game/gameScene/SceneController.h"
#include "game/gameScene/cardInfo/CardInfoScene.h"
#include "game/gameScene/cardInfo/CardSendURL.h"
#include "game/gameScene/skillScene/list/CardList.h"
#include "game/managers/EquipmentManager.h"
#include "game/model/CardVo.h"
#include "game/model/EquipmentVo.h"
#include "game/tools/Lang.h"
#include "game/ui/ButtonLayout.h"
#include "game/ui/WidgetAssets.h"
#include "game/ui/windows/equipmentInfo/EquipmentInfoWindow.h"
#include "platform/Convert.h"
#include "platform/Trace.h"

namespace game::gameScene::equipmentScene {

namespace {

using platform::Value;
using skillScene::list::CardList;

// The order button is narrowed to the size of the rows' buttons, as in the card office.
constexpr int32_t kExchangeButtonWidth = 130;
constexpr int32_t kExchangeButtonHeight = 56;

}  // namespace

EquipExchangeScene::EquipExchangeScene() = default;

EquipExchangeScene::~EquipExchangeScene() = default;

// The factory captures nothing and ignores its argument, so each call makes a fresh scene that
// receives its kind later through handOver.
void EquipExchangeScene::registerScene() {
    SceneController::registerFactory("equipExchange", [](const platform::Function&) {
        return platform::Ref<engine::display::DisplayObject>(platform::make<EquipExchangeScene>());
    });
}

void EquipExchangeScene::handOver(std::string_view name, const std::vector<Value>& args,
                                  const platform::Function&) {
    // Without an argument the value is 0, which for "noviceEquip" means the confirm, since only 1
    // picks a row.
    const int32_t arg = args.empty() ? 0 : platform::toInt32(args[0]);
    if (name == "equipTy")
        setEquipTy(arg);
    else if (name == "noviceEquip")
        noviceEquip(arg);
    else
        platform::trace("EquipExchangeScene: no hand-over \"" + std::string(name) + "\"");
}

void EquipExchangeScene::initialize() {
    // Set ahead of the base class's initialize, so that the value is in place while that runs.
    _bgType = 2;
    PropsOfficeScene::initialize();
    // The widgets are built once; without the guard each further visit would add a second set on
    // top of the first.
    if (!_isInit) {
        auto& lang = tools::Lang::gi();
        _labBtn = addSingleTab(lang.getBtn("selchangeequip"));
        _rightBtn =
            addSureButton(platform::Function::weak(this, &EquipExchangeScene::onRightClick));
        _rankBtn = platform::make<ui::button::GreenButton>(
            platform::Function::weak(this, &EquipExchangeScene::onRankClick),
            lang.getBtn("uprange"));
        _rankBtn->setBackSize(kExchangeButtonWidth, kExchangeButtonHeight);
        _rankBtn->setX((Global::stageWidth - kExchangeButtonWidth) / 2);
        // Placed from the tab's lower edge, so the tab has to exist first.
        _rankBtn->setY(_labBtn->y() + _labBtn->height() + 3);
        addChild(_rankBtn.get());
        _isInit = true;
    }
    // A row still marked from the last visit is released before the list is filled again;
    // otherwise the confirm could save a piece the player did not choose this time.
    if (_tempItem) {
        _tempItem->cancelSelectItem();
        _tempItem = nullptr;
    }
    _sindex = -1;
    addListData(0);
    if (auto* frame = IMainFrame::current()) {
        frame->setHeaderVisible(false);
        frame->setSideButtonsVisible(false);
    }
    // Sent last, when the list is filled and the frame's header and side buttons are hidden.
    dispatchEventWith(SCENEREADY);
}

// The argument is ignored: the kind is taken from _equipTy. The old entries are cleared first, so
// calling this again replaces the rows instead of appending to them.
void EquipExchangeScene::addListData(int32_t) {
    _itemData.clear();
    for (auto& piece : managers::EquipmentManager::gi().getTypeEquipment(_equipTy, false))
        _itemData.emplace_back(piece);
    initListData(CardList::EQUIPEXCH, CardList::BGTYPE2, true, 0);
    CardList::gi()->setListPosition(190);
}

void EquipExchangeScene::onListItemClick(int32_t index) {
    singleSelected(index);
}

// Flips between the two orders. _upRank starts true, so the first press sets it to false, shows
// "downrange" and passes false to reverseData; the second press restores both.
void EquipExchangeScene::onRankClick() {
    auto& lang = tools::Lang::gi();
    if (_upRank) {
        _rankBtn->setText(lang.getBtn("downrange"));
        _upRank = false;
    } else {
        _rankBtn->setText(lang.getBtn("uprange"));
        _upRank = true;
    }
    CardList::gi()->reverseData(_upRank);
}

void EquipExchangeScene::onRightClick() {
    // A piece counts as chosen if a row is remembered, that row is still marked and it holds
    // equipment. If one of these fails, the scene is left without a save.
    auto* chosen = _tempItem && _tempItem->select()
                       ? dynamic_cast<model::EquipmentVo*>(_tempItem->vo())
                       : nullptr;
    if (chosen) {
        changeEquipURL(chosen->id);
        return;
    }
    SceneController::gi()->gotoCardInfoScene(cardInfo::CardInfoScene::DEFAULT_CID, -1);
}

// The request carries all three slots, so the card's present ids are copied and one of them is
// replaced. With weapon 11, armor 12 and adorn 13, choosing piece 40 for the armor slot sends 11,
// 40, 13 and the slot name "armor".
void EquipExchangeScene::changeEquipURL(int32_t equipId) {
    auto cvo = cardInfo::CardInfoScene::DEFAULT_CVO;
    if (!cvo) {
        platform::trace("equipment choice without the card detail's card: nothing saved");
        return;
    }
    int32_t weapon = cvo->weapon;
    int32_t armor = cvo->armor;
    int32_t adorn = cvo->adorn;
    std::string slot;
    // The slot follows EQUIP_TYPE while the list follows _equipTy, so both must name the same
    // kind. An unknown kind returns without a request and leaves the scene open.
    switch (ui::windows::equipmentInfo::EquipmentInfoWindow::EQUIP_TYPE) {
        case model::EquipmentVo::WEAPON:
            weapon = equipId;
            slot = "weapon";
            break;
        case model::EquipmentVo::ARMOR:
            armor = equipId;
            slot = "armor";
            break;
        case model::EquipmentVo::ADORN:
            adorn = equipId;
            slot = "adorn";
            break;
        default:
            return;
    }
    cardInfo::CardSendURL::saveExchangeEquip(
        Value(cvo->cid), cvo->BSkillId1, cvo->BSkillId2, weapon, armor, adorn, equipId, 2, slot,
        platform::Function::weak(this, &EquipExchangeScene::onChangeSucc));
}

void EquipExchangeScene::onChangeSucc() {
    // With 3 the card detail redraws its equipment slots; the id is not read.
    SceneController::gi()->toChangeCardInfo(cardInfo::CardInfoScene::DEFAULT_CID, 3);
}

// Drives the scene without taps: 1 marks the first row, any other value acts as the confirm. The
// marking step has to come first for a piece to be saved.
void EquipExchangeScene::noviceEquip(int32_t type) {
    if (type == 1)
        singleSelected(0);
    else
        onRightClick();
}

}  // namespace game::gameScene::equipmentScene
