#pragma once

#include <cstdint>
#include <limits>

#include "game/gameScene/activity/lottery/LotteryUI.h"
#include "platform/Value.h"

namespace game::gameScene::activity::lottery {

// The turntable lottery (activity type 6): two rings of twelve rewards ("lucky" and "luxury"),
// one or ten draws a request, the free draws and refreshes the server grants and silver beyond
// them. The server picks the rewards; the panel books them at once and then runs the highlight
// round the cells, three laps and on to the cell of the last reward, one step every 100 ms,
// before the reward window opens. A reward on no cell ends the highlight after its three laps.
// Idle (no draw out, no highlight) is the only time the tabs, draws, refresh and my-prizes act,
// and only once the rings are in; a draw also waits for a refresh that is out.
class LotteryActivityPan : public LotteryUI {
public:
    using Json = platform::Json;
    static constexpr int32_t LUCKY_PRICE = 100;
    static constexpr int32_t LUXURY_PRICE = 300;

    LotteryActivityPan();
    ~LotteryActivityPan() override;
    PLATFORM_CLASS_NAME("game.gameScene.activity.lottery::LotteryActivityPan")

    // Makes the hub build this page for type 6 (the wiring calls it); uninstall takes it back.
    static void install();
    static void uninstall();

    // Asks for the rings until an info reply has come, and once the server's day turned since
    // the rings came (also while the page shows), while idle; one request at a time. Every
    // showing shows the player's silver.
    void sendURL() override;
    // The hub shown again on this page (the footer keeps the page shown last) is a showing too.
    void hubSwitchIn(bool current) override;
    void setURL();
    void onResult(const platform::Value& data);
    void setData();
    void onCommClick() override;
    void onHighClick() override;
    void onOneTimeClick() override;
    void onTenTimeClick() override;
    void lotteryURL(const platform::Value& num);
    void onLotteryResult(const platform::Value& data);
    void onFailed(const platform::Value& data);
    // The first cell of the ring shown whose type and id are the reward's (ids compared
    // loosely), or -1.
    int32_t getRewardIndex(const Json& rew) const;
    void startRound();
    void onStart();
    void showResult();
    void onRefreshClick() override;
    void onRefreshResult(const platform::Value& data);
    void onSelfGiftClick() override;
    void updataTime();
    void updataMoney(int32_t currMoney);
    void dispose() override;

    bool isLottery() const { return _isLottery; }
    bool highlightRunning() const { return _interval != 0; }
    bool listsIn() const { return _listsIn; }
    int32_t kind() const { return _type; }
    int32_t selectIdx() const { return _selectIdx; }
    int32_t lotteryTime() const { return _lotteryTime; }
    int32_t refreshTime() const { return _refreshTime; }
    const Json& currData() const { return _type == 1 ? _luxuryGifts : _luckyGifts; }
    const Json& selfGifts() const { return _selfGifts; }
    const Json& reward() const { return _reward; }
    // The cell the highlight shows now, or null.
    LotteryGiftItem* highlighted() const { return _cardHead.get(); }

protected:
    void askAgain() override { sendURL(); }

private:
    void onInfoFault();
    void onRefreshFault();
    void stopRound();
    // The silver of a reply's "user_info", when it carries it.
    void followMoney(const Json& data);

    int32_t round = 3;
    bool _isLottery = true;
    Json _luckyGifts = Json::array();
    Json _luxuryGifts = Json::array();
    Json _selfGifts;
    int32_t _refreshTime = 0;
    int32_t _lotteryTime = 0;
    double _giftTime = std::numeric_limits<double>::quiet_NaN();
    int32_t _rewardNum = 0;
    Json _reward = Json::array();
    int32_t _type = 0;
    uint32_t _interval = 0;
    int32_t _selectIdx = 0;
    int32_t _delay = 100;
    platform::Ref<LotteryGiftItem> _cardHead;
    platform::Ref<LotteryGiftItem> _temCard;
    int32_t _index = 0;
    int32_t _rd = 0;
    bool _res = false;
    // The rings have come in an info reply.
    bool _listsIn = false;
    bool _infoOut = false;
    bool _refreshOut = false;
};

}  // namespace game::gameScene::activity::lottery
