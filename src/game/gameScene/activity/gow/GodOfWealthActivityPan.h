#pragma once

#include <cstdint>

#include "game/gameScene/activity/gow/GodOfWealthUI.h"
#include "platform/Value.h"

namespace game::tools {
class CDTime;
}

namespace game::gameScene::activity::gow {

// The money roller (activity type 8): until the deadline the server sets, each roll costs
// silver and wins silver; the won amount rolls in on the five strips and a dialogue confirms it
// a second after the last strip stopped. From the tap until then the roller is busy: a tap only
// flies "wait" and sends nothing; once the day's rolls are spent it flies so, or that the day's
// roller is over once its deadline passed. A tap after the deadline with rolls left still asks
// the server, which decides.
class GodOfWealthActivityPan : public GodOfWealthUI {
public:
    // The strips show five digits: the server keeps every win below this; a larger one skips
    // the strips and goes straight to the dialogue.
    static constexpr int32_t STRIP_LIMIT = 100000;
    static constexpr double RESULT_DELAY_MS = 1000;

    GodOfWealthActivityPan();
    ~GodOfWealthActivityPan() override;
    PLATFORM_CLASS_NAME("game.gameScene.activity.gow::GodOfWealthActivityPan")

    // Makes the hub build this page for type 8 (the wiring calls it); uninstall takes it back.
    static void install();
    static void uninstall();

    // Asks for the cost and the deadline until a reply has come, and again once the day turned
    // or the deadline came since (also while the page shows), never while a roll is out; a
    // request at a time.
    void sendURL() override;
    void onResult(const platform::Value& data);
    void updataMoney();
    void updataNeedMoney();
    void setActivityTime();
    void cdTimeOver() { _timeOver = true; }
    void stopCDTime();
    void goonCDTime();
    void onWComeClick() override;
    void onCostResult(const platform::Value& data);
    void rollOver() override;
    void onInterval();
    // The countdown stops while the hub is left and goes on toward the same deadline.
    void hubSwitchIn(bool current) override;
    void hubSwitchOut() override;
    void dispose() override;

    // The five digits a won amount shows on the strips, left to right ("00007" for 7).
    static std::string stripDigits(int32_t money);

    int32_t money() const { return _money; }
    bool isLoader() const { return _isLoader; }
    int32_t needM() const { return _needM; }
    int32_t actTime() const { return _actTime; }
    tools::CDTime* cdTime() const { return _cdTime.get(); }

protected:
    void askAgain() override { sendURL(); }

private:
    void onInfoFault();
    void onCostFault();
    void clearResultWait();

    int32_t _money = 0;
    bool _isLoader = true;
    int32_t _needM = 0;
    int32_t _actTime = 0;
    platform::Ref<tools::CDTime> _cdTime;
    uint32_t _interval = 0;
    // An info request is out.
    bool _infoOut = false;
    // From a roll's tap until its dialogue (or its failure).
    bool _rolling = false;
    // The countdown was started by an info reply (else the time text stays empty).
    bool _cdStarted = false;
    // The deadline passed: the countdown ended, or the info reply left no time.
    bool _timeOver = false;
};

}  // namespace game::gameScene::activity::gow
