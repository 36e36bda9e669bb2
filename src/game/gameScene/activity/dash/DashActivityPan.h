#pragma once

#include <cstdint>
#include <string>

#include "game/gameScene/activity/Activity.h"
#include "game/gameScene/activity/dash/DashAddtionPan.h"
#include "game/gameScene/activity/dash/DashBattleAward.h"
#include "game/gameScene/activity/dash/DashBattlePan.h"
#include "game/gameScene/activity/dash/DashBottomInfo.h"
#include "game/gameScene/activity/dash/DashFirstPan.h"
#include "game/ui/button/OrangeButton.h"
#include "platform/Value.h"

namespace game::gameScene::activity::dash {

// The daily stage climb (activity type 4). The server keeps the climb; the page shows the phase
// it reports: 0 the start page, 1 the opening buff choice, 2 climbing (a reward stage, a buff
// offer or the rival choice, in that order of precedence), and sends the start and buff
// choices. Phases 0 and 1 are drawn from the last information reply, phase 2 from the last
// information or buff-choice reply. The server ends a climb left under way at its midnight: the
// information is asked again on a showing once the server's day turned since it came, while the
// page shows when the day turns, and after any refused request of the page.
class DashActivityPan : public Activity {
public:
    DashActivityPan();
    ~DashActivityPan() override;
    PLATFORM_CLASS_NAME("game.gameScene.activity.dash::DashActivityPan")

    // Makes the hub build this page for type 4 (the wiring calls it); uninstall takes it back.
    static void install();
    static void uninstall();

    void onRankClick();
    void sendURL() override;
    void onResult(const platform::Value& result);
    void setDashUI();
    using Activity::setVisible;
    void setVisible();
    void addBuffURL(const std::string& type);
    void onAddResult(const platform::Value& result);
    void enterCallBack();
    void onEnterResult(const platform::Value& result);
    void receiveCallBack(int32_t ty);
    void refreshCallBack();

    int32_t battlePlan() const { return _battlePlan; }
    int32_t battleType() const { return _battleType; }
    int32_t lastStar() const { return _lastStar; }
    const platform::Json& result() const { return _result; }
    const platform::Json& dashData() const { return _dashData; }
    DashBottomInfo* bottom() const { return _bottom.get(); }
    DashFirstPan* firstPan() const { return _firstPan.get(); }
    DashBattlePan* dashBattle() const { return _dashBattle.get(); }
    DashBattleAward* battleAward() const { return _battleAward.get(); }
    DashAddtionPan* addtion() const { return _addtion.get(); }
    ui::button::OrangeButton* rankBtn() const { return _rankBtn.get(); }

protected:
    void askAgain() override { refreshCallBack(); }

private:
    void onInfoFault();

    int32_t _battlePlan = 0;
    int32_t _lastStar = 0;
    int32_t _battleType = 1;
    platform::Ref<DashBottomInfo> _bottom;
    platform::Json _dashData = platform::Json::object();
    platform::Ref<DashFirstPan> _firstPan;
    platform::Ref<DashBattlePan> _dashBattle;
    platform::Ref<DashBattleAward> _battleAward;
    platform::Ref<DashAddtionPan> _addtion;
    platform::Ref<ui::button::OrangeButton> _rankBtn;
    platform::Json _result = platform::Json::object();
    bool _infoOut = false;
};

}  // namespace game::gameScene::activity::dash
