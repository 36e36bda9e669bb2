#pragma once

#include <cstdint>

#include "engine/display/Image.h"
#include "game/gameScene/duplication/AreaList.h"
#include "game/gameScene/duplication/DepictItem.h"
#include "game/gameScene/duplication/DupList.h"
#include "game/tools/BaseButton.h"
#include "game/ui/windows/WindowsBgB.h"

namespace game::gameScene::duplication {

// The stages screen's layout: the strip of area buttons, a divider and the mission list with
// the area description above the missions and, for a completed area, the meal row (while the
// meal is not taken) and the next-area button below them. The list shows only once every
// mission row's head picture has loaded or failed. The empty operations are the scene's.
class DupMainUI : public DupList {
public:
    DupMainUI();
    PLATFORM_CLASS_NAME("game.gameScene.duplication::DupMainUI")

    void initialize() override;
    virtual void sendURL();
    void setMissionUI();
    void setListData(const managers::DuplicateManager::AreaList& list, int32_t idx) override;
    void loadOver() override;
    void showMission(int32_t p) override;
    void addOtherItem();
    virtual void selectArea(int32_t areaId, int32_t idx);
    virtual void onEatClick();
    virtual void onNextDup();

    AreaList* areaList() const { return _areaList.get(); }
    DepictItem* depItem() const { return _depItem.get(); }
    DepictItem* fanItem() const { return _fanItem.get(); }
    tools::BaseButton* nextBtn() const { return _nextBtn.get(); }
    int32_t areaId() const { return _areaId; }
    int32_t areaIdx() const { return _areaIdx; }
    bool hasScroll() const { return _hasScroll; }

protected:
    int32_t _areaId = 0;
    int32_t _areaIdx = 0;
    bool _hasScroll = true;
    ui::windows::WindowsBgB* _bgImg = nullptr;
    platform::Ref<engine::display::Image> _lineImg;
    platform::Ref<AreaList> _areaList;
    platform::Ref<DepictItem> _depItem;
    platform::Ref<DepictItem> _fanItem;
    platform::Value _decObj;
    platform::Value _fanObj;
    platform::Value _nextObj;
    platform::Ref<tools::BaseButton> _nextBtn;
    managers::DuplicateManager::AreaList _dupData;
    int32_t _idx = 0;
};

}  // namespace game::gameScene::duplication
