/*
 * Lists the forge maps the bag holds and passes the picked one on through static fields of
 * ForgeActivityPan. Each visit runs initialize, which builds the fixed widgets once but has
 * setMapData rebuild the rows from ItemManager. Taps arrive in onListItemClick, which keeps at
 * most one row selected, and onOKClick publishes that choice before leaving the scene. _listArr
 * and _contentArr are filled in step, so a list index also names the row object. The chosen item
 * id outlives the rows, which is how a selection carries over to the next visit.
 */
#include "game/gameScene/activity/forge/ForgeEMapScene.h"

#include <cmath>

#include "engine/display/Image.h"
#include "engine/text/TextField.h"
#include "game/Global.h"
#include "game/gameScene/IMainFrame.h"
#include "game/gameScene/SceneController.h"
#include "game/gameScene/activity/forge/ForgeActivityPan.h"
#include "game/items/PropsItem.h"
#include "game/items/SelectBgItem.h"
#include "game/managers/EquipmentManager.h"
#include "game/managers/ItemManager.h"
#include "game/model/EquipmentVo.h"
#include "game/model/ItemVo.h"
#include "game/tools/BaseButton.h"
#include "game/tools/Lang.h"
#include "game/ui/WidgetAssets.h"
#include "game/ui/WordColours.h"
#include "game/ui/button/GreenBigButton.h"
#include "game/ui/fillList.h"
#include "game/ui/windows/WindowsBgB.h"
#include "platform/Array.h"
#include "platform/DynamicObject.h"
#include "platform/Trace.h"
#include "toolkit/controls/renderers/DefaultListItemRenderer.h"
#include "toolkit/layout/VerticalLayout.h"

namespace game::gameScene::activity::forge {

// One forge map of the bag: its picture, the equipment it forges and how many the bag holds.
class ForgeEMapScene::EquipMapItem : public items::SelectBgItem {
public:
    // Copies the two ids out of the bag's record, so the row can answer for them without holding
    // vo.
    explicit EquipMapItem(const model::ItemVo& vo)
        : SelectBgItem(NOSELECT), itemId(vo.itemId), equipId(vo.equipId) {
        // Index 0 puts the skin beneath whatever the row already contains.
        if (auto skin = ui::WidgetAssets::getBgUI("u_contenA01"))
            addChildAt(platform::make<engine::display::Image>(skin.get()).get(), 0);
        // A separate ItemVo pairs the common picture id with this map's count, leaving the bag's
        // own record unaltered.
        auto shown = platform::make<model::ItemVo>();
        shown->itemId = ForgeActivityPan::MAP_PICTURE;
        shown->num = vo.num;
        _icon = platform::make<items::PropsItem>(false);
        _icon->setData(shown);
        _icon->loadItemIcon();
        _icon->setX(20);
        _icon->setY(20);
        addChild(_icon.get());
        // An equipment without a config, name or rarity gives empty strings; the row is still
        // listed, with the label text alone.
        auto equipment = managers::EquipmentManager::gi().getConfigEqVOById(equipId);
        const std::string name = equipment ? equipment->name.value_or("") : std::string();
        const std::string rarity = equipment ? equipment->rarity.value_or("") : std::string();
        const auto& lang = tools::Lang::gi();
        // On the row's dark skin: the name in white, the line below in cream.
        addText(200, name + lang.getActivity("forgemap"), 140, 20, 0xFFFFFF);
        addText(400,
                lang.getActivity("forgebaginfo1", {platform::Value(rarity), platform::Value(name)}),
                140, 60, ui::WordColours::DARK_WORDS);
        // The check box sits at the row's right end; the count ends before it, whatever its
        // length, and after the name's box.
        constexpr double kBoxX = 560;
        // The field starts at 560 - 10 - 200 = 350 and ends at 550, ten short of the check box;
        // the name's field spans 140 to 340, so the two do not overlap.
        addText(200, lang.getSentence("num") + std::to_string(vo.num), kBoxX - 10 - 200, 10,
                0xFFFF00, "right");
        boxImg()->setX(kBoxX);
        selImg()->setX(kBoxX);
    }
    PLATFORM_CLASS_NAME("game.gameScene.activity.forge::EquipMapItem")

