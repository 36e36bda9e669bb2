#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/display/Sprite.h"
#include "game/gameScene/store/IStorePropsPanel.h"
#include "game/model/ItemVo.h"
#include "game/net/OneRequest.h"
#include "platform/Value.h"

namespace game::gameScene::store {

// The panel through which the store and the bag show the one shared item list: it keeps the
// store's two lists, takes the list in when its scene is shown and lets it go when the scene is
// left, buys from the shop's rows (the quantity chooser, "/item/buyItem" and its reply) and hands
// a bag row's press to the bag scene. Until the shop's lists arrive a shop tab shows no rows.
class StorePropsPanel : public engine::display::Sprite, public IStorePropsPanel {
public:
    using ItemList = std::vector<platform::Ref<model::ItemVo>>;
    // The bag scene's handler of a bag row's press: (item id, item type, count).
    using BagClick = std::function<void(int32_t, int32_t, int32_t)>;

    StorePropsPanel();
    ~StorePropsPanel() override;
    PLATFORM_CLASS_NAME("game.gameScene.store::StorePropsPanel")

    // Installs the panel as the store's panel maker.
    static void install();

    engine::display::DisplayObject* display() override { return this; }
    void onStoreData(const std::vector<platform::Value>& shopItems,
                     const std::vector<platform::Value>& packItems) override;
    // One item record per shop record; records without an integer "id" are skipped.
    static ItemList getShopData(const std::vector<platform::Value>& list);
    void setStoreLaber(int32_t tab) override;
    void onPackageData(const ItemList& items);
    void onBuyClick(const platform::Ref<model::ItemVo>& vo, int32_t index, int32_t count);
    void onSureFun(int32_t num);
    void onResult(const platform::Json& data);
    void onUseClick(const platform::Ref<model::ItemVo>& vo, int32_t index, int32_t count);
    void updateBagList(int32_t type);
    void removeGiftData(int32_t index);
    void onViewBag();
    void addList() override;
    void removeList() override;

    BagClick bagClickFun;

    const ItemList& propsData() const { return _propsData; }
    const ItemList& giftData() const { return _giftData; }
    bool hasStoreData() const { return _hasStoreData; }
    int32_t selectId() const { return _selectId; }
    int32_t selectIdx() const { return _selectIdx; }

private:
    void pointListHere();

    ItemList _propsData;
    ItemList _giftData;
    bool _hasStoreData = false;
    int32_t _selectId = 0;
    int32_t _selectIdx = 0;
    int32_t _type = 0;
    // The purchase out.
    net::OneRequest _buy;
};

}  // namespace game::gameScene::store
