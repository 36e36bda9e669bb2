#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/display/Image.h"
#include "engine/display/Sprite.h"
#include "engine/text/TextField.h"
#include "game/RunState.h"
#include "game/items/EquipmentItemIcon.h"
#include "game/items/TextBgItem.h"
#include "game/model/DuplicateVO.h"
#include "game/tools/CDTime.h"
#include "game/tools/DrawRectangle.h"
#include "game/ui/button/BlueButton.h"
#include "platform/Function.h"

namespace game::gameScene::duplication {

// The detail of one mission, shown as an extra row of the stages list below the mission: its
// description, recommended level, energy, the experience and coin of a win, up to two rewards,
// and for a passed mission today's battles against the daily limit and (VIP 3 and up) the batch
// button. The batch offers the smallest of 10, the battles left today and the player's energy.
// After a batch the server imposes a cool-down: its end moment is kept on the server clock, so
// every filling shows the time really left; while it runs the batch button is grey and a tap on
// it reports false (the scene then offers clearing it). One panel for the whole run.
class MissionInfo : public engine::display::Sprite {
public:
    static constexpr double PANEL_WIDTH = 600;
    static constexpr double PANEL_HEIGHT = 440;

    MissionInfo();
    PLATFORM_CLASS_NAME("game.gameScene.duplication::MissionInfo")

    static MissionInfo* gi();
    // Put back by `resetGame()`.
    static const RunState::Entry runState;

    // The batch cool-down the server reported, in seconds (not a number or below 0 counts as
    // none): kept as `DuplicateManager::CDTime` and as its end moment on the server clock.
    static void setCoolDown(double seconds);
    // Seconds of the cool-down left now; 0 once passed or cleared.
    static double coolDownLeft();

    void initUI();
    void setData(const platform::Ref<model::DuplicateVO>& dupVO);
    void cdTimeOver();
    void onBtnClick();
    void setBattleTime(int32_t times, int32_t limit_times);
    void setContinueBattle();
    void setConBattleBtn();
    void goonCDTime();
    void stopCDTime();

    // Called with (ready, batch count) by the batch button.
    platform::Function clickContinueFun;

    model::DuplicateVO* dupVO() const { return _dupVO.get(); }
    int32_t battleTime() const { return _battleTime; }
    ui::button::BlueButton* continueBtn() const { return _continueBtn.get(); }
    engine::text::TextField* cdTf() const { return _cdTf.get(); }
    engine::text::TextField* cdInfo() const { return _cdInfo.get(); }
    engine::text::TextField* timeTf() const { return _timeTf.get(); }
    engine::text::TextField* perinfo() const { return _perinfo.get(); }
    engine::text::TextField* infoTf() const { return _infoTf.get(); }
    engine::text::TextField* lvinfo() const { return _lvinfo.get(); }
    engine::text::TextField* lvTf() const { return _lvTf.get(); }
    items::EquipmentItemIcon* rewardIcon(size_t i) const {
        return i < _itemArr.size() ? _itemArr[i].get() : nullptr;
    }

private:
    platform::Ref<engine::text::TextField> label(const std::string& text, double x, double y);

    static inline platform::Ref<MissionInfo> _instance;
    static inline double _cdEnd = 0;

    platform::Ref<model::DuplicateVO> _dupVO;
    platform::Ref<engine::display::Image> _bg;
    platform::Ref<engine::text::TextField> _info;
    platform::Ref<engine::text::TextField> _infoTf;
    platform::Ref<engine::text::TextField> _lvinfo;
    platform::Ref<engine::text::TextField> _lvTf;
    platform::Ref<engine::text::TextField> _enerinfo;
    platform::Ref<items::TextBgItem> _energyItem;
    platform::Ref<engine::text::TextField> _wininfo;
    platform::Ref<items::TextBgItem> _winItem;
    platform::Ref<items::TextBgItem> _coinItem;
    platform::Ref<engine::text::TextField> _perinfo;
    platform::Ref<engine::text::TextField> _timeInfo;
    platform::Ref<engine::text::TextField> _timeTf;
    platform::Ref<engine::text::TextField> _cdInfo;
    platform::Ref<engine::text::TextField> _cdTf;
    platform::Ref<engine::display::Image> _lvImg;
    platform::Ref<tools::DrawRectangle> _infoBg;
    platform::Ref<ui::button::BlueButton> _continueBtn;
    std::vector<platform::Ref<items::EquipmentItemIcon>> _itemArr;
    int32_t _battleTime = 0;
    platform::Ref<tools::CDTime> _cdTime;
};

}  // namespace game::gameScene::duplication
