/*
 * Builds a horizontal strip of area buttons from the stage configuration and reports which one is
 * chosen. addAreaBtn fills _listArr with the buttons and then calls makeList, which shows them
 * through a toolkit list. A tap reaches clickItem as a position, button() turns that back into the
 * button, setSelected moves the highlight, and the callback gets the area's id and position.
 * Positions count from 0 in ascending id order and are not area ids. defaultSelected takes the
 * same path from code, so addAreaBtn has to run before it.
 */
#include "game/gameScene/duplication/AreaList.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "game/Global.h"
#include "game/managers/DuplicateManager.h"
#include "game/tools/Record.h"
#include "game/ui/WidgetAssets.h"
#include "game/ui/fillList.h"
#include "platform/Array.h"
#include "platform/DynamicObject.h"
#include "toolkit/controls/renderers/DefaultListItemRenderer.h"
#include "toolkit/layout/HorizontalLayout.h"

namespace game::gameScene::duplication {

namespace {

// One area's button; choosing goes through the list's item tap, so its own action does nothing.
class AreaButton : public tools::BaseButton {
public:
    AreaButton(int32_t areaId, const std::string& name)
        : BaseButton(ui::WidgetAssets::getButtonUI("u_buttenJ01").get(), platform::Function([] {}),
                     name, ui::WidgetAssets::getButtonUI("u_buttenJ02").get()),
          _areaId(areaId) {
        grayedBtn = ui::WidgetAssets::getButtonUI("u_buttenJ03");
        setFontName(Global::BUTTON);
        setName("area" + std::to_string(areaId));
    }
    PLATFORM_CLASS_NAME("game.gameScene.duplication::AreaButton")

    int32_t areaId() const { return _areaId; }

private:
    int32_t _areaId = 0;
};

// Gives null for an entry that is no DynamicObject or whose "iconField" holds something other than
// an AreaButton. The key must match the one written in addAreaBtn and named in the renderer
// factory.
AreaButton* areaButtonOf(const platform::Value& entry) {
    auto* object = dynamic_cast<platform::DynamicObject*>(entry.asObject());
    return object ? dynamic_cast<AreaButton*>(object->get("iconField").asObject()) : nullptr;
}

}  // namespace

AreaList::AreaList(platform::Function clickFun) : _clickFun(std::move(clickFun)) {}

tools::BaseButton* AreaList::button(int32_t idx) const {
    if (idx < 0 || static_cast<size_t>(idx) >= _listArr.size()) return nullptr;
    return areaButtonOf(_listArr[static_cast<size_t>(idx)]);
}

void AreaList::addAreaBtn() {
    // A second call keeps the strip already built. Otherwise the clear below would drop buttons
    // that _currBtn and _befBtn, both plain pointers, may still name.
    if (_cardList) return;
    const platform::Json& areas = managers::DuplicateManager::gi().getAreaData();
    std::vector<std::pair<int32_t, const platform::Json*>> rows;
    if (areas.is_object())
        for (const auto& [key, row] : areas.items())
            if (row.is_object())
                rows.emplace_back(tools::Record::intValue(platform::Json(key)), &row);
    // The keys are text, where "10" sorts before "2", so they are compared as the numbers read
    // above.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    _listArr.clear();
    const int32_t open = managers::DuplicateManager::areaOpenNum;
    int32_t position = 0;
    for (const auto& [id, row] : rows) {
        auto btn =
            platform::make<AreaButton>(id, tools::Record::textField(*row, "name").value_or(""));
        // The position decides, not the id: with areaOpenNum 3 and ids 1, 2, 5 and 8, positions 0
        // to 2 stay enabled and area 8 is disabled.
        if (position >= open) btn->setEnabled(false);
        auto entry = platform::make<platform::DynamicObject>();
        entry->set("iconField", platform::Value(btn));
        _listArr.emplace_back(entry);
        ++position;
    }
    _oneBtnWid = 162;
    makeList();
}

void AreaList::makeList() {
    _cardList = platform::make<toolkit::controls::List>();
    ui::fillList(*_cardList, _listConllection, _listArr);
    auto layout = platform::make<toolkit::layout::HorizontalLayout>();
    layout->setGap(10);
    layout->setPaddingLeft(5);
    layout->setPaddingRight(5);
    _cardList->setLayout(toolkit::core::InterfaceRef<toolkit::layout::ILayout>(layout.get()));
    _cardList->setHorizontalScrollPolicy("on");
    _cardList->setVerticalScrollPolicy("off");
    _cardList->setItemRendererFactory([this] { return tileListItemRendererFactory(); });
    _cardList->onClickItemFunction = platform::Function::weak(this, &AreaList::clickItem);
    _cardList->setAllowMultipleSelection(true);
    const double stageWidth = Global::stageWidth;
    // Leaves 20 free at both sides: a stage 640 wide gives a strip of 600 starting at x 20.
    _cardList->setWidth(stageWidth - 40);
    _cardList->setHeight(80);
    _cardList->setX(20);
    addChild(_cardList.get());
}

toolkit::core::InterfaceRef<toolkit::controls::renderers::IListItemRenderer>
AreaList::tileListItemRendererFactory() {
    auto renderer = platform::make<toolkit::controls::renderers::DefaultListItemRenderer>();
    renderer->setIconField("iconField");
    return toolkit::core::InterfaceRef<toolkit::controls::renderers::IListItemRenderer>(
        renderer.get());
}

void AreaList::clickItem(int32_t idx) {
    tools::BaseButton* btn = button(idx);
    // A closed area gets neither the highlight nor the callback.
    if (!btn || !btn->enabled()) return;
    setSelected(idx);
    // The cast holds because button() returns only what areaButtonOf has already checked to be an
    // AreaButton.
    auto* area = static_cast<AreaButton*>(btn);
    if (_clickFun) _clickFun(area->areaId(), idx);
}

void AreaList::setSelected(int32_t idx) {
    tools::BaseButton* btn = button(idx);
    if (!btn) return;
    // Clearing comes before setting, so that choosing the current button again leaves it selected.
    if (_befBtn) _befBtn->setSelected(false);
    _currBtn = btn;
    _currBtn->setSelected(true);
    _befBtn = _currBtn;
}

void AreaList::defaultSelected(int32_t idx) {
    if (!button(idx)) return;
    clickItem(idx);
    // One step is 162 + 10 = 172, so position 3 scrolls to 172 and position 5 to 516, which keeps
    // two earlier buttons to its left. The scroll also happens when clickItem ignored a closed
    // area.
    if (idx > 2 && _cardList) {
        // Measured first, so that the position is not held to an empty strip.
        _cardList->validate();
        _cardList->scrollToPosition((idx - 2) * (_oneBtnWid + 10), 0);
    }
}

void AreaList::updataAreaBtn(int32_t idx) {
    if (tools::BaseButton* btn = button(idx)) btn->setEnabled(true);
}

}  // namespace game::gameScene::duplication
