/*
 * Offers a fixed set of items for use, one list row per id, and reports the id of the one picked.
 * The row widgets are built once with the panel; setData then fills them from ItemManager, and has
 * to be called again when the held counts change. A press travels from the row's clickBtn through
 * clickItemFun to the panel's clickCallBack. The panel is a single shared instance, made on demand
 * by gi and dropped through runState.
 */
#include "game/gameScene/cardOffice/SelectItemPan.h"

#include <string>

#include "game/Global.h"
#include "game/managers/ItemManager.h"
#include "game/tools/Lang.h"
#include "game/ui/WidgetAssets.h"
#include "game/ui/fillList.h"
#include "platform/DynamicObject.h"
#include "platform/Trace.h"
#include "toolkit/controls/renderers/DefaultListItemRenderer.h"
#include "toolkit/display/Scale9Image.h"
#include "toolkit/layout/VerticalLayout.h"

namespace game::gameScene::cardOffice {

namespace {

using engine::text::TextField;

// Entry i belongs to row i, so this order is the order on screen. ROWS has to grow with the list:
// more ids than ROWS do not compile, fewer leave zeros.
constexpr int32_t kSelectItemIds[SelectItemPan::ROWS] = {1010, 1011};

// Created on first use, so it works whatever the order of static initialisation, and never
// deleted, so no destructor of the panel runs at program exit.
platform::Ref<SelectItemPan>& selectItemPanInstance() {
    static auto* single = new platform::Ref<SelectItemPan>;
    return *single;
}

platform::Ref<TextField> selectItemText(int32_t width, const std::string& text, uint32_t color,
                                        bool bold) {
    auto tf = platform::make<TextField>(width, 40, text, Global::BASEFONT, 25, color, bold);
    tf->setHAlign("left");
    return tf;
}

}  // namespace

// The row starts hidden and stays so until setData brings an item. Positions build on one another:
// moving the icon moves the name and description, moving the count's label moves the count.
SelectItemPan::SelectItem::SelectItem(platform::Function clickCallBack)
    : _clickCallBack(std::move(clickCallBack)) {
    setVisible(false);
    _pItem = platform::make<items::PropsItem>(false);
    _pItem->setY(10);
    _nameTf = selectItemText(200, "", 0xF8CE2C, true);
    _nameTf->setX(_pItem->x() + 120);
    _nameTf->setY(_pItem->y());
    // With the icon at x 0 the description runs from 120 to 360, which leaves 20 before the button
    // at 380.
    _infoTf = selectItemText(240, "", 0xFFFFFF, true);
    _infoTf->setX(_nameTf->x());
    _infoTf->setY(_nameTf->y() + 40);
    _numInfo = selectItemText(100, tools::Lang::gi().getSentence("num"), 0xFFFFFF, true);
    _numInfo->setX(100);
    _numInfo->setY(120);
    _numTf = selectItemText(100, "", 0xF8CE2C, false);
    _numTf->setX(_numInfo->x() + 95);
    _numTf->setY(_numInfo->y() - 1);
    _useBtn = platform::make<ui::button::GreenButton>(
        platform::Function::weak(this, &SelectItem::clickBtn), tools::Lang::gi().getBtn("use"));
    // Inside the 520-wide row, clear of the name and the description: the face's own 275
    // would end 115 past the row.
    _useBtn->setBackSize(120, 64);
    _useBtn->setX(380);
    _useBtn->setY(50);
    for (engine::display::DisplayObject* child :
         std::initializer_list<engine::display::DisplayObject*>{_pItem.get(), _nameTf.get(),
                                                                _infoTf.get(), _numInfo.get(),
                                                                _numTf.get(), _useBtn.get()})
        addChild(child);
}

// Passes on the item's id, not the record. A row without an item reports nothing.
void SelectItemPan::SelectItem::clickBtn() {
    if (_clickCallBack && _itemVO) _clickCallBack(_itemVO->itemId);
}

// Null hides the row and returns early; its old texts remain but are overwritten by the next item
// before they can matter.
void SelectItemPan::SelectItem::setData(const platform::Ref<model::ItemVo>& pvo) {
    _itemVO = pvo;
    setVisible(pvo != nullptr);
    if (!pvo) return;
    _pItem->setData(pvo);
    _pItem->loadItemIcon();
    _nameTf->setText(pvo->name);
    _infoTf->setText(pvo->comment);
    _numTf->setText(std::to_string(pvo->num));
}

// Each row is wrapped in an entry under "icon", the key row() reads it back by. The rows have to
// exist before makeList, which hands _listData to the list.
SelectItemPan::SelectItemPan() : _listData(platform::make<platform::Array>()) {
    for (int32_t i = 0; i < ROWS; ++i) {
        auto row = platform::make<SelectItem>(
            platform::Function::weak(this, &SelectItemPan::clickItemFun));
        auto entry = platform::make<platform::DynamicObject>();
        entry->set("icon", platform::Value(row));
        _listData->elements.emplace_back(entry);
    }
    makeList();
}

SelectItemPan::~SelectItemPan() = default;

SelectItemPan* SelectItemPan::gi() {
    auto& single = selectItemPanInstance();
    if (!single) single = platform::make<SelectItemPan>();
    return single.get();
}

// Takes the panel off its parent before letting go of it, since a parent would otherwise go on
// showing the old one. The next gi() builds a new panel with empty rows.
const RunState::Entry SelectItemPan::runState{RunState::Part::Screens, [] {
                                                  auto& single = selectItemPanInstance();
                                                  if (single) single->removeFromParent();
                                                  single = nullptr;
                                              }};

void SelectItemPan::makeList() {
    _cardList = platform::make<toolkit::controls::List>();
    ui::fillList(*_cardList, _listConllection, platform::Value(_listData));
    ui::stackRows(*_cardList, {.gap = 10, .left = 3});
    _cardList->setItemRendererFactory([this] { return tileListItemRendererFactory(); });
    // As wide as fits the small dialogue (560) it is shown in, with 10 to each side.
    _cardList->setWidth(ROW_WIDTH + 20);
    _cardList->setHeight(420);
    addChild(_cardList.get());
}

toolkit::core::InterfaceRef<toolkit::controls::renderers::IListItemRenderer>
SelectItemPan::tileListItemRendererFactory() {
    auto renderer = platform::make<toolkit::controls::renderers::DefaultListItemRenderer>();
    // Every renderer gets a skin of its own, because a display object can have just one parent.
    // Without the texture the row is simply left without this background.
    if (auto frame = ui::WidgetAssets::getScale9BgUI("u_highline")) {
        auto skin = platform::make<toolkit::display::Scale9Image>(frame.get(), 1.0);
        skin->setWidth(ROW_WIDTH);
        skin->setHeight(200);
        renderer->setDefaultSkin(skin.get());
    }
    return toolkit::core::InterfaceRef<toolkit::controls::renderers::IListItemRenderer>(
        renderer.get());
}

// Without a clickCallBack the choice is traced and nothing else happens.
void SelectItemPan::clickItemFun(int32_t itemid) {
    platform::trace("medicine " + std::to_string(itemid) + " chosen");
    if (clickCallBack) clickCallBack(itemid);
}

void SelectItemPan::setData() {
    auto& items = managers::ItemManager::gi();
    for (int32_t i = 0; i < ROWS; ++i) {
        auto held = items.getAItemVo(kSelectItemIds[i]);
        // A record with a count of 0 is treated like no record, so its row is hidden. Rows do not
        // move up: if just the second id is held, the first row's place stays empty.
        if (held && held->num < 1) held = nullptr;
        if (auto* r = row(i)) r->setData(held);
    }
    // The entries are the same objects as before and just their widgets changed, so the list is
    // filled again from them.
    ui::fillList(*_cardList, _listConllection, platform::Value(_listData));
}

// Gives null for an index outside 0 to ROWS - 1 instead of reading past the entries.
SelectItemPan::SelectItem* SelectItemPan::row(int32_t i) const {
    if (i < 0 || i >= ROWS) return nullptr;
    auto* entry = dynamic_cast<platform::DynamicObject*>(
        _listData->elements[static_cast<size_t>(i)].asObject());
    return entry ? dynamic_cast<SelectItem*>(entry->get("icon").asObject()) : nullptr;
}

}  // namespace game::gameScene::cardOffice
