#pragma once

#include <cstdint>
#include <vector>

#include "engine/display/Sprite.h"
#include "game/RunState.h"
#include "game/items/EquipmentItemIcon.h"
#include "game/items/PropsSelectItem.h"
#include "platform/Array.h"
#include "platform/Function.h"
#include "platform/Value.h"
#include "toolkit/controls/List.h"
#include "toolkit/controls/renderers/IListItemRenderer.h"
#include "toolkit/data/ListCollection.h"

namespace game::gameScene::skillScene::list {

// The one selectable list of the office screens, made once and handed from screen to screen:
// each screen refills it with its records and takes it into its content when switched in. An
// entry of the list (an icon, a row widget and the row's name under "iconField", "content" and
// "laber") is pooled: entry i serves index i of every content, and the pool only grows. After a
// rebuild the list stays hidden until every icon of the new content has reported its picture
// (a failed picture reports too); a rebuild with no records stays hidden.
class CardList : public engine::display::Sprite {
public:
    // List kinds: below DIFFERENT equipment rows, above it skill rows; CARDD the card office.
    static constexpr int32_t EQUIPMENT = 1;
    static constexpr int32_t EQUIPEXCH = 2;
    static constexpr int32_t EQUIP_1 = 3;
    static constexpr int32_t EQUIP_2 = 4;
    static constexpr int32_t EQUIP_3 = 5;
    static constexpr int32_t DIFFERENT = 10;
    static constexpr int32_t SKILL = 11;
    static constexpr int32_t SKILLEXCH = 12;
    static constexpr int32_t SKILLPONDER = 13;
    static constexpr int32_t CARDD = -1;
    // What a CARDD list holds.
    static constexpr int32_t CARD = 1;
    static constexpr int32_t SHODOW = 2;
    // Row looks: with the row's buttons, or the choosing look with the empty selection box.
    static constexpr int32_t BGTYPE1 = 1;
    static constexpr int32_t BGTYPE2 = 2;
    // Where a rebuild puts the list's top.
    static constexpr double DEFAULT_TOP = 251;
    // The list's height, and the line it does not pass: above the main page's footer (at 860),
    // where at the office screens' tops (200, 220) no row is cut through its icon.
    static constexpr double LIST_HEIGHT = 650;
    static constexpr double LIST_BOTTOM = 820;

    CardList();
    ~CardList() override;
    PLATFORM_CLASS_NAME("game.gameScene.skillScene.list::CardList")

    static CardList* gi();
    // The list if made, else null.
    static CardList* current();
    // Put back by `resetGame()`: drops the single list.
    static const RunState::Entry runState;

    void changeSelectBg(int32_t type);
    // Reverses the order shown; the rows keep the indices of the last rebuild.
    void reverseData(bool upRank = false);
    void clickIStrenFun(const platform::Value& vo, int32_t index);
    void clickLeftFun(const platform::Value& vo, int32_t index);
    // Rebuilds the content from data unless the kind is the one built last and forcRefresh is
    // false. Records: CardVo for a CARDD list, EquipmentVo or SkillVo for the other kinds.
    void initListData(const std::vector<platform::Value>& data, int32_t type, int32_t stype,
                      bool forcRefresh, platform::Function clickCallBack, int32_t ctype = 0);
    void loadOverFun();
    // Sets the list's top; its height shrinks so that it ends above the footer.
    void setListPosition(double offsetY);
    void onListItemClick(int32_t index);
    // The entries of the current content: the array the owning scene reads too.
    const platform::Ref<platform::Array>& listData() const { return _listData; }
    toolkit::core::InterfaceRef<toolkit::controls::renderers::IListItemRenderer>
    contentListItemRendererFactory();

    // Called with (record, index) by a row's right and left buttons; set by the owning scene.
    platform::Function clickButtonFun;
    platform::Function clickLeftCallBack;

    int32_t type() const { return _type; }
    int32_t itemIdx() const { return _itemIdx; }
    int32_t itemLen() const { return _itemLen; }
    size_t poolSize() const { return _tempItem.size(); }
    toolkit::controls::List* cardList() const { return _cardList.get(); }
    // The row widget and the icon of the entry at a list index, or null.
    items::PropsSelectItem* rowAt(int32_t index) const;
    items::EquipmentItemIcon* iconAt(int32_t index) const;

private:
    struct Entry {
        platform::Value object;  // the list's entry: "iconField", "content", "laber"
        platform::Ref<items::EquipmentItemIcon> icon;
        platform::Ref<items::PropsSelectItem> row;
    };
    void makeList();
    Entry makeEntry();

    int32_t _type = 0;
    int32_t _itemIdx = 0;
    int32_t _itemLen = 0;
    std::vector<platform::Value> _itemData;
    std::vector<Entry> _tempItem;
    platform::Function _clickCallBack;
    platform::Ref<platform::Array> _listData;
    platform::Ref<toolkit::controls::List> _cardList;
    platform::Ref<toolkit::data::ListCollection> iconListConllection;
};

}  // namespace game::gameScene::skillScene::list
