/*
 * Feeds the shared item list with shop, gift or bag rows and turns a row's press into a purchase
 * or a call to the bag's handler. A purchase runs through onBuyClick, the number chooser,
 * onSureFun, the request and onResult; _selectId, _selectIdx and _type carry the choice from one
 * step to the next. A bag press leaves its row in the same fields for a later updateBagList. The
 * list has a single pair of callbacks, so presses go to the panel that last ran pointListHere.
 */
#include "game/gameScene/store/StorePropsPanel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/Const.h"
#include "game/gameScene/SceneController.h"
#include "game/gameScene/store/StoreList.h"
#include "game/items/PropsItem.h"
#include "game/managers/GiftsManager.h"
#include "game/managers/ItemManager.h"
#include "game/managers/UserInfo.h"
#include "game/net/ApiLoader.h"
#include "game/tools/AlertManager.h"
#include "game/tools/Lang.h"
#include "game/tools/Reply.h"
#include "platform/Convert.h"
#include "platform/Trace.h"
#include "platform/ownProperty.h"

namespace game::gameScene::store {

using platform::Json;
using tools::Lang;

StorePropsPanel::StorePropsPanel() {
    pointListHere();
}

StorePropsPanel::~StorePropsPanel() = default;

void StorePropsPanel::install() {
    IStorePropsPanel::install(
        [] { return platform::Ref<platform::Object>(platform::make<StorePropsPanel>()); });
}

void StorePropsPanel::pointListHere() {
    auto* list = StoreList::gi();
    // The list is reached through gi() and can outlast this panel, so its callbacks hold the panel
    // weakly: a press after the panel has gone finds no lock and does nothing. Assigning them
    // replaces the handlers another panel may have set.
    list->buyCallBack = [self = platform::WeakRef<StorePropsPanel>(this)](
                            const platform::Ref<model::ItemVo>& vo, int32_t index, int32_t count) {
        if (auto panel = self.lock()) panel->onBuyClick(vo, index, count);
    };
    list->useCallBack = [self = platform::WeakRef<StorePropsPanel>(this)](
                            const platform::Ref<model::ItemVo>& vo, int32_t index, int32_t count) {
        if (auto panel = self.lock()) panel->onUseClick(vo, index, count);
    };
}

// Replaces both lists whole but draws nothing; the caller follows with setStoreLaber to show them.
// The flag is set even when both lists are empty, as it tells that an answer came, not that there
// are rows.
void StorePropsPanel::onStoreData(const std::vector<platform::Value>& shopItems,
                                  const std::vector<platform::Value>& packItems) {
    _propsData = getShopData(shopItems);
    _giftData = getShopData(packItems);
    _hasStoreData = true;
}

StorePropsPanel::ItemList StorePropsPanel::getShopData(const std::vector<platform::Value>& list) {
    ItemList items;
    for (const platform::Value& value : list) {
        const Json record = platform::toJson(value);
        if (!record.is_object()) continue;
        auto id = record.find("id");
        // An id sent as the text "12" or as 12.0 does not pass as an integer, so that record makes
        // no row. Positions in the result can therefore differ from those in the incoming list.
        if (id == record.end() || !id->is_number_integer()) continue;
        items.push_back(platform::make<model::ItemVo>(record));
    }
    return items;
}

// Tab 1 is the props list and any other number the gift list, 0 included. StoreScene passes 0 when
// the user is back on the recruit tab, and the list is then filled with gifts while the panel is
// hidden.
void StorePropsPanel::setStoreLaber(int32_t tab) {
    // Before the shop's lists arrive the tab shows no rows, whichever it is.
    if (!_hasStoreData)
        StoreList::gi()->initListData({}, tab == 1 ? StorePropsItem::STORE : StorePropsItem::GIFT);
    else if (tab == 1)
        StoreList::gi()->initListData(_propsData, StorePropsItem::STORE);
    else
        StoreList::gi()->initListData(_giftData, StorePropsItem::GIFT);
}

// The bag's rows take the place of the shop's in the same list, so the store has to fill it again
// when it is next shown.
void StorePropsPanel::onPackageData(const ItemList& items) {
    StoreList::gi()->initListData(items, StorePropsItem::BAG);
}

void StorePropsPanel::onBuyClick(const platform::Ref<model::ItemVo>& vo, int32_t index, int32_t) {
    if (!vo) return;
    _selectId = vo->id;
    if (std::find(Const::noOpenProps.begin(), Const::noOpenProps.end(), _selectId) !=
        Const::noOpenProps.end()) {
        tools::AlertManager::gi()->alertFlySentence(Lang::gi().getSentence("actionnoopen"));
        return;
    }
    _selectIdx = index;
    _type = vo->type;
    // A price of 0 or less leaves the limit at 0 and keeps the division from a zero divisor. With
    // 950 money and a price of 200 the quotient is 4.75, so 4 can be chosen.
    int32_t maxNum = 0;
    if (vo->money > 0)
        maxNum = static_cast<int32_t>(
            std::floor(static_cast<double>(managers::UserInfo::gi().money) / vo->money));
    // The chooser offers no more than one purchase may count.
    maxNum = std::min(maxNum, managers::ItemManager::MAX_COUNT);
    // This comes after the money sum and overrides it: a gift pack's limit is 1 whatever the
    // player's money allows.
    if (_type == managers::ItemManager::GIFTBAG) maxNum = 1;
    tools::AlertManager::gi()->alertSelectNumWindow(
        Lang::gi().getUI("buyprops"), platform::Function::weak(this, &StorePropsPanel::onSureFun),
        vo->name, vo->money, 1, maxNum, "");
}

// The chooser passes only the number picked; the item comes from _selectId, which onBuyClick set
// before the chooser opened.
void StorePropsPanel::onSureFun(int32_t num) {
    // One purchase at a time: a second tap while one is out buys nothing more.
    _buy.send(net::ApiLoader::STOREBUYITEM, net::ApiParams{{"itemId", _selectId}, {"num", num}},
              platform::Function::weak(this, &StorePropsPanel::onResult));
}

void StorePropsPanel::onResult(const Json& data) {
    // Keeps the panel alive to the end of the reply, even if a call below drops the last other
    // reference to it.
    platform::Ref<StorePropsPanel> self(this);
    platform::testTrace("shop bought " + std::to_string(_selectId));
    // Points into the reply and so is valid only during this call. For a gift pack "itemInfo" is
    // read as an array of the things received, for other items as one object.
    const Json* info = data.is_object() && data.contains("itemInfo") ? &data["itemInfo"] : nullptr;
    if (_type == managers::ItemManager::GIFTBAG) {
        std::vector<platform::Value> records;
        if (info && info->is_array())
            for (const Json& entry : *info) {
                if (!entry.is_object()) continue;
                managers::GiftsManager::saveGifts(entry, false);
                if (auto record = managers::GiftsManager::getShowGiftVO(entry, false))
                    records.emplace_back(record);
            }
        // The bought pack leaves the shop even when the reply listed no contents; the window then
        // opens with an empty list.
        removeGiftData(_selectIdx);
        tools::AlertManager::gi()->alertReceiveWindow(records);
        return;
    }
    // A reply without the bought item's count leaves the row's count as it was.
    if (info && info->is_object()) {
        managers::ItemManager::gi().addItemInfo(*info, false);
        const auto& rows = StoreList::gi()->listData();
        // The list may have been refilled with fewer rows while the request was out, so the
        // remembered index is checked before it is used.
        if (_selectIdx >= 0 && static_cast<size_t>(_selectIdx) < rows.size())
            if (auto* icon =
                    platform::ownProperty(rows[_selectIdx], "iconField").as<items::PropsItem>())
                icon->addItemNum(tools::Reply::intMember(*info, "num").value_or(0));
    }
    tools::AlertManager::gi()->dialogue(
        Lang::gi().getUI("buysucc"), Lang::gi().getSentence("buyviewbag"),
        Lang::gi().getBtn("view"), platform::Function::weak(this, &StorePropsPanel::onViewBag),
        Lang::gi().getBtn("continuebuy"), nullptr, false, nullptr, 3);
}

void StorePropsPanel::onUseClick(const platform::Ref<model::ItemVo>& vo, int32_t index,
                                 int32_t count) {
    if (!vo) return;
    // A bag row is known by its itemId, where a shop row is bought by its id; updateBagList relies
    // on this one.
    _selectId = vo->itemId;
    _selectIdx = index;
    // The handler is copied before the call, so it may replace or clear bagClickFun while it runs.
    if (auto callback = bagClickFun) callback(vo->itemId, vo->type, count);
}

// Rereads the count of the row last pressed without refilling the list. A treasure box and its
// opener are linked, so for either type the partner's row is refreshed as well. Needs the index
// and id that onUseClick stored.
void StorePropsPanel::updateBagList(int32_t type) {
    auto* list = StoreList::gi();
    const auto& rows = list->listData();
    auto rowAt = [&rows](int32_t index) -> StorePropsItem* {
        // Gives null for an index outside the list, negative ones included, so a partner that has
        // no row is passed over.
        if (index < 0 || static_cast<size_t>(index) >= rows.size()) return nullptr;
        return platform::ownProperty(rows[index], "content").as<StorePropsItem>();
    };
    if (auto* row = rowAt(_selectIdx)) row->setItemNum(_selectId);
    if (type == managers::ItemManager::TREASURE || type == managers::ItemManager::LOCK_OPNER) {
        if (auto* row = rowAt(list->getLinkBoxIdx(_selectIdx)))
            row->setItemNum(managers::ItemManager::getLinkBoxId(_selectId));
    }
}

void StorePropsPanel::removeGiftData(int32_t index) {
    // The pack bought is the one offered; should the rows have changed under the chooser, it is
    // found by its id.
    if (index < 0 || static_cast<size_t>(index) >= _giftData.size() ||
        _giftData[index]->id != _selectId) {
        // With packs 5, 7 and 9 and pack 7 bought, index 1 fits at once. Had pack 5 gone
        // meanwhile, index 1 would hold 9 and the search gives 0 instead. A pack no longer there
        // gives -1 and nothing is erased.
        auto it = std::find_if(_giftData.begin(), _giftData.end(),
                               [this](const auto& vo) { return vo && vo->id == _selectId; });
        index = it == _giftData.end() ? -1 : static_cast<int32_t>(it - _giftData.begin());
    }
    if (index >= 0) _giftData.erase(_giftData.begin() + index);
    StoreList::gi()->initListData(_giftData, StorePropsItem::GIFT);
}

void StorePropsPanel::onViewBag() {
    SceneController::gi()->gotoPackageScene();
}

void StorePropsPanel::addList() {
    addChild(StoreList::gi());
    // Another panel may have taken the callbacks since construction, so they are claimed again
    // each time the list is taken in.
    pointListHere();
}

void StorePropsPanel::removeList() {
    auto* list = StoreList::gi();
    // Another panel may already hold the list; then it stays where it is. The false keeps it
    // undisposed, as the next panel shows the same object.
    if (list->parent() == this) removeChild(list, false);
    list->setListPos();
}

}  // namespace game::gameScene::store
