#pragma once

#include <cstdint>
#include <vector>

#include "engine/display/Sprite.h"
#include "game/items/CardHeadIcon.h"
#include "platform/Value.h"
#include "toolkit/controls/List.h"
#include "toolkit/controls/renderers/IListItemRenderer.h"
#include "toolkit/core/InterfaceRef.h"
#include "toolkit/data/ListCollection.h"

namespace game::gameScene::cardInfo::ui {

// The list of small card heads above the card detail: one head per line-up position, each an
// item {"iconField": head}. Heads are made once and refreshed in place.
class RoleUI : public engine::display::Sprite {
public:
    RoleUI();
    ~RoleUI() override;
    PLATFORM_CLASS_NAME("game.gameScene.cardInfo.ui::RoleUI")

    // One head per position open at the player's level: the card of the position, or an empty
    // frame with the add sign.
    void addRoleHead();
    void addListData();
    // Heads of filled positions show the card now in their place.
    void updataHeadList();
    // Every position opened since the heads were made gets an empty head.
    void checkShowAddCard();

    // The head at position index of the shown data, or null.
    items::CardHeadIcon* getCurrHead(int32_t index) const;
    // The list receives the taps (nothing happens here).
    virtual void onListItemClick(int32_t index);
    // Disposes the heads too: each stays registered for touches until it is disposed.
    void dispose() override;

    int32_t _totalCard = 0;
    std::vector<platform::Value> _headArr;
    std::vector<platform::Value> _iconDataArr;
    platform::Ref<toolkit::data::ListCollection> iconListConllection;
    platform::Ref<toolkit::controls::List> iconList;

protected:
    void roleList();
    platform::Value headItem(const platform::Ref<items::CardHeadIcon>& head);
    static items::CardHeadIcon* headOf(const platform::Value& item);
    platform::Ref<items::CardHeadIcon> emptyHead();
    // Every head the strip made, also those no longer shown.
    std::vector<platform::Ref<items::CardHeadIcon>> _allHeads;

private:
    toolkit::core::InterfaceRef<toolkit::controls::renderers::IListItemRenderer>
    itemRendererFactory();
};

}  // namespace game::gameScene::cardInfo::ui
