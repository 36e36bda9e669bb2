/*
 * Keeps one pooled, scrolling list of item rows and swaps its content behind a gate. A rebuild
 * hides the list, hands the records to pooled rows and icons, and counts icon reports; the report
 * that completes the count fills the list control and shows it. Reports come from a loaded
 * picture, a loader fault or a record without a picture, and meet in one counting step that checks
 * the rebuild number. Taps travel the other way, from a row's button through a mode check to the
 * buy or use callback set by the owner.
 */
#include "game/gameScene/store/StoreList.h"

#include <algorithm>
#include <string>

#include "game/Const.h"
#include "game/Global.h"
#include "game/managers/GiftsManager.h"
#include "game/managers/ItemManager.h"
#include "game/tools/AlertManager.h"
#include "game/tools/ImageCache.h"
#include "game/tools/Lang.h"
#include "game/ui/PictureLoader.h"
#include "game/ui/fillList.h"
#include "platform/Array.h"
#include "platform/Convert.h"
#include "platform/DynamicObject.h"
#include "platform/Trace.h"
#include "toolkit/controls/renderers/DefaultListItemRenderer.h"
#include "toolkit/layout/VerticalLayout.h"

namespace game::gameScene::store {
namespace {

bool inList(const std::vector<int32_t>& list, int32_t id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

}  // namespace

// Starts hidden because nothing has been filled yet; openGate is what makes the list visible.
StoreList::StoreList() {
    makeList();
    _cardList->setVisible(false);
}

StoreList::~StoreList() = default;

// Made on first use and returned as a plain pointer. A reset drops the instance, so fetch it again
// instead of keeping the pointer across one.
StoreList* StoreList::gi() {
    if (!_instance) _instance = platform::make<StoreList>();
    return _instance.get();
}

const RunState::Entry StoreList::runState{RunState::Part::Screens, [] {
                                              if (_instance) {
                                                  _instance->removeFromParent(false);
                                                  // The pool can be longer than the content last
                                                  // shown, so its icons and rows are disposed one by
                                                  // one and not left to the list's own dispose.
                                                  for (auto& entry : _instance->_itemArr) {
                                                      entry.icon->dispose();
                                                      entry.row->dispose();
                                                  }
                                                  _instance->_itemArr.clear();
                                                  _instance->dispose();
                                              }
                                              _instance = nullptr;
                                          }};

void StoreList::makeList() {
    _cardList = platform::make<toolkit::controls::List>();
    ui::fillList(*_cardList, _listConllection);
    ui::stackRows(*_cardList, {.gap = 10, .left = 3});
    _cardList->setItemRendererFactory([] {
        using toolkit::controls::renderers::DefaultListItemRenderer;
        auto renderer = platform::make<DefaultListItemRenderer>();
        renderer->setIconField("iconField");
        renderer->setIconPosition("manual");
        renderer->setIconOffsetX(40);
        renderer->setIconOffsetY(20);
        renderer->setAccessoryField("content");
        renderer->setAccessoryPosition("manual");
        renderer->setAccessoryOffsetX(170);
        renderer->setAccessoryOffsetY(20);
        renderer->setHorizontalAlign("left");
        renderer->setVerticalAlign("top");
        if (auto skin = tools::ImageCache::highlineSkin(tools::ImageCache::highline_1, 635, 200))
            renderer->setDefaultSkin(skin.get());
        return toolkit::core::InterfaceRef<toolkit::controls::renderers::IListItemRenderer>(
            renderer.get());
    });
    _cardList->setWidth(Global::stageWidth);
    _cardList->setHeight(590);
    _cardList->setY(30);
    addChild(_cardList.get());
}

StoreList::Entry StoreList::makeEntry(size_t index) {
    Entry entry;
    entry.icon = platform::make<items::PropsItem>(true);
    // The callbacks capture the index, not a pointer to the entry: the entry is still a local
    // here, and growing the pool can move the stored ones. The index stays right because entries
    // are appended and not reordered.
    entry.icon->loadOverFun = platform::Function([this, index] { iconDone(index); });
    entry.icon->addEventListener(items::PropsItem::CLICK_ITEM,
                                 platform::Function::weak(this, &StoreList::onItemClick));
    entry.onFault = platform::Function([this, index] { iconDone(index); });
    entry.row =
        platform::make<StorePropsItem>([this](const platform::Ref<model::ItemVo>& vo, int32_t i,
                                              int32_t count) { onBtnClick(vo, i, count); },
                                       nullptr);
    auto object = platform::make<platform::DynamicObject>();
    // Both keys must match the accessory and icon fields set on the renderer in makeList. The
    // values are the pooled widgets themselves.
    object->set("content", platform::Value(entry.row));
    object->set("iconField", platform::Value(entry.icon));
    entry.object = platform::Value(object);
    return entry;
}

void StoreList::initListData(const std::vector<platform::Ref<model::ItemVo>>& data, int32_t type) {
    // Holds a reference for the whole call, in case a callback run inside it drops the instance.
    platform::Ref<StoreList> self(this);
    _muLink.clear();
    _tongLink.clear();
    _yinLink.clear();
    _jinLink.clear();
    _cardList->setVisible(false);
    _propsData = data;
    _itemType = type;
    _itemLen = static_cast<int32_t>(data.size());
    while (_itemArr.size() < data.size()) _itemArr.push_back(makeEntry(_itemArr.size()));
    _itemIdx = 0;
    _listData.clear();
    // A new number makes reports from rows outside this rebuild miss. If 8 rows were filled before
    // and 3 are now, entries 3 to 7 keep the old number and a late picture there does not count.
    const int32_t rebuild = ++_rebuild;
    // Every row belongs to this rebuild before any icon can report, so that icons whose
    // pictures are cached count within this call.
    for (int32_t j = 0; j < _itemLen; ++j) {
        _itemArr[j].rebuild = rebuild;
        _itemArr[j].reported = false;
        _listData.push_back(_itemArr[j].object);
    }
    // Stops once a nested call has begun a newer rebuild, because the pooled rows then hold that
    // call's records.
    for (int32_t j = 0; j < _itemLen && rebuild == _rebuild; ++j) {
        Entry& entry = _itemArr[j];
        const platform::Ref<model::ItemVo>& vo = data[j];
        // Must run before itemId is read below, since for an equipment map it rewrites that field
        // of the record.
        entry.row->setItemData(vo, _itemType);
        entry.row->index = j;
        entry.icon->setData(vo);
        entry.icon->loadItemIcon();
        entry.icon->addItemNum(0);
        watchFaults(entry);
        // The groups hold row indices, not item ids, so they are rebuilt with the rows. A row
        // joins at most one group, the first whose id list contains it, and rows of the gifts tab
        // join none.
        if (type == StorePropsItem::STORE || type == StorePropsItem::BAG) {
            if (type == StorePropsItem::STORE) entry.icon->addItemNum(entry.row->itemNum());
            const int32_t itemId = vo ? vo->itemId : 0;
            if (inList(Const::muBoxLink, itemId))
                _muLink.push_back(j);
            else if (inList(Const::tongBoxLink, itemId))
                _tongLink.push_back(j);
            else if (inList(Const::yinBoxLink, itemId))
                _yinLink.push_back(j);
            else if (inList(Const::jinBoxLink, itemId))
                _jinLink.push_back(j);
        }
        // A row whose record shows no picture has nothing to wait for.
        if (!entry.icon->itemIcon()) iconDone(static_cast<size_t>(j));
    }
    if (_itemLen == 0) openGate();
}

// Runs after loadItemIcon, when the icon may hold a different loader than at the last rebuild. The
// watched pointer is compared and not dereferenced; it keeps the same loader from getting the
// listener twice when the row is refilled.
void StoreList::watchFaults(Entry& entry) {
    auto* propsIcon = entry.icon->propsIcon();
    ui::PictureLoader* loader = propsIcon ? propsIcon->loader() : nullptr;
    if (!loader || loader == entry.watched) return;
    loader->addEventListener(ui::PictureLoader::LOADFAULT, entry.onFault);
    entry.watched = loader;
}

// Counts a row once per rebuild, whichever report comes first. With 3 rows, a loaded picture, a
// fault and a missing picture bring the count to 3 and open the gate; a second report from one of
// them finds reported set and returns.
void StoreList::iconDone(size_t index) {
    if (index >= _itemArr.size()) return;
    Entry& entry = _itemArr[index];
    if (entry.rebuild != _rebuild || entry.reported || static_cast<int32_t>(index) >= _itemLen)
        return;
    entry.reported = true;
    if (++_itemIdx == _itemLen) openGate();
}

// The new records reach the list control here, not in initListData, so it goes on holding the
// former content while hidden. Validating first lays the rows out before they become visible.
void StoreList::openGate() {
    ui::fillList(*_cardList, _listConllection, _listData);
    _cardList->validate();
    _cardList->setVisible(true);
    platform::testTrace("item list shown mode " + std::to_string(_itemType) + " rows " +
                        std::to_string(_itemLen));
}

int32_t StoreList::getLinkBoxIdx(int32_t index) const {
    for (const auto* list : {&_muLink, &_tongLink, &_yinLink, &_jinLink}) {
        auto it = std::find(list->begin(), list->end(), index);
        if (it == list->end()) continue;
        // The partner is the group's first row, or the second when the given row is itself the
        // first. For a group {2, 5}, index 2 gives 5 and index 5 gives 2; for {4} there is no
        // second element and the result is 0.
        const size_t other = it == list->begin() ? 1 : 0;
        return other < list->size() ? (*list)[other] : 0;
    }
    return 0;
}

void StoreList::setListPos() {
    if (_cardList) _cardList->setVerticalScrollPosition(0);
}

// The list's mode picks the route, so the same row buttons serve shop and bag. The count is 1 from
// the main button and the multi-open number from the other.
void StoreList::onBtnClick(const platform::Ref<model::ItemVo>& vo, int32_t index, int32_t count) {
    if (_itemType == StorePropsItem::STORE || _itemType == StorePropsItem::GIFT)
        onBuyClick(vo, index, count);
    else
        onUseClick(vo, index, count);
}

void StoreList::onBuyClick(const platform::Ref<model::ItemVo>& vo, int32_t index, int32_t count) {
    // Calls a copy, so the handler may replace buyCallBack without destroying the function that is
    // running.
    if (auto callback = buyCallBack) callback(vo, index, count);
}

void StoreList::onUseClick(const platform::Ref<model::ItemVo>& vo, int32_t index, int32_t count) {
    if (auto callback = useCallBack) callback(vo, index, count);
}

void StoreList::onItemClick(engine::events::Event* event) {
    auto* vo = event ? event->data().as<model::ItemVo>() : nullptr;
    if (!vo || vo->type != managers::ItemManager::GIFTBAG) return;
    auto config = managers::ItemManager::gi().getItemConfigVO(vo->id);
    std::vector<platform::Value> records;
    const platform::Json contents = config ? platform::toJson(config->data) : platform::Json();
    // Entries that yield no record are dropped. Without a config, or with data that is not an
    // array, the window is still opened, with an empty list.
    if (contents.is_array())
        for (const auto& entry : contents)
            if (auto record = managers::GiftsManager::getShowGiftVO(entry, true))
                records.emplace_back(record);
    tools::AlertManager::gi()->alertReceiveWindow(records, tools::Lang::gi().getUI("viewprops"),
                                                  tools::Lang::gi().getSentence("gifthasitems"));
}

// Looks into the pool, not the current content: an index from itemLen() up to the pool size
// returns a row still filled from an earlier rebuild.
StorePropsItem* StoreList::row(size_t i) const {
    return i < _itemArr.size() ? _itemArr[i].row.get() : nullptr;
}

items::PropsItem* StoreList::icon(size_t i) const {
    return i < _itemArr.size() ? _itemArr[i].icon.get() : nullptr;
}

}  // namespace game::gameScene::store
