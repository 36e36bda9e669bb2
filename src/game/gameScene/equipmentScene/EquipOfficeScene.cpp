/*
 * Shows the player's equipment in a list and sells marked pieces, with one set of widgets serving
 * the two modes kept in _type. The chosen tab is held in _selectIdx, and addListData fills the
 * list from it. Marks are row indexes in _selectArr and fit only the list they were made on, so
 * onSellEquip turns them into piece ids before it sends the sale. The reply removes the sold
 * pieces from the EquipmentManager and sets Global::refreshEquips, which makes the next
 * addListData rebuild the list.
 */
#include "game/gameScene/equipmentScene/EquipOfficeScene.h"

#include <algorithm>
#include <cmath>

#include "game/Global.h"
#include "game/gameScene/IMainFrame.h"
#include "game/gameScene/SceneController.h"
#include "game/gameScene/skillScene/list/CardList.h"
#include "game/managers/CardManager.h"
#include "game/managers/EquipmentManager.h"
#include "game/model/EquipmentVo.h"
#include "game/net/ApiLoader.h"
#include "game/tools/IAlertManager.h"
#include "game/tools/Lang.h"
#include "game/tools/Record.h"
#include "game/ui/ButtonLayout.h"
#include "platform/Convert.h"
#include "platform/Trace.h"

