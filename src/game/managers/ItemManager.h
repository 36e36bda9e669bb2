#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "game/model/ItemVo.h"
#include "platform/Object.h"
#include "platform/Value.h"

namespace game::managers {

// The single owner of the player's items: the raw server objects by item id, one list of all
// items and five lists by kind (the bag's tabs). A raw object is shared by the record by id and
// the lists, so a changed count shows everywhere. Kinds compare strictly: the text "3" is not
// kind 3.
class ItemManager : public platform::Object {
public:
    using Json = platform::Json;
    using Item = std::shared_ptr<Json>;
    using ItemList = std::vector<Item>;
    using ItemVo = game::model::ItemVo;

    static constexpr int32_t TREASURE = 3;
    // The medicines' and other consumables' kind (the bag's medicine tab).
    static constexpr int32_t MEDICINE = 11;
    static constexpr int32_t LOCK_OPNER = 4;
    static constexpr int32_t EQUIPCHAP = 9;
    static constexpr int32_t GIFTBAG = 12;
    // The most items one purchase or use may count: the game server refuses more.
    static constexpr int32_t MAX_COUNT = 999;
    static constexpr int32_t EQUIPMAP = 100;
    // Whether the last `removeItem` used an item up.
    static inline bool refreshList = false;

    static ItemManager& gi();
    // Drops the single instance (program end, tests).
    static void resetInstance();

    // The login reply's "user_items" (the key "eqBlock" is no item), then its "equipment_paper".
    void initAllItems(const Json& items);
    void initEquipMapItems(const Json& papers);

    platform::Ref<ItemVo> getAItemVo(int32_t id) const;
    platform::Ref<ItemVo> getItemConfigVO(int32_t id) const;
    // The reusable empty record: made on first use or when fresh is true. Callers must not keep
    // it across calls.
    platform::Ref<ItemVo> getEmptyItemVO(bool fresh);
    platform::Ref<ItemVo> getEquipMapItemVO(int32_t templateId, int32_t count);

    void addItem(int32_t id, int32_t count);
    void addItemInfo(const Json& item, bool flag = false);
    void refreshAllData(const Item& item);
    static void refreshItemData(ItemList& list, const Item& item);

    // Uses count of an item; an opened box takes its opener along, and an opener its box.
    void removeItem(int32_t id, int32_t count, int32_t kind);
    void removeItemNum(int32_t id, int32_t count, int32_t kind);
    void deleteItem(int32_t id, int32_t kind);
    static void deleteItemData(ItemList& list, int32_t id);
    // The partner of a box or opener id in the box link lists; 0 for an id in none.
    static int32_t getLinkBoxId(int32_t id);

    std::vector<platform::Ref<ItemVo>> returnItemVoArr(const ItemList& list) const;
    std::vector<platform::Ref<ItemVo>> returnItemType() const { return returnItemVoArr(_itemType); }
    std::vector<platform::Ref<ItemVo>> returnItemType1() const {
        return returnItemVoArr(_itemType1);
    }
    std::vector<platform::Ref<ItemVo>> returnItemType2() const {
        return returnItemVoArr(_itemType2);
    }
    std::vector<platform::Ref<ItemVo>> returnItemType3() const {
        return returnItemVoArr(_itemType3);
    }
    std::vector<platform::Ref<ItemVo>> returnItemType4() const {
        return returnItemVoArr(_itemType4);
    }
    std::vector<platform::Ref<ItemVo>> returnItemType5() const {
        return returnItemVoArr(_itemType5);
    }

    // The raw object held under an item id, or null.
    Item item(int32_t id) const;
    // The list of all items (0) or of one kind list (1 to 5).
    const ItemList& itemList(int index) const;

private:
    ItemManager() = default;
    ItemList& kindList(const Json& item);

    std::unordered_map<std::string, Item> _allItems;
    ItemList _itemType;
    ItemList _itemType1;
    ItemList _itemType2;
    ItemList _itemType3;
    ItemList _itemType4;
    ItemList _itemType5;
    platform::Ref<ItemVo> _itemVO;
};

}  // namespace game::managers