    const int32_t itemId;
    const int32_t equipId;

private:
    void addText(int32_t width, const std::string& text, double x, double y, uint32_t colour,
                 const char* align = "left") {
        auto tf = platform::make<engine::text::TextField>(width, 35, text, Global::BASEFONT, 25,
                                                          colour, true);
        tf->setHAlign(align);
        tf->setX(x);
        tf->setY(y);
        addChild(tf.get());
    }

    platform::Ref<items::PropsItem> _icon;
};

void ForgeEMapScene::install() {
    SceneController::registerFactory("equipMap", [](const platform::Function&) {
        return platform::Ref<engine::display::DisplayObject>(platform::make<ForgeEMapScene>());
    });
}

ForgeEMapScene::ForgeEMapScene() : Scene("") {}

// Defaulted here because EquipMapItem, which the Ref members hold, is only declared in the header.
ForgeEMapScene::~ForgeEMapScene() = default;

void ForgeEMapScene::initialize() {
    _winBg = ui::windows::WindowsBgB::gi();
    setMainBg(false, true);
    _winBg->setWindowsBg(1, 2);
    // Tab and button survive between visits, so a second pass here would add duplicates.
    if (!_isInit) {
        const auto& lang = tools::Lang::gi();
        auto tabTexture = ui::WidgetAssets::getButtonUI("u_buttenC01");
        _tab = platform::make<tools::BaseButton>(
            tabTexture.get(), platform::Function::weak(this, &ForgeEMapScene::onBtnClick),
            lang.getBtn("forgemap"));
        addChild(_tab.get());
        _winBg->setLaberPos(_tab.get(), static_cast<int32_t>(_winBg->y()), 1);
        _okBtn = platform::make<ui::button::GreenBigButton>(
            platform::Function::weak(this, &ForgeEMapScene::onOKClick), lang.getBtn("sure"));
        _okBtn->setName("mapOk");
        _okBtn->setX(480);
        _okBtn->setY(50);
        addChild(_okBtn.get());
        _isInit = true;
    }
    if (auto* frame = IMainFrame::current()) {
        frame->setHeaderVisible(false);
        frame->setSideButtonsVisible(false);
    }
    // The rows and the restored selection are in place before SCENEREADY tells listeners the scene
    // can be used.
    setMapData();
    dispatchEventWith(SCENEREADY);
}

void ForgeEMapScene::setMapData() {
    // The rows of the last visit go: each keeps pictures and texts of its own.
    for (auto& row : _contentArr) {
        row->removeFromParent();
        row->dispose();
    }
    // Must be dropped with the rows: otherwise the next onListItemClick would call
    // cancelSelectItem on a disposed row.
    _tempItem = nullptr;
    _listArr.clear();
    _contentArr.clear();
    for (const auto& vo : managers::ItemManager::gi().returnItemType5()) {
        // Only type 10 entries that name an equipment become rows, so row indices can differ from
        // positions in the bag's list.
        if (!vo || vo->type != 10 || vo->equipId <= 0) continue;
        auto row = platform::make<EquipMapItem>(*vo);
        auto record = platform::make<platform::DynamicObject>();
        // The key "icon" must match the icon field set on the renderer in makeList, which is how
        // the row object reaches the screen.
        record->set("icon", platform::Value(platform::Ref<engine::display::DisplayObject>(row)));
        _listArr.emplace_back(record);
        _contentArr.push_back(row);
    }
    if (!_cardList)
        makeList();
    else
        ui::fillList(*_cardList, _listConllection, _listArr);
    // The map chosen last is selected again wherever the bag now lists it.
    _itemIdx = -1;
    // With _index at -1 the call below takes the new-row branch rather than the toggle. A map
    // chosen in row 3 that is now listed in row 1 ends with both indices at 1.
    _index = -1;
    for (size_t i = 0; i < _contentArr.size(); ++i) {
        if (_chosenItemId > 0 && _contentArr[i]->itemId == _chosenItemId) {
            onListItemClick(int32_t(i));
            break;
        }
    }
    // The chosen map has left the bag, so its id is forgotten and will not select a row by itself
    // if the map turns up again.
    if (_itemIdx < 0) _chosenItemId = -1;
    platform::testTrace("forge maps: " + std::to_string(_contentArr.size()) + " rows, selected " +
                        std::to_string(_itemIdx));
}

// Runs once, from the first setMapData, after _listArr is filled; later visits only refill the
// same list.
void ForgeEMapScene::makeList() {
    _cardList = platform::make<toolkit::controls::List>();
    ui::fillList(*_cardList, _listConllection, _listArr);
    ui::stackRows(*_cardList, {.gap = 10, .left = 3});
    _cardList->setAllowMultipleSelection(true);
    _cardList->setItemRendererFactory([] {
        auto renderer = platform::make<toolkit::controls::renderers::DefaultListItemRenderer>();
        renderer->setIconField("icon");
        return toolkit::core::InterfaceRef<toolkit::controls::renderers::IListItemRenderer>(
            renderer.get());
    });
    _cardList->onClickItemFunction =
        platform::Function::weak(this, &ForgeEMapScene::onListItemClick);
    _cardList->setWidth(Global::stageWidth);
    _cardList->setHeight(655);
    _cardList->setY(170);
    addChild(_cardList.get());
}

// Tapping the row tapped last toggles it; tapping another moves the selection there. Taps on rows
// 2, 2, 0 leave _itemIdx at 2, then -1, then 0.
void ForgeEMapScene::onListItemClick(int32_t index) {
    if (index < 0 || size_t(index) >= _contentArr.size()) return;
    auto& row = _contentArr[size_t(index)];
    if (index == _index) {
        _tempItem = row;
        if (row->select()) {
            row->cancelSelectItem();
            _itemIdx = -1;
            _chosenItemId = -1;
        } else {
            row->onSelectItem();
            _itemIdx = index;
            _chosenItemId = row->itemId;
        }
    } else {
        if (_tempItem) _tempItem->cancelSelectItem();
        _tempItem = row;
        row->onSelectItem();
        _itemIdx = index;
        _chosenItemId = row->itemId;
    }
    // Records the last tapped row even when that tap deselected it, so _index may be 2 while
    // _itemIdx is -1; a third tap on row 2 then selects it again.
    _index = index;
}

void ForgeEMapScene::onOKClick() {
    ForgeActivityPan::hasRefresh = true;
    // _tempItem still points at a row after it is deselected, so _itemIdx decides whether there is
    // a choice; without one, both ids go out as -1.
    if (_itemIdx >= 0 && _tempItem) {
        ForgeActivityPan::equipId = _tempItem->equipId;
        ForgeActivityPan::itemId = _tempItem->itemId;
    } else {
        ForgeActivityPan::equipId = -1;
        ForgeActivityPan::itemId = -1;
    }
    platform::testTrace("forge map chosen: " + std::to_string(ForgeActivityPan::itemId));
    // Leaving comes last, so code that runs on the return already finds the new ids and the flag.
    SceneController::gi()->backLastScene(false);
}

int32_t ForgeEMapScene::rowItemId(size_t i) const {
    return i < _contentArr.size() ? _contentArr[i]->itemId : -1;
}

int32_t ForgeEMapScene::rowEquipId(size_t i) const {
    return i < _contentArr.size() ? _contentArr[i]->equipId : -1;
}

bool ForgeEMapScene::rowSelected(size_t i) const {
    return i < _contentArr.size() && _contentArr[i]->select();
}

// The pointer is borrowed: the next setMapData disposes the row behind it. An index past the end
// gives null.
engine::display::DisplayObject* ForgeEMapScene::row(size_t i) const {
    return i < _contentArr.size() ? _contentArr[i].get() : nullptr;
}

}  // namespace game::gameScene::activity::forge
