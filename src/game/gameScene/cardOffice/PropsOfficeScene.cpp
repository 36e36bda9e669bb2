/*
 * Connects an office screen to the one shared CardList and keeps track of which row was touched. A
 * subclass runs initialize for the window, fills _itemData and calls initListData, which loads the
 * list and routes its taps back to the virtual handlers. The choice methods then find row widgets
 * through _listData, the list's own data.
 */
#include "game/gameScene/cardOffice/PropsOfficeScene.h"

#include "game/Global.h"
#include "game/gameScene/skillScene/list/CardList.h"
#include "game/tools/ButtonGroup.h"
#include "game/tools/Lang.h"
#include "game/ui/ButtonLayout.h"
#include "game/ui/WidgetAssets.h"
#include "game/ui/button/GreenBigButton.h"
#include "platform/DynamicObject.h"

namespace game::gameScene::cardOffice {

using skillScene::list::CardList;

PropsOfficeScene::PropsOfficeScene() : Scene(""), _listData(platform::make<platform::Array>()) {}

PropsOfficeScene::~PropsOfficeScene() = default;

void PropsOfficeScene::initialize() {
    _winBg = ui::windows::WindowsBgB::gi();
    setMainBg(false, true);
    _winBg->setWindowsBg(2, _bgType);
}

// The list is shared, so the screen that called this last receives the taps and button presses.
// _listData is fetched after the fill, so that rowOf looks up the rows now in the list.
void PropsOfficeScene::initListData(int32_t type, int32_t stype, bool forcRefresh, int32_t ctype) {
    auto* list = CardList::gi();
    list->initListData(_itemData, type, stype, forcRefresh,
                       platform::Function::weak(this, &PropsOfficeScene::onListItemClick), ctype);
    list->clickButtonFun = platform::Function::weak(this, &PropsOfficeScene::clickButtonFun);
    list->clickLeftCallBack = platform::Function::weak(this, &PropsOfficeScene::clickLeftButtonFun);
    _listData = list->listData();
}

void PropsOfficeScene::onListItemClick(int32_t) {}
void PropsOfficeScene::clickButtonFun(const platform::Value&, int32_t) {}
void PropsOfficeScene::clickLeftButtonFun(const platform::Value&, int32_t) {}
void PropsOfficeScene::selected(int32_t) {}
void PropsOfficeScene::unselected(int32_t) {}

// The widget sits under "content" in the entry. A bad index, an entry of another kind or a missing
// widget all give null, so callers need a single check.
items::PropsSelectItem* PropsOfficeScene::rowOf(int32_t index) const {
    if (!_listData || index < 0 || index >= static_cast<int32_t>(_listData->elements.size()))
        return nullptr;
    auto* entry = dynamic_cast<platform::DynamicObject*>(
        _listData->elements[static_cast<size_t>(index)].asObject());
    return entry ? dynamic_cast<items::PropsSelectItem*>(entry->get("content").asObject())
                 : nullptr;
}

void PropsOfficeScene::singleSelected(int32_t index) {
    if (index == _sindex && _tempItem) {
        if (_tempItem->select())
            _tempItem->cancelSelectItem();
        else
            _tempItem->onSelectItem();
    } else if (auto* row = rowOf(index)) {
        // The old row loses its mark before _tempItem moves on; afterwards nothing here would
        // still point to it. With row 2 marked, a tap on 5 clears 2 and marks 5.
        if (_tempItem) _tempItem->cancelSelectItem();
        _tempItem = row;
        _tempItem->onSelectItem();
    }
    _sindex = index;
}

// Here _tempItem is merely the row tapped last; other rows may be marked too.
void PropsOfficeScene::muchSelected(int32_t index) {
    auto* row = rowOf(index);
    if (!row) return;
    _tempItem = row;
    if (row->select()) {
        unselected(index);
        row->cancelSelectItem();
    } else {
        selected(index);
        row->onSelectItem();
    }
}

void PropsOfficeScene::switchOut() {
    auto* list = CardList::current();
    // Another screen may have taken the list already; the parent check keeps this one from pulling
    // it out of there.
    if (list && list->parent() == content()) list->removeFromParent(false);
}

void PropsOfficeScene::switchIn() {
    addChild(CardList::gi());
}

// Needs initialize first, as _winBg is null until then; the same holds for addSureButton.
platform::Ref<tools::ButtonGroup> PropsOfficeScene::addSingleTab(const std::string& name) {
    auto tab =
        platform::make<tools::ButtonGroup>(ui::WidgetAssets::getButtonUI("u_buttenD02").get(),
                                           ui::WidgetAssets::getButtonUI("u_buttenD01").get(),
                                           std::vector<platform::Value>{platform::Value(name)});
    addChild(tab.get());
    _winBg->setLaberPos(tab.get(), static_cast<int32_t>(_winBg->y()), 1);
    tab->defaultSelectBtn(0);
    return tab;
}

platform::Ref<ui::button::GreenBigButton> PropsOfficeScene::addSureButton(
    platform::Function onSure) {
    auto button = platform::make<ui::button::GreenBigButton>(std::move(onSure),
                                                             tools::Lang::gi().getBtn("sure"));
    addChild(button.get());
    ui::ButtonLayout::layoutRightUpButton(
        button.get(), nullptr, static_cast<int32_t>(Global::stageWidth), _winBg->winBgY());
    return button;
}

}  // namespace game::gameScene::cardOffice
