#include "game/managers/ItemManager.h"

#include <algorithm>

#include "game/Const.h"
#include "game/RunState.h"
#include "game/tools/Config.h"
#include "game/tools/Record.h"
#include "game/tools/Reply.h"

namespace game::managers {
namespace {

using game::tools::Record;
using Json = platform::Json;

platform::Ref<ItemManager>& itemManagerSingle() {
    static platform::Ref<ItemManager> instance;
    return instance;
}

// The item's kind when it is a number; kinds sent as text match no kind.
bool isKind(const Json& item, int32_t kind) {
    const Json* type = Record::member(item, "type");
    return type && type->is_number() && type->get<double>() == kind;
}

std::string itemManagerKeyOf(int32_t id) {
    return std::to_string(id);
}

const Json* itemRow(int32_t id) {
    const Json* row = Record::member(tools::Config::gi().items, itemManagerKeyOf(id));
    return row && row->is_object() ? row : nullptr;
}

// A forge map names the equipment it forges; a stored map without the name takes it from the
// items table, so that the map chooser lists it.
void nameMapsEquipment(Json& item) {
    if (!isKind(item, 10) || Record::hasOwn(item, "equipId")) return;
    if (const Json* row = itemRow(Record::intField(item, "itemId")))
        if (const Json* equipId = Record::member(*row, "equipId")) item["equipId"] = *equipId;
}

}  // namespace

ItemManager& ItemManager::gi() {
    auto& instance = itemManagerSingle();
    if (!instance) instance = platform::Ref<ItemManager>::adopt(new ItemManager());
    return *instance;
}

void ItemManager::resetInstance() {
    itemManagerSingle() = nullptr;
    refreshList = false;
}

void ItemManager::initAllItems(const Json& items) {
    _allItems.clear();
    _itemType.clear();
    _itemType1.clear();
    _itemType2.clear();
    _itemType3.clear();
    _itemType4.clear();
    _itemType5.clear();
    if (!items.is_object()) return;
    for (const auto& [key, value] : items.items()) {
        // "eqBlock" is no item, and neither is anything but an object.
        if (key == "eqBlock" || !value.is_object()) continue;
        auto item = std::make_shared<Json>(value);
        nameMapsEquipment(*item);
        _allItems[key] = item;
        _itemType.push_back(item);
        kindList(*item).push_back(item);
    }
}

void ItemManager::initEquipMapItems(const Json& papers) {
    if (!papers.is_object()) return;
    for (const auto& [key, value] : papers.items()) {
        const int32_t templateId = Record::intValue(Json(key));
        auto item = std::make_shared<Json>(value.is_object() ? value : Json::object());
        (*item)["equipId"] = templateId;
        (*item)["itemId"] = static_cast<int64_t>(templateId) * 100;
        (*item)["type"] = 10;
        _allItems[std::to_string(static_cast<int64_t>(templateId) * 100)] = item;
        _itemType.push_back(item);
        _itemType5.push_back(item);
    }
}

ItemManager::Item ItemManager::item(int32_t id) const {
    auto it = _allItems.find(itemManagerKeyOf(id));
    return it == _allItems.end() ? nullptr : it->second;
}

const ItemManager::ItemList& ItemManager::itemList(int index) const {
    switch (index) {
        case 1:
            return _itemType1;
        case 2:
            return _itemType2;
        case 3:
            return _itemType3;
        case 4:
            return _itemType4;
        case 5:
            return _itemType5;
        default:
            return _itemType;
    }
}

platform::Ref<model::ItemVo> ItemManager::getAItemVo(int32_t id) const {
    Item raw = item(id);
    return raw ? platform::make<ItemVo>(*raw) : nullptr;
}

platform::Ref<model::ItemVo> ItemManager::getItemConfigVO(int32_t id) const {
    const Json* row = Record::member(tools::Config::gi().items, itemManagerKeyOf(id));
    return platform::make<ItemVo>(row ? *row : Json());
}

platform::Ref<model::ItemVo> ItemManager::getEmptyItemVO(bool fresh) {
    if (!_itemVO || fresh) _itemVO = platform::make<ItemVo>();
    return _itemVO;
}

platform::Ref<model::ItemVo> ItemManager::getEquipMapItemVO(int32_t templateId, int32_t count) {
    auto record = getEmptyItemVO(false);
    record->id = static_cast<int32_t>(static_cast<int64_t>(templateId) * 100);
    record->num = count;
    record->type = EQUIPMAP;
    return record;
}

void ItemManager::addItem(int32_t id, int32_t count) {
    Item entry = item(id);
    if (entry) {
        (*entry)["num"] = static_cast<int64_t>(Record::intField(*entry, "num")) + count;
    } else {
        const Json* row = itemRow(id);
        entry = std::make_shared<Json>(row ? *row : Json::object());
        (*entry)["itemId"] = id;
        (*entry)["num"] = count;
        nameMapsEquipment(*entry);
        _allItems[itemManagerKeyOf(id)] = entry;
    }
    refreshAllData(entry);
}

void ItemManager::addItemInfo(const Json& item, bool) {
    if (!item.is_object()) return;
    // An item without a number for its id names none; a count missing or of another type keeps
    // the count held (none for a new item).
    const auto id = tools::Reply::intMember(item, "itemId");
    if (!id) return;
    const auto count = tools::Reply::numberMember(item, "num");
    const std::string key = itemManagerKeyOf(*id);
    auto it = _allItems.find(key);
    Item entry;
    if (it != _allItems.end()) {
        entry = it->second;
        if (count) (*entry)["num"] = item["num"];
    } else {
        // A new kind of item: the reply's record over the items table's row, so that a record
        // that came without its name or kind is still named and filed by kind.
        const Json* row = itemRow(*id);
        entry = std::make_shared<Json>(row ? *row : Json::object());
        for (const auto& [field, value] : item.items()) (*entry)[field] = value;
        if (!count) entry->erase("num");
        nameMapsEquipment(*entry);
        _allItems[key] = entry;
    }
    // The stored object is filed, so the lists and the record by id keep sharing one object.
    refreshAllData(entry);
}

// One filing for the login and later additions: the medicines (kind 11) on the bag's medicine
// tab, boxes and keys on theirs, everything else in the fifth list.
ItemManager::ItemList& ItemManager::kindList(const Json& item) {
    if (isKind(item, MEDICINE)) return _itemType2;
    if (isKind(item, TREASURE)) return _itemType3;
    if (isKind(item, LOCK_OPNER)) return _itemType4;
    return _itemType5;
}

void ItemManager::refreshAllData(const Item& item) {
    if (!item) return;
    refreshItemData(_itemType, item);
    refreshItemData(kindList(*item), item);
}

void ItemManager::refreshItemData(ItemList& list, const Item& item) {
    const Json& itemId = item->contains("itemId") ? (*item)["itemId"] : Json();
    for (auto& entry : list) {
        const Json* id = Record::member(*entry, "itemId");
        if (id && Record::looseEquals(*id, itemId)) {
            entry = item;
            return;
        }
    }
    list.push_back(item);
}

void ItemManager::removeItem(int32_t id, int32_t count, int32_t kind) {
    refreshList = false;
    removeItemNum(id, count, kind);
    if (kind == TREASURE || kind == LOCK_OPNER) {
        const int32_t partner = getLinkBoxId(id);
        if (partner > 0) removeItemNum(partner, count, kind == LOCK_OPNER ? TREASURE : LOCK_OPNER);
    }
}

void ItemManager::removeItemNum(int32_t id, int32_t count, int32_t kind) {
    Item entry = item(id);
    if (!entry) return;
    const int32_t held = Record::intField(*entry, "num");
    if (held < count) return;
    const int64_t left = static_cast<int64_t>(held) - count;
    (*entry)["num"] = left;
    if (left <= 0) {
        refreshList = true;
        deleteItem(id, kind);
    }
}

// Whatever kind the caller names, the item leaves the list it is filed in.
void ItemManager::deleteItem(int32_t id, int32_t) {
    for (ItemList* list :
         {&_itemType, &_itemType1, &_itemType2, &_itemType3, &_itemType4, &_itemType5})
        deleteItemData(*list, id);
}

void ItemManager::deleteItemData(ItemList& list, int32_t id) {
    auto it = std::find_if(list.begin(), list.end(), [id](const Item& entry) {
        return Record::hasOwn(*entry, "itemId") && Record::intField(*entry, "itemId") == id;
    });
    if (it != list.end()) list.erase(it);
}

int32_t ItemManager::getLinkBoxId(int32_t id) {
    for (const auto* pair :
         {&Const::muBoxLink, &Const::tongBoxLink, &Const::yinBoxLink, &Const::jinBoxLink}) {
        if (pair->size() < 2) continue;
        if ((*pair)[0] == id) return (*pair)[1];
        if ((*pair)[1] == id) return (*pair)[0];
    }
    return 0;
}

std::vector<platform::Ref<model::ItemVo>> ItemManager::returnItemVoArr(const ItemList& list) const {
    std::vector<platform::Ref<ItemVo>> records;
    records.reserve(list.size());
    for (const auto& entry : list) {
        auto record = platform::make<ItemVo>(*entry);
        if (isKind(*entry, 10)) record->equipId = Record::intField(*entry, "equipId");
        records.push_back(record);
    }
    // Larger id first; equal ids keep their order.
    std::stable_sort(records.begin(), records.end(),
                     [](const auto& a, const auto& b) { return a->id > b->id; });
    return records;
}

namespace {
const RunState::Entry itemManagerRunState{RunState::Part::Services, &ItemManager::resetInstance};
}  // namespace

}  // namespace game::managers
