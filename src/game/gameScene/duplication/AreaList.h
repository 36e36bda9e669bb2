#pragma once

#include <cstdint>
#include <vector>

#include "engine/display/Sprite.h"
#include "game/tools/BaseButton.h"
#include "platform/Function.h"
#include "platform/Value.h"
#include "toolkit/controls/List.h"
#include "toolkit/controls/renderers/IListItemRenderer.h"
#include "toolkit/core/InterfaceRef.h"
#include "toolkit/data/ListCollection.h"

namespace game::gameScene::duplication {

// The strip of area buttons above the mission list: one button per area of the stage
// configuration in ascending id order, of which the open ones can be chosen. A choice calls
// back with the area's id and its position. Positions that name no button are ignored.
class AreaList : public engine::display::Sprite {
public:
    explicit AreaList(platform::Function clickFun);
    PLATFORM_CLASS_NAME("game.gameScene.duplication::AreaList")

    void addAreaBtn();
    void updataAreaBtn(int32_t idx);
    void defaultSelected(int32_t idx);
    void makeList();
    toolkit::core::InterfaceRef<toolkit::controls::renderers::IListItemRenderer>
    tileListItemRendererFactory();
    void clickItem(int32_t idx);
    void setSelected(int32_t idx);

    size_t buttonCount() const { return _listArr.size(); }
    // The area button at a position, or null.
    tools::BaseButton* button(int32_t idx) const;
    tools::BaseButton* currBtn() const { return _currBtn; }
    toolkit::controls::List* cardList() const { return _cardList.get(); }

private:
    int32_t _oneBtnWid = 162;
    platform::Function _clickFun;
    std::vector<platform::Value> _listArr;
    platform::Ref<toolkit::controls::List> _cardList;
    platform::Ref<toolkit::data::ListCollection> _listConllection;
    tools::BaseButton* _currBtn = nullptr;
    tools::BaseButton* _befBtn = nullptr;
};

}  // namespace game::gameScene::duplication
