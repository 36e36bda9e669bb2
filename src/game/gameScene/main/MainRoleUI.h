#pragma once

#include <cstdint>
#include <vector>

#include "engine/display/Sprite.h"
#include "game/model/CardVo.h"
#include "platform/Value.h"
#include "toolkit/controls/List.h"
#include "toolkit/controls/renderers/IListItemRenderer.h"
#include "toolkit/core/InterfaceRef.h"
#include "toolkit/data/ListCollection.h"

namespace game::gameScene::main {

class MainCard;

// The home scene's line-up strip: a horizontal list with one slot per line-up position open at
// the player's level, in line-up order, then one locked slot while fewer than eight are open.
// Each list item is an object whose "iconField" holds its MainCard; the slots are made up front
// and kept, the renderers only show them.
class MainRoleUI : public engine::display::Sprite {
public:
    MainRoleUI();
    ~MainRoleUI() override;
    PLATFORM_CLASS_NAME("game.gameScene.main::MainRoleUI")

    // One slot item per open position: the position's card in its rarity frame, or an empty
    // "D" frame with the add sign.
    void addCardList();
    // The locked slot while fewer than eight positions are open.
    void addOtherList();
    // The list shows the open slots followed by the locked one.
    void addListData();
    // After a line-up change: the filled positions' slots show their cards again.
    void updataMainRole();
    // After a level-up: newly opened positions get empty slots, placed before the locked one.
    void checkShowAddCard();
    // The card of open slot index (null for an empty one).
    model::CardVo* getCurrCard(int32_t index) const;
    // The list receives the taps (nothing happens here; MainRolePan handles them).
    virtual void onListItemClick(int32_t index);

    // The slot shown at list index (open slots, then the locked one), or null.
    MainCard* slotAt(int32_t index) const;

    int32_t _hasCardNum = 0;
    int32_t _cardNum = 0;
    std::vector<platform::Value> _cardArr;
    std::vector<platform::Value> _otherArr;
    std::vector<platform::Value> _iconDataArr;
    platform::Ref<toolkit::data::ListCollection> iconListConllection;
    platform::Ref<toolkit::controls::List> iconList;

protected:
    void roleList();
    toolkit::core::InterfaceRef<toolkit::controls::renderers::IListItemRenderer>
    contentListItemRendererFactory();
    // A slot item {"iconField": card}.
    static platform::Value slotItem(const platform::Ref<MainCard>& card);
    static MainCard* slotOf(const platform::Value& item);
};

}  // namespace game::gameScene::main