namespace game::gameScene::equipmentScene {

namespace {

using platform::Value;
using skillScene::list::CardList;

// The one-key button is narrowed to the size of the rows' buttons, as in the card office, so
// that it stands on the stage at the right button's x.
constexpr int32_t kOfficeKeyButtonWidth = 130;
constexpr int32_t kOfficeKeyButtonHeight = 56;

}  // namespace

EquipOfficeScene::EquipOfficeScene() = default;

EquipOfficeScene::~EquipOfficeScene() = default;

void EquipOfficeScene::registerScene() {
    SceneController::registerFactory("equipOffice", [](const platform::Function&) {
        return platform::Ref<engine::display::DisplayObject>(platform::make<EquipOfficeScene>());
    });
}

// The scene takes no values from outside; whatever the name, the call is only traced.
void EquipOfficeScene::handOver(std::string_view name, const std::vector<Value>&,
                                const platform::Function&) {
    platform::trace("EquipOfficeScene: no hand-over \"" + std::string(name) + "\"");
}

void EquipOfficeScene::initialize() {
    PropsOfficeScene::initialize();
    if (!_isInit) {
        auto& lang = tools::Lang::gi();
        // The tabs and the lone sale tab are both placed from this one height, because revertUI
        // shows them in turn at the same spot. _winBg is used right away, so the base class's
        // initialize has to run first.
        const auto bgY = static_cast<int32_t>(_winBg->y());
        // The order of the captions matters: the index of the pressed tab is passed on as the
        // equipment kind, 0 for all pieces and 1 to 3 for the single kinds.
        _btnGroup = platform::make<tools::ButtonGroup>(
            nullptr, nullptr,
            std::vector<Value>{Value(lang.getBtn("totalbtn")), Value(lang.getBtn("weapon")),
                               Value(lang.getBtn("armor")), Value(lang.getBtn("adorn"))});
        addChild(_btnGroup.get());
        _winBg->setLaberPos(_btnGroup.get(), bgY, 1);
        _btnGroup->setScale(0.8, 1);
        // Attached before the default tab is selected at the end of initialize, which makes no
        // addListData call of its own and leaves the filling to this handler.
        _btnGroup->addEventListener(
            tools::ButtonGroup::CLICK_BTN_GROUP,
            platform::Function::weak(this, &EquipOfficeScene::onBtnGroupClick));
        _laber = platform::make<tools::ButtonGroup>(
            nullptr, nullptr, std::vector<Value>{Value(lang.getBtn("selectsellequip"))});
        // The lone tab of the sale is wide enough for its caption at the tabs' size.
        _laber->setSize(200, 55);
        addChild(_laber.get());
        _winBg->setLaberPos(_laber.get(), bgY, 1);
        _laber->defaultSelectBtn(0);
        _laber->setVisible(false);
        _rightBtn = platform::make<ui::button::GreenBigButton>(
            platform::Function::weak(this, &EquipOfficeScene::onRightClick), lang.getBtn("sale"));
        addChild(_rightBtn.get());
        ui::ButtonLayout::layoutRightUpButton(
            _rightBtn.get(), nullptr, static_cast<int32_t>(Global::stageWidth), _winBg->winBgY());
        _keyBtn = platform::make<ui::button::GreenButton>(
            platform::Function::weak(this, &EquipOfficeScene::onSelectClick),
            lang.getBtn("keyselect"));
        _keyBtn->setBackSize(kOfficeKeyButtonWidth, kOfficeKeyButtonHeight);
        addChild(_keyBtn.get());
        _keyBtn->setX(_rightBtn->x());
        // This height serves twice: revertUI reads it back as the right button's place while
        // browsing.
        _keyBtn->setY(_winBg->winBgY() + 10);
        _keyBtn->setVisible(false);
        _infoTf = platform::make<engine::text::TextField>(400, 30, lang.getSentence("openabaward"),
                                                          Global::BASEFONT, 25, 0xFFFFFF, true);
        _infoTf->setX(30);
        // The list starts 10 below this line's lower edge, so moving the line or changing its
        // height moves the list as well.
        _infoTf->setY(_btnGroup->y() + _btnGroup->height() + 20);
        _infoTf->setHAlign("left");
        addChild(_infoTf.get());
        _isInit = true;
    }
    _btnGroup->defaultSelectBtn(_selectIdx);
    // revertUI reads _type, so the mode has to be set before it is called.
    _type = BROWSING;
    revertUI();
    IMainFrame::showSceneFrame(2);
    dispatchEventWith(SCENEREADY);
}

// An event that is null counts as the first tab. The index is kept, so that entering or leaving
// the selling mode and a finished sale list the same kind again.
void EquipOfficeScene::onBtnGroupClick(engine::events::Event* e) {
    _selectIdx = e ? platform::toInt32(e->data()) : 0;
    addListData(_selectIdx, false);
}

// Fills the list with the pieces of a kind; hasSell asks for the selling list. The data is fetched
// anew on each call, whether or not the list is rebuilt.
void EquipOfficeScene::addListData(int32_t equipType, bool hasSell) {
    _itemData.clear();
    for (auto& piece : managers::EquipmentManager::gi().getTypeEquipment(equipType, hasSell))
        _itemData.emplace_back(piece);
    // A rebuild is needed when the kind, the mode or the stored equipment has changed. _proIdx
    // starts at -1, so the first call with kind 0 rebuilds; the same tab pressed again does not,
    // unless refreshEquips was set meanwhile. The flag is cleared here, so one change causes one
    // rebuild.
    bool rebuild = false;
    if (equipType != _proIdx || Global::refreshEquips || hasSell != _saveSell) {
        rebuild = true;
        _proIdx = equipType;
        Global::refreshEquips = false;
    }
    // Stored after the comparison above; stored earlier, a change of mode would go unnoticed.
    _saveSell = hasSell;
    initListData(CardList::EQUIPMENT, hasSell ? CardList::BGTYPE2 : CardList::BGTYPE1, rebuild, 0);
    // Below the hint line, above the footer.
    CardList::gi()->setListPosition(_infoTf ? _infoTf->y() + _infoTf->height() + 10
                                            : CardList::DEFAULT_TOP);
}

// The first press enters the selling mode, the next one confirms the sale. The marks are dropped
// before the selling list is filled, since old indexes would point at other pieces there.
void EquipOfficeScene::onRightClick() {
    if (_type == BROWSING) {
        _type = SELLING;
        revertUI();
        _selectArr.clear();
        addListData(_selectIdx, true);
        return;
    }
    onSellEquip();
}

// Matches captions, hint and visibility to _type and leaves the list alone, so callers that change
// the mode have to call addListData themselves.
void EquipOfficeScene::revertUI() {
    auto& lang = tools::Lang::gi();
    platform::testTrace(_type == BROWSING ? "equipment office: browsing"
                                          : "equipment office: selling");
    if (_type == BROWSING) {
        _keyBtn->setVisible(false);
        _laber->setVisible(false);
        _btnGroup->setVisible(true);
        _rightBtn->setText(lang.getBtn("sale"));
        _infoTf->setText(lang.getSentence("openabaward"));
        // While browsing, the right button takes the place of the hidden key button; while
        // selling, it moves up to make room for it. With winBgY at 200 and a button 70 high, it
        // stands at 120 and the key button at 210.
        _rightBtn->setY(_keyBtn->y());
    } else {
        _laber->setVisible(true);
        _btnGroup->setVisible(false);
        _keyBtn->setVisible(true);
        _rightBtn->setY(_winBg->winBgY() - _rightBtn->height() - 10);
        _rightBtn->setText(lang.getBtn("sure"));
        _infoTf->setText(lang.getSentence("selectcdequip"));
    }
}

// Taps on a row mark it only while selling; while browsing they do nothing.
void EquipOfficeScene::onListItemClick(int32_t index) {
    if (_type == SELLING) muchSelected(index);
}

// Does not look for duplicates, so it may be called only for a row that was unmarked until now.
void EquipOfficeScene::selected(int32_t index) {
    _selectArr.push_back(index);
}

// An index that is not in the list is ignored.
void EquipOfficeScene::unselected(int32_t index) {
    auto it = std::find(_selectArr.begin(), _selectArr.end(), index);
    if (it != _selectArr.end()) _selectArr.erase(it);
}

// The first press marks the rows whose rarity code is 3 or more and unmarks the rest, the next
// press unmarks all rows. With codes 1, 3 and 4 and row 0 marked by hand, the first press leaves
// rows 1 and 2 marked and the second leaves none.
void EquipOfficeScene::onSelectClick() {
    bool found = false;
    const auto count = _listData ? static_cast<int32_t>(_listData->elements.size()) : 0;
    for (int32_t i = 0; i < count; ++i) {
        auto* row = rowOf(i);
        if (!row) continue;
        auto* piece = dynamic_cast<model::EquipmentVo*>(row->vo());
        // A row without equipment gets code 0 and so is never marked by this button.
        const int32_t code =
            piece ? managers::CardManager::getRarityCode(piece->rarity.value_or(""), 2) : 0;
        const bool cd = code >= 3;
        if (_keySel || !cd) {
            if (row->select()) {
                // Changing the row alone would leave its index in _selectArr, so the row's state,
                // its background and the index are changed together.
                row->setSelect(false);
                row->setBg(items::SelectBgItem::NOSELECT);
                unselected(i);
            }
        } else if (!row->select()) {
            row->setSelect(true);
            row->setBg(items::SelectBgItem::SELECT);
            selected(i);
        }
        // Set for unmarking as well, so the message below appears only when the list holds no
        // piece of these rarities.
        if (cd) found = true;
    }
    _keySel = !_keySel;
    platform::testTrace("equipment office: " + std::to_string(_selectArr.size()) + " marked");
    if (!found)
        tools::IAlertManager::gi().alertFlySentence(tools::Lang::gi().getSentence("nocdequip"));
}

// Turns the marked rows into one request. Pieces 12 and 7 give "12,7," in the loop and "12,7" once
// the last comma is removed; _sellEquips collects the same ids as numbers.
void EquipOfficeScene::onSellEquip() {
    _sellEquips.clear();
    std::string ids;
    auto& store = managers::EquipmentManager::gi();
    for (int32_t index : _selectArr) {
        auto* row = rowOf(index);
        // A remembered index may have lost its row or its mark since; such entries are skipped.
        if (!row || !row->select()) continue;
        auto* piece = dynamic_cast<model::EquipmentVo*>(row->vo());
        // Only pieces the player still owns go into the request.
        if (!piece || !store.getEquipInfo(piece->id)) continue;
        ids += std::to_string(piece->id) + ",";
        _sellEquips.push_back(piece->id);
    }
    // With nothing to sell, the confirm leaves the selling mode without a request. The early
    // return also keeps pop_back from running on an empty string, which would be undefined.
    if (ids.empty()) {
        _type = BROWSING;
        revertUI();
        addListData(_selectIdx, false);
        return;
    }
    ids.pop_back();
    // The ids travel with their own request: a reply that comes after the scene was left, or
    // after a newer sale, removes what was sold with it.
    platform::WeakRef<EquipOfficeScene> self(this);
    std::vector<int32_t> sold = _sellEquips;
    platform::make<net::ApiLoader>(true)->load(
        net::ApiLoader::SALEEQUIPMENTS, net::ApiParams().add("id", Value(ids)),
        platform::Function([self, sold](const platform::Json& result) {
            // The sale has gone through whether or not the scene still exists, so without a scene
            // the store and the refresh flag are updated right here.
            if (auto* scene = self.get()) {
                scene->onSellSucc(result, sold);
            } else {
                managers::EquipmentManager::gi().deleteEquipments(platform::Json(sold));
                Global::refreshEquips = true;
            }
        }),
        {}, true);
}

// Works from the ids sent with the request, because _sellEquips may have been cleared by a change
// of scene or refilled by a newer sale. The pieces leave the store first, since addListData reads
// the list back from it.
void EquipOfficeScene::onSellSucc(const platform::Json& result, const std::vector<int32_t>& sold) {
    managers::EquipmentManager::gi().deleteEquipments(platform::Json(sold));
    _sellEquips.clear();
    _selectArr.clear();
    // Kind and mode are usually unchanged after a sale, so without this flag addListData would not
    // ask for a rebuild.
    Global::refreshEquips = true;
    // A scene that was left lists its pieces anew on its next visit; the shared list belongs to
    // the screen shown.
    if (SceneController::gi()->currentSnece == static_cast<IScene*>(this))
        addListData(_selectIdx, true);
    const platform::Json* price = tools::Record::member(result, "salePrice");
    // A reply without a price is reported as 0; the sale still counts as done.
    const int32_t total = price ? tools::Record::intValue(*price) : 0;
    platform::testTrace("equipment sold: " + std::to_string(sold.size()) + " pieces for " +
                        std::to_string(total));
    tools::IAlertManager::gi().alertFlySentence(
        tools::Lang::gi().getSentence("sellequipsucc", {Value(total)}));
}

// A row value that is not equipment is ignored instead of opening the strengthening scene with it.
void EquipOfficeScene::clickButtonFun(const Value& vo, int32_t) {
    if (!vo.as<model::EquipmentVo>()) return;
    SceneController::gi()->gotoEquipStrenScene(vo);
}

// Clearing the ids does not disturb a sale under way, which carries its own copy.
void EquipOfficeScene::switchOut() {
    PropsOfficeScene::switchOut();
    _sellEquips.clear();
}

void EquipOfficeScene::switchIn() {
    PropsOfficeScene::switchIn();
    _sellEquips.clear();
}

}  // namespace game::gameScene::equipmentScene
