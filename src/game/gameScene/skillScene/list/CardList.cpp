/*
 * Shows cards, skills or equipment as a scrolling list through one shared CardList. initListData
 * ties a pooled Entry, an icon with its row, to each record and keeps the list hidden while the
 * icons load. The icons report to loadOverFun, and the last report needed fills the list and shows
 * it. Clicks are passed on to callbacks set by the screen using the list. The runState entry drops
 * the shared instance, after which gi makes a new one.
 */
#include "game/gameScene/skillScene/list/CardList.h"

#include <algorithm>
#include <cmath>

#include "engine/display/Image.h"
#include "engine/text/TextField.h"
#include "game/Global.h"
#include "game/model/CardVo.h"
#include "game/model/EquipmentVo.h"
#include "game/model/SkillVo.h"
#include "game/ui/WidgetAssets.h"
#include "game/ui/fillList.h"
#include "platform/Convert.h"
#include "platform/DynamicObject.h"
#include "platform/Trace.h"
#include "toolkit/controls/renderers/DefaultListItemRenderer.h"
#include "toolkit/core/PropertyProxy.h"
#include "toolkit/layout/VerticalLayout.h"
#include "toolkit/text/BitmapFontTextFormat.h"

namespace game::gameScene::skillScene::list {

namespace {

// The holder is allocated once and not deleted, so it stays valid during static destruction; the
// list itself is released by resetting the reference inside.
platform::Ref<CardList>& cardListInstance() {
    static auto* single = new platform::Ref<CardList>;
    return *single;
}

}  // namespace

CardList::CardList() : _listData(platform::make<platform::Array>()) {
    makeList();
}

CardList::~CardList() = default;

CardList* CardList::gi() {
    auto& single = cardListInstance();
    if (!single) single = platform::make<CardList>();
    return single.get();
}

// Unlike gi, this creates nothing: it is null before the first gi and after the runState reset.
CardList* CardList::current() {
    return cardListInstance().get();
}

// Taken off its parent first, since dropping this reference alone would leave a list that is still
// on display there.
const RunState::Entry CardList::runState{RunState::Part::Screens, [] {
                                             auto& single = cardListInstance();
                                             if (single) single->removeFromParent();
                                             single = nullptr;
                                         }};

void CardList::makeList() {
    _cardList = platform::make<toolkit::controls::List>();
    ui::fillList(*_cardList, iconListConllection);
    ui::stackRows(*_cardList, {.gap = 10, .top = 5, .bottom = 5, .left = 3});
    _cardList->setAllowMultipleSelection(true);
    // Goes through a member function, so each initListData can exchange _clickCallBack without
    // touching the list.
    _cardList->onClickItemFunction = platform::Function::weak(this, &CardList::onListItemClick);
    _cardList->setItemRendererFactory([this] { return contentListItemRendererFactory(); });
    _cardList->setWidth(Global::stageWidth);
    _cardList->setHeight(LIST_HEIGHT);
    _cardList->setX(0);
    addChild(_cardList.get());
    _cardList->validate();
}

// "iconField" and "laber" must match the keys that makeEntry writes into the row's object;
// otherwise the renderer finds neither icon nor label.
toolkit::core::InterfaceRef<toolkit::controls::renderers::IListItemRenderer>
CardList::contentListItemRendererFactory() {
    auto renderer = ui::plateRowRenderer(180, 20);
    renderer->setIconField("iconField");
    renderer->setIconPosition("manual");
    renderer->setIconOffsetX(50);
    renderer->setIconOffsetY(20);
    renderer->setLabelField("laber");
    renderer->setLabelOffsetX(170);
    renderer->setLabelOffsetY(10);
    // The game's bitmap font when it is registered (the program registers it at start).
    if (engine::text::TextField::getBitmapFont(Global::BASEFONT)) {
        auto format = platform::make<toolkit::text::BitmapFontTextFormat>(
            platform::Value(Global::BASEFONT), 30, 0xFFFFFF, "left");
        renderer->setDefaultLabelProperties(platform::Value(
            toolkit::core::PropertyProxy::fromObject({{"textFormat", platform::Value(format)}})));
    }
    return toolkit::core::InterfaceRef<toolkit::controls::renderers::IListItemRenderer>(
        renderer.get());
}

// Builds one reusable row. The object given to the list refers to the same icon and row as the
// Entry, so a change made through the pool shows in the list. The handlers are connected here once
// and survive each refill.
CardList::Entry CardList::makeEntry() {
    Entry entry;
    entry.icon = platform::make<items::EquipmentItemIcon>(false, true, true);
    entry.icon->loadOver = platform::Function::weak(this, &CardList::loadOverFun);
    entry.row = platform::make<items::PropsSelectItem>(nullptr);
    entry.row->clickLeftFun = platform::Function::weak(this, &CardList::clickLeftFun);
    entry.row->clickFun = platform::Function::weak(this, &CardList::clickIStrenFun);
    // The owner and fragment line is right-aligned: widened to the left, it holds the longest
    // fragment sentences of the texts table.
    if (auto* line = entry.row->belTxt()) {
        line->setWidth(260);
        line->setX(line->x() - 60);
    }
    auto object = platform::make<platform::DynamicObject>();
    object->set("iconField", platform::Value(entry.icon));
    object->set("content", platform::Value(entry.row));
    object->set("laber", platform::Value(std::string()));
    entry.object = platform::Value(object);
    return entry;
}

// Asking for the type already shown without forcRefresh returns at once, so the data and callback
// passed with that call are not taken over either.
void CardList::initListData(const std::vector<platform::Value>& data, int32_t type, int32_t stype,
                            bool forcRefresh, platform::Function clickCallBack, int32_t ctype) {
    if (type == _type && !forcRefresh) return;
    _type = type;
    setListPosition(DEFAULT_TOP);
    _cardList->setVisible(false);
    _itemData = data;
    _clickCallBack = std::move(clickCallBack);
    // The pool only grows: after twelve records, a list of five uses the first five entries and
    // the other seven wait for a longer list.
    _itemLen = static_cast<int32_t>(data.size());
    while (static_cast<int32_t>(_tempItem.size()) < _itemLen) _tempItem.push_back(makeEntry());
    // Reset before any icon is told to load, because loadOverFun counts the reports against
    // _itemLen.
    _itemIdx = 0;
    _listData = platform::make<platform::Array>();
    for (int32_t i = 0; i < _itemLen; ++i) {
        Entry& entry = _tempItem[static_cast<size_t>(i)];
        items::PropsSelectItem& row = *entry.row;
        items::EquipmentItemIcon& icon = *entry.icon;
        const platform::Value& record = data[static_cast<size_t>(i)];
        _listData->elements.push_back(entry.object);
        // Stays the position in data, even after reverseData has turned the displayed order round.
        row.index = i;
        // A rebuilt row starts unmarked.
        row.setSelect(false);
        row.setVo(platform::Ref<platform::Object>(record.asObject()));
        if (type == CARDD) {
            if (ctype == CARD)
                row.addCardData(stype);
            else if (ctype == SHODOW)
                row.addShodowData(stype);
            // The icon comes from the pool and may still carry this image from the record it
            // showed before.
            if (icon.alEqImg()) icon.alEqImg()->removeFromParent();
            platform::Ref<model::CardVo> card(dynamic_cast<model::CardVo*>(record.asObject()));
            icon.setCardVO(card);
            icon.loadIcon(true);
            // card is null when the record is not a CardVo, hence the test before onDeck is read.
            if (card && card->onDeck) icon.onLineUp();
        } else {
            row.addItemData(type, stype);
            auto* vo = dynamic_cast<model::IEquipmentVo*>(record.asObject());
            icon.setVo(vo);
            icon.loadItemIcon();
            // EquipmentVo and SkillVo each have their own belonging, so both casts are tried; any
            // other record stays at 0 and gets no mark.
            int32_t belonging = 0;
            if (auto* piece = dynamic_cast<model::EquipmentVo*>(record.asObject()))
                belonging = piece->belonging;
            else if (auto* skill = dynamic_cast<model::SkillVo*>(record.asObject()))
                belonging = skill->belonging;
            if (belonging > 0) icon.beEqupment();
        }
        // Comes last because cardName is read from the row, which has its data only now.
        if (auto* object = dynamic_cast<platform::DynamicObject*>(entry.object.asObject()))
            object->set("laber", platform::Value(row.cardName()));
    }
}

// With three rows, the first two reports only count and the third fills and shows the list. Later
// reports stop at the first test, so they neither count nor fill the list again.
void CardList::loadOverFun() {
    if (_itemIdx >= _itemLen) return;
    ++_itemIdx;
    if (_itemIdx != _itemLen) return;
    ui::fillList(*_cardList, iconListConllection, platform::Value(_listData));
    _cardList->setVisible(true);
    platform::testTrace("office list shown: " + std::to_string(_itemLen) + " rows");
}

// Reverses the displayed array in place, whatever the argument, so a second call restores the
// order. The pool keeps its own order.
void CardList::reverseData(bool) {
    std::reverse(_listData->elements.begin(), _listData->elements.end());
    ui::fillList(*_cardList, iconListConllection, platform::Value(_listData));
    _cardList->scrollToPosition(0, 1, 0);
}

// Touches only the pool entries in use; a type other than 1 or 2 changes nothing.
void CardList::changeSelectBg(int32_t type) {
    for (int32_t i = 0; i < _itemLen; ++i) {
        auto& row = *_tempItem[static_cast<size_t>(i)].row;
        if (type == 1)
            row.setBg(1);
        else if (type == 2)
            row.setChangeCardListUI();
    }
}

void CardList::clickIStrenFun(const platform::Value& vo, int32_t index) {
    if (clickButtonFun) clickButtonFun(vo, index);
}

void CardList::clickLeftFun(const platform::Value& vo, int32_t index) {
    if (clickLeftCallBack) clickLeftCallBack(vo, index);
}

// Position and height are set together: once the space above LIST_BOTTOM is less than LIST_HEIGHT,
// moving the list down by 50 also shortens it by 50.
void CardList::setListPosition(double offsetY) {
    _cardList->setY(offsetY);
    // The list ends above the main page's footer, which the office screens show.
    _cardList->setHeight(std::min(LIST_HEIGHT, LIST_BOTTOM - offsetY));
}

void CardList::onListItemClick(int32_t index) {
    if (_clickCallBack) _clickCallBack(index);
}

// index counts displayed rows, so after reverseData 0 is the last record of data. An index out of
// range gives null.
items::PropsSelectItem* CardList::rowAt(int32_t index) const {
    if (index < 0 || index >= static_cast<int32_t>(_listData->elements.size())) return nullptr;
    auto* object = dynamic_cast<platform::DynamicObject*>(
        _listData->elements[static_cast<size_t>(index)].asObject());
    return object ? dynamic_cast<items::PropsSelectItem*>(object->get("content").asObject())
                  : nullptr;
}

// The same lookup by displayed position as rowAt, under the key from which the renderer takes the
// icon.
items::EquipmentItemIcon* CardList::iconAt(int32_t index) const {
    if (index < 0 || index >= static_cast<int32_t>(_listData->elements.size())) return nullptr;
    auto* object = dynamic_cast<platform::DynamicObject*>(
        _listData->elements[static_cast<size_t>(index)].asObject());
    return object ? dynamic_cast<items::EquipmentItemIcon*>(object->get("iconField").asObject())
                  : nullptr;
}

}  // namespace game::gameScene::skillScene::list
