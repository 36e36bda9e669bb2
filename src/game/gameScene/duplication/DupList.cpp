/*
 * Fills a scrolling list from pooled mission rows and opens one shared info row beneath the tapped
 * mission. setListData appends the rows to _rolls and starts their head pictures; addListData then
 * hands _rolls to the list, so it has to come second. Taps arrive at showMission, which edits the
 * collection and remembers the info row's place in _beforeIdx. Battle and continue taps end in
 * virtual methods that are empty here.
 */
#include "game/gameScene/duplication/DupList.h"

#include <cmath>

#include "game/Global.h"
#include "game/gameScene/duplication/MissionInfo.h"
#include "game/tools/Record.h"
#include "game/ui/fillList.h"
#include "platform/DynamicObject.h"
#include "platform/Trace.h"
#include "toolkit/controls/renderers/DefaultListItemRenderer.h"
#include "toolkit/layout/VerticalLayout.h"

namespace game::gameScene::duplication {

namespace {

// An entry that holds another kind of object gives null, which both lookups below pass on to their
// callers.
platform::DynamicObject* dupEntryObject(const platform::Value& entry) {
    return dynamic_cast<platform::DynamicObject*>(entry.asObject());
}

}  // namespace

engine::display::DisplayObject* dupEntryContent(const platform::Value& entry) {
    auto* object = dupEntryObject(entry);
    return object ? dynamic_cast<engine::display::DisplayObject*>(object->get("content").asObject())
                  : nullptr;
}

DupList::DupList() : Scene("") {
    _rolls = platform::make<platform::Array>();
    setRoll();
}

DupList::~DupList() = default;

items::CardHeadIcon* DupList::headOf(size_t i) const {
    if (i >= _itemArr.size()) return nullptr;
    auto* object = dupEntryObject(_itemArr[i]);
    return object ? dynamic_cast<items::CardHeadIcon*>(object->get("iconField").asObject())
                  : nullptr;
}

void DupList::setRoll() {
    _cardList = platform::make<toolkit::controls::List>();
    ui::fillList(*_cardList, iconListConllection, platform::Value(_rolls));
    auto layout = ui::stackRows(*_cardList, {.gap = 10, .top = 5, .bottom = 5});
    // Rows differ in height (a mission, its info, a text, a button), so one row's height cannot
    // stand for the others.
    layout->setHasVariableItemDimensions(true);
    layout->setHorizontalAlign(toolkit::layout::VerticalLayout::HORIZONTAL_ALIGN_JUSTIFY);
    _cardList->setSnapToPages(false);
    _cardList->setItemRendererFactory([this] { return tileListItemRendererFactory(); });
    // showMission is virtual, so although this is bound while the base is being constructed, a
    // later tap runs the subclass's override.
    _cardList->onClickItemFunction = platform::Function::weak(this, &DupList::showMission);
    // A second tap on the same row reports too (it closes the info).
    _cardList->setAllowMultipleSelection(true);
    const double stageWidth = Global::stageWidth;
    _cardList->setWidth(stageWidth);
    _cardList->setHeight(540);
    _cardList->setY(290);
    addChild(_cardList.get());
    _cardList->validate();
}

toolkit::core::InterfaceRef<toolkit::controls::renderers::IListItemRenderer>
DupList::tileListItemRendererFactory() {
    // The row shows its content; a mission row carries its opponent's head itself (at 40, 20),
    // above its background.
    auto renderer = platform::make<toolkit::controls::renderers::DefaultListItemRenderer>();
    // The key has to match the one under which the entries store their row; the "iconField" entry
    // is not given to the renderer and serves headOf.
    renderer->setAccessoryField("content");
    return toolkit::core::InterfaceRef<toolkit::controls::renderers::IListItemRenderer>(
        renderer.get());
}

// Appends to _rolls without clearing it, so the caller supplies a new array, into which it may
// already have put leading rows.
void DupList::setListData(const managers::DuplicateManager::AreaList& list, int32_t idx) {
    _rowsArea = idx;
    _itemLen = static_cast<int32_t>(list.size());
    // Grows the pool to the longest area seen so far. After an area of 8 missions, one of 5 makes
    // no rows and reuses the first 5.
    while (static_cast<int32_t>(_itemArr.size()) < _itemLen) {
        auto head = platform::make<items::CardHeadIcon>(false, true, false);
        head->loadOverFun = platform::Function::weak(this, &DupList::loadOver);
        auto row = platform::make<DuplicateItem>(
            platform::Function::weak(this, &DupList::battleURL),
            platform::Function::weak(this, &DupList::clickContinue), nullptr);
        head->setX(20);
        head->setY(18);
        row->addChild(head.get());
        auto entry = platform::make<platform::DynamicObject>();
        entry->set("iconField", platform::Value(head));
        entry->set("content", platform::Value(row));
        _itemArr.emplace_back(entry);
    }
    // An index outside the array, or flags that are no array, count as 0, the value for which
    // DupMainUI adds the meal row.
    const platform::Json& flags = managers::DuplicateManager::enegyArr;
    _eatType = flags.is_array() && idx >= 0 && static_cast<size_t>(idx) < flags.size()
                   ? tools::Record::intValue(flags[static_cast<size_t>(idx)])
                   : 0;
    // Both start true and a record can only clear them. Stars 3, 3, 2 leave _hasOver true and
    // _hasEat false; 3, 3, 0 clear both; an empty list leaves both true.
    _hasEat = true;
    _hasOver = true;
    for (size_t i = 0; i < list.size(); ++i) {
        const auto& record = list[i];
        if (record->star != 3) _hasEat = false;
        if (record->star == 0) _hasOver = false;
        // The row is stored and the star flags are updated before its picture is requested, so a
        // "LOADER_OVER" raised by the last request already finds the full list.
        _rolls->elements.push_back(_itemArr[i]);
        auto* object = dupEntryObject(_itemArr[i]);
        if (auto* row = dynamic_cast<DuplicateItem*>(object->get("content").asObject()))
            row->setDupData(record, static_cast<int32_t>(i));
        if (auto* head = headOf(i)) {
            head->setCardId(record->monster_head);
            // A picture that cannot be had ends with the head's "LOADER_OVER" too, so it
            // counts once, like a loaded one.
            head->loadIcon(true);
        }
    }
}

void DupList::loadOver() {}

void DupList::addListData() {
    // The new array holds no info row, so an index kept from the old one would make the next tap
    // remove some other row.
    _beforeIdx = -1;
    const bool sameArea = _rowsArea == _shownArea;
    _shownArea = _rowsArea;
    ui::fillList(*_cardList, iconListConllection, platform::Value(_rolls),
                 sameArea ? ui::Refill::KeepScroll : ui::Refill::FromTop);
}

void DupList::battleURL(model::DuplicateVO*, int32_t, int32_t) {}

void DupList::clickContinue(model::DuplicateVO*, int32_t, bool, int32_t) {}

// Indices count all rows of the list, and p is the tapped row's place before anything is removed.
// With the info open at 3, a tap on 2 closes it. A tap on 5 removes row 3, which moves the mission
// to 4, so the info goes in at 5. A tap on 1 lies above the removed row and stays 1, so the info
// goes in at 2.
void DupList::showMission(int32_t p) {
    auto info = platform::make<platform::DynamicObject>();
    // The wrapper is new but the info view is shared, so the old info row has to leave the list
    // before this one enters.
    info->set("content", platform::Value(platform::Ref<platform::Object>(MissionInfo::gi())));
    const int32_t removed = _beforeIdx;
    if (_beforeIdx >= 0) {
        iconListConllection->removeItemAt(_beforeIdx);
        // _itemLen counts the missions plus an open info row; DupMainUI takes it as the last index
        // a tap may have.
        --_itemLen;
    }
    if (removed >= 0 && removed == p + 1) {
        _beforeIdx = -1;
        return;
    }
    int32_t at = p + 1;
    if (removed >= 1 && removed <= p) {
        setMissionData(p - 1);
        at = p;
    } else {
        setMissionData(p);
    }
    iconListConllection->addItemAt(platform::Value(info), at);
    _beforeIdx = at;
    ++_itemLen;
}

void DupList::setMissionData(int32_t p) {
    // A plain pointer into the pool. It stays valid because _itemArr holds the rows and never
    // shrinks.
    _currItem = getCurrDupItem(p);
    if (!_currItem) return;
    MissionInfo::gi()->setData(platform::Ref<model::DuplicateVO>(_currItem->dupVO()));
    // For the window tests, which follow the screens by their trace lines.
    platform::testTrace("stages info " + std::to_string(_currItem->dupVO()->id));
    MissionInfo::gi()->clickContinueFun = platform::Function::weak(this, &DupList::onContClick);
}

void DupList::onContClick(bool ready, int32_t times) {
    if (!_currItem) return;
    clickContinue(_currItem->dupVO(), _currItem->indx(), ready, times);
}

// Looks in the displayed rows, not in the pool, so leading rows and an open info row shift p. An
// index out of range or a row that is no mission gives null.
DuplicateItem* DupList::getCurrDupItem(int32_t p) const {
    if (p < 0 || static_cast<size_t>(p) >= _rolls->elements.size()) return nullptr;
    return dynamic_cast<DuplicateItem*>(dupEntryContent(_rolls->elements[static_cast<size_t>(p)]));
}

// Starts a battle without a tap on the button. In DupMainUI's list row 0 is the description, so 1
// and 2 are the first two missions while no info is open.
void DupList::noviceDuplicate(int32_t value) {
    if (value != 1 && value != 2) return;
    if (auto* row = getCurrDupItem(value)) row->onBattleClick();
}

}  // namespace game::gameScene::duplication
