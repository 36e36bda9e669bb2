#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/display/Sprite.h"
#include "engine/events/Event.h"
#include "game/RunState.h"
#include "game/gameScene/store/StorePropsItem.h"
#include "game/items/PropsItem.h"
#include "game/model/ItemVo.h"
#include "platform/Value.h"
#include "toolkit/controls/List.h"
#include "toolkit/data/ListCollection.h"

namespace game::gameScene::store {

// The one scrolling item list of the shop's props and gifts tabs and of the bag, shared by the
// shop panel of whichever scene is shown. Rows (an icon and a StorePropsItem) are pooled and
// only grow; a rebuild hides the list until every row's icon has been placed or has failed (an
// empty list shows at once, empty). Rows of the box pairs are sorted into four link groups so
// that the row of a box's opener, or of an opener's box, can be found. A tap on a gift pack's
// icon previews its contents; a row's buttons go to the buy callback in the shop's modes and to
// the use callback in the bag's.
class StoreList : public engine::display::Sprite {
public:
    using Callback = StorePropsItem::CallFun;

    StoreList();
    ~StoreList() override;
    PLATFORM_CLASS_NAME("game.gameScene.store::StoreList")

    static StoreList* gi();
    // Put back by `resetGame()`: drops the single instance.
    static const RunState::Entry runState;

    void initListData(const std::vector<platform::Ref<model::ItemVo>>& data, int32_t type);
    // The row index of the other item of a row's link group; 0 when none.
    int32_t getLinkBoxIdx(int32_t index) const;
    // The row records in row order ("content" the row, "iconField" its icon).
    const std::vector<platform::Value>& listData() const { return _listData; }
    void setListPos();
    void onBtnClick(const platform::Ref<model::ItemVo>& vo, int32_t index, int32_t count);
    void onBuyClick(const platform::Ref<model::ItemVo>& vo, int32_t index, int32_t count);
    void onUseClick(const platform::Ref<model::ItemVo>& vo, int32_t index, int32_t count);
    void onItemClick(engine::events::Event* event);

    Callback buyCallBack;
    Callback useCallBack;

    int32_t itemType() const { return _itemType; }
    int32_t itemLen() const { return _itemLen; }
    size_t poolSize() const { return _itemArr.size(); }
    toolkit::controls::List* cardList() const { return _cardList.get(); }
    // Row i of the pool (null out of range).
    StorePropsItem* row(size_t i) const;
    items::PropsItem* icon(size_t i) const;

private:
    struct Entry {
        platform::Ref<items::PropsItem> icon;
        platform::Ref<StorePropsItem> row;
        platform::Value object;
        // The rebuild that filled the row, and whether its icon has reported for it.
        int32_t rebuild = 0;
        bool reported = false;
        // The icon's picture loader whose failures the row listens to.
        const void* watched = nullptr;
        platform::Function onFault;
    };

    void makeList();
    Entry makeEntry(size_t index);
    void iconDone(size_t index);
    void watchFaults(Entry& entry);
    void openGate();

    static inline platform::Ref<StoreList> _instance;

    std::vector<Entry> _itemArr;
    std::vector<platform::Ref<model::ItemVo>> _propsData;
    int32_t _itemType = 0;
    int32_t _itemLen = 0;
    int32_t _itemIdx = 0;
    int32_t _rebuild = 0;
    std::vector<platform::Value> _listData;
    std::vector<int32_t> _muLink;
    std::vector<int32_t> _tongLink;
    std::vector<int32_t> _yinLink;
    std::vector<int32_t> _jinLink;
    platform::Ref<toolkit::controls::List> _cardList;
    platform::Ref<toolkit::data::ListCollection> _listConllection;
};

}  // namespace game::gameScene::store
