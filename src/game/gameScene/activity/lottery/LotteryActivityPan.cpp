/*
 * Runs the lottery page from server replies and one interval timer. An info reply fills both
 * rings, and setData draws the one chosen by _type. A draw goes out through lotteryURL, its reply
 * books the rewards and finds the stop cell, and the timer then moves the highlight until
 * showResult opens the reward window. The flags _isLottery, _listsIn, _infoOut and _refreshOut
 * decide which taps and requests may go ahead, so every way out of a request has to reset the flag
 * it raised.
 */
#include "game/gameScene/activity/lottery/LotteryActivityPan.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/text/TextField.h"
#include "game/gameScene/activity/ActivityUI.h"
#include "game/gameScene/activity/lottery/LotterySelfGiftsPan.h"
#include "game/managers/ActivityManager.h"
#include "game/managers/GiftsManager.h"
#include "game/managers/UserInfo.h"
#include "game/net/ApiLoader.h"
#include "game/tools/AlertManager.h"
#include "game/tools/BaseButton.h"
#include "game/tools/Record.h"
#include "game/tools/Reply.h"
#include "platform/Convert.h"
#include "platform/Trace.h"
#include "platform/utils/timers.h"

namespace game::gameScene::activity::lottery {

namespace {

using tools::Record;
using Json = platform::Json;

// A list of a reply; anything but a list reads as an empty one.
Json lotteryList(const Json& data, const char* key) {
    const Json* list = Record::member(data, key);
    return list && list->is_array() ? *list : Json::array();
}

// A count of the page, from 0: a missing one is 0, one of another type keeps the count held.
int32_t lotteryCount(const Json& data, const char* key, int32_t held) {
    if (!Record::hasOwn(data, key)) return 0;
    // A negative number from the server is shown and kept as 0.
    return std::max(0, tools::Reply::countMember(data, key).value_or(held));
}

}  // namespace

void LotteryActivityPan::install() {
    // The builder ignores the two callbacks it is handed.
    ActivityUI::registerPanel(managers::ActivityManager::LOTTERY, [](const platform::Function&,
                                                                     const platform::Function&) {
        return platform::Ref<Activity>(platform::make<LotteryActivityPan>());
    });
}

void LotteryActivityPan::uninstall() {
    ActivityUI::registerPanel(managers::ActivityManager::LOTTERY, nullptr);
}

LotteryActivityPan::LotteryActivityPan() {
    // Shows the silver already known, before any reply has come.
    updataMoney(managers::UserInfo::gi().money);
}

LotteryActivityPan::~LotteryActivityPan() {
    stopRound();
}

// stopRound zeroes the timer's id, so it does no harm that the destructor calls it again after
// this.
void LotteryActivityPan::dispose() {
    stopRound();
    LotteryUI::dispose();
}

void LotteryActivityPan::sendURL() {
    // Asked at the first showing and again after a failed request; once answered, on a showing
    // after the server's day turned (a new day's rings and free draws), while the page is idle.
    // Silver spent or won on other pages since the last showing.
    updataMoney(managers::UserInfo::gi().money);
    if (_infoOut) return;
    // While refresh is set the request goes out at once. Afterwards it takes a turned day, no draw
    // or highlight running and no refresh out, because onResult replaces both rings and goes back
    // to the first tab.
    if (!refresh && (!_dataDay.turned() || !_isLottery || _refreshOut)) return;
    setURL();
}

void LotteryActivityPan::hubSwitchIn(bool current) {
    if (current) sendURL();
}

void LotteryActivityPan::setURL() {
    // Raised before the load, so that a handler called from within it would not have its reset
    // overwritten.
    _infoOut = true;
    platform::make<net::ApiLoader>(true)->load(
        net::ApiLoader::LOTTERYINFO, {},
        platform::Function::weak(this, &LotteryActivityPan::onResult),
        platform::Function::weak(this, &LotteryActivityPan::onInfoFault), true);
}

// refresh is left as it is, so a failed first request is repeated at the next sendURL.
void LotteryActivityPan::onInfoFault() {
    _infoOut = false;
}

void LotteryActivityPan::onResult(const platform::Value& result) {
    _infoOut = false;
    refresh = false;
    _dataDay.note();
    const Json data = platform::toJson(result);
    _refreshTime = lotteryCount(data, "user_can_refresh", _refreshTime);
    _lotteryTime = lotteryCount(data, "user_can_free", _lotteryTime);
    _luckyGifts = lotteryList(data, "luckyRewardList");
    _luxuryGifts = lotteryList(data, "luxuryRewardList");
    const Json* won = Record::member(data, "TurntableRewardList");
    if (won && won->is_object()) {
        _giftTime = Record::numberField(*won, "date");
        // A reply without an award list keeps the prizes already held.
        if (const Json* award = Record::member(*won, "award")) _selfGifts = *award;
    }
    // From here on the tabs, draws, refresh and my-prizes answer taps.
    _listsIn = true;
    // A draw is never out here (draws wait for the rings), so the tabs may switch.
    _type = 0;
    _commBtn->setSelected(true);
    _highBtn->setSelected(false);
    setData();
    updataTime();
    followMoney(data);
    platform::testTrace("lottery: rings in, " + std::to_string(_luckyGifts.size()) + " lucky and " +
                        std::to_string(_luxuryGifts.size()) + " luxury rewards");
}

void LotteryActivityPan::setData() {
    // The numbers repeat LUXURY_PRICE and LUCKY_PRICE as text, so a change of price has to be made
    // in both places.
    _priceTf->setText(_type == 1 ? "1/         300" : "1/         100");
    const Json& list = currData();
    for (int32_t i = 0; i < _leng; ++i) {
        LotteryGiftItem* item = cell(size_t(i));
        item->index = i;
        // A ring shorter than the page blanks the cells left over, so nothing of the ring shown
        // before stays in them.
        if (size_t(i) >= list.size()) {
            item->setEmpty();
            continue;
        }
        const Json& entry = list[size_t(i)];
        const Json* type = Record::member(entry, "type");
        const std::optional<int32_t> id = Record::idField(entry, "id");
        if (!type || !type->is_string() || !id) continue;
        int32_t kind = 0;
        std::string key;
        // The type picks the cell kind and the picture's prefix: type "equipment" with id 205
        // gives the key "equipment_205". An unknown type is passed over.
        const std::string& typeName = type->get_ref<const std::string&>();
        if (typeName == "item") {
            kind = ITEM_CELL;
            key = "props_";
        } else if (typeName == "skill") {
            kind = SKILL_CELL;
            key = "skill_";
        } else if (typeName == "equipment") {
            kind = EQUIPMENT_CELL;
            key = "equipment_";
        } else {
            continue;
        }
        item->showReward(kind, key + std::to_string(*id), *id);
        // The item 1031 gets no count; a skill or an equipment with the same id still does.
        if (kind == ITEM_CELL && *id == 1031) continue;
        item->setNum(Record::countField(entry, "num"), true, false);
    }
}

void LotteryActivityPan::onCommClick() {
    // Refused while a draw is out or the highlight runs: _selectIdx is a position in the ring
    // shown, and another ring would put a different reward on that cell. A tap on the tab already
    // chosen does nothing.
    if (!_isLottery || !_listsIn || _type != 1) return;
    _type = 0;
    _commBtn->setSelected(true);
    _highBtn->setSelected(false);
    setData();
}

void LotteryActivityPan::onHighClick() {
    if (!_isLottery || !_listsIn || _type != 0) return;
    _type = 1;
    _commBtn->setSelected(false);
    _highBtn->setSelected(true);
    setData();
}

void LotteryActivityPan::onOneTimeClick() {
    lotteryURL(platform::Value(1));
}

void LotteryActivityPan::onTenTimeClick() {
    lotteryURL(platform::Value(10));
}

void LotteryActivityPan::lotteryURL(const platform::Value& num) {
    // The rings a refresh brings may differ from those shown: a draw waits for it.
    if (!_isLottery || !_listsIn || _refreshOut) return;
    // Stays false through the request and the highlight; onFailed or showResult sets it back.
    _isLottery = false;
    platform::make<net::ApiLoader>(true)->load(
        net::ApiLoader::LOTTERY,
        net::ApiParams{{"type", platform::Value(_type == 1 ? "luxury" : "lucky")}, {"number", num}},
        platform::Function::weak(this, &LotteryActivityPan::onLotteryResult),
        platform::Function::weak(this, &LotteryActivityPan::onFailed), true);
}

void LotteryActivityPan::onFailed(const platform::Value&) {
    // Has to come before sendURL, which does not ask for a turned day while a draw is out.
    _isLottery = true;
    // A refused draw may tell that the rings or free draws shown are not the server's any more.
    _dataDay.forget();
    sendURL();
}

void LotteryActivityPan::onLotteryResult(const platform::Value& result) {
    const Json data = platform::toJson(result);
    followMoney(data);
    _lotteryTime = lotteryCount(data, "user_can_free", _lotteryTime);
    _reward = lotteryList(data, "RewardList");
    _rewardNum = int32_t(_reward.size());
    const Json* won = Record::member(data, "TurntableRewardList");
    if (won && won->is_object())
        if (const Json* award = Record::member(*won, "award")) _selfGifts = *award;
    // The rewards are booked here, not when the highlight stops, so leaving the page in between
    // loses none. Each pass overwrites _selectIdx, so a ten-draw whose last reward stands on cell
    // 7 stops there, wherever the other nine are.
    for (const Json& rew : _reward) {
        managers::GiftsManager::saveGifts(rew, false);
        _selectIdx = getRewardIndex(rew);
    }
    updataTime();
    platform::testTrace("lottery: drew " + std::to_string(_rewardNum) + " rewards, stop cell " +
                        std::to_string(_selectIdx));
    startRound();
}

int32_t LotteryActivityPan::getRewardIndex(const Json& rew) const {
    const Json* type = Record::member(rew, "type");
    const Json* id = Record::member(rew, "id");
    if (!type || !id) return -1;
    const Json& list = currData();
    // Entries beyond the page's cells are not searched, so an index returned always has a cell to
    // stop on.
    const size_t cells = std::min(list.size(), size_t(_leng));
    for (size_t i = 0; i < cells; ++i) {
        const Json* cellType = Record::member(list[i], "type");
        const Json* cellId = Record::member(list[i], "id");
        // With the loose comparison an id sent as the text "205" is meant to match the number 205.
        if (cellType && cellId && Record::looseEquals(*cellType, *type) &&
            Record::looseEquals(*cellId, *id))
            return int32_t(i);
    }
    return -1;
}

void LotteryActivityPan::startRound() {
    // A timer still running would step the same index a second time.
    stopRound();
    // Not idle until the highlight has stopped.
    _isLottery = false;
    _interval = platform::utils::setInterval(
        platform::Function::weak(this, &LotteryActivityPan::onStart), _delay);
    // _temCard is kept: it is the cell lit at the end of the last round, and the first step turns
    // its box off.
    _index = 0;
    _rd = 0;
    _res = false;
}

void LotteryActivityPan::stopRound() {
    if (_interval != 0) platform::utils::clearInterval(_interval);
    _interval = 0;
}

void LotteryActivityPan::onStart() {
    // Keeps the page alive to the end of the step, even if opening the reward window releases it.
    platform::Ref<LotteryActivityPan> self(this);
    if (_temCard) _temCard->setSelectBox(false);
    _cardHead = _itemArr[size_t(_index)];
    _cardHead->setSelectBox(true);
    _temCard = _cardHead;
    // Tested only after the laps. With twelve cells and _selectIdx 7, three laps take 36 steps and
    // cell 7 is lit by the 44th, 4.4 s after the start at 100 ms a step.
    if (_res && _index == _selectIdx) {
        _index = 0;
        stopRound();
        showResult();
        return;
    }
    if (++_index < _leng) return;
    // Reached once a lap, when the last cell has just been lit; the next step begins at cell 0.
    ++_rd;
    if (_rd >= round) _res = true;
    _index = 0;
    if (_res && (_selectIdx < 0 || _selectIdx >= _leng)) {
        // The reward stands on no cell: the laps end without a stop.
        _temCard->setSelectBox(false);
        _temCard = nullptr;
        // Tells showResult and highlighted() that no cell is lit.
        _cardHead = nullptr;
        stopRound();
        showResult();
    }
}

void LotteryActivityPan::showResult() {
    // The page is idle again before the window opens, so a new draw can start from then on.
    _isLottery = true;
    std::vector<platform::Value> records;
    // A reward that yields no record is left out of the window; it went through saveGifts when the
    // draw's reply came.
    for (const Json& rew : _reward)
        if (auto vo = managers::GiftsManager::getShowGiftVO(rew, false)) records.emplace_back(vo);
    platform::testTrace(
        "lottery: the highlight stopped" +
        (_cardHead ? " on cell " + std::to_string(_cardHead->index) : std::string()) + ", " +
        std::to_string(records.size()) + " rewards shown");
    tools::AlertManager::gi()->alertReceiveWindow(records);
}

void LotteryActivityPan::onRefreshClick() {
    if (!_isLottery || !_listsIn || _refreshOut) return;
    // _isLottery is not touched, so the tabs still switch during a refresh while draws and a
    // second refresh wait.
    _refreshOut = true;
    platform::make<net::ApiLoader>(true)->load(
        net::ApiLoader::LOTTERYREFRESH, {},
        platform::Function::weak(this, &LotteryActivityPan::onRefreshResult),
        platform::Function::weak(this, &LotteryActivityPan::onRefreshFault), true);
}

void LotteryActivityPan::onRefreshFault() {
    // Lowered first, because sendURL would otherwise hold back the request for new rings.
    _refreshOut = false;
    _dataDay.forget();
    sendURL();
}

void LotteryActivityPan::onRefreshResult(const platform::Value& result) {
    _refreshOut = false;
    const Json data = platform::toJson(result);
    followMoney(data);
    _refreshTime = lotteryCount(data, "user_can_refresh", _refreshTime);
    // Unlike onResult, this keeps _type, so the player stays on the tab being looked at. A list
    // missing from the reply empties its ring.
    _luckyGifts = lotteryList(data, "luckyRewardList");
    _luxuryGifts = lotteryList(data, "luxuryRewardList");
    setData();
    updataTime();
}

void LotteryActivityPan::onSelfGiftClick() {
    if (!_isLottery || !_listsIn) return;
    // _giftTime is NaN until an info reply has brought the prizes' date.
    LotterySelfGiftsPan::gi()->openWindow(_selfGifts, _giftTime);
    LotterySelfGiftsPan::gi()->addPopUp();
}

void LotteryActivityPan::updataTime() {
    _freeTf->setText(std::to_string(_lotteryTime));
    _freeRTf->setText(std::to_string(_refreshTime));
}

void LotteryActivityPan::updataMoney(int32_t currMoney) {
    _moneyTf->setText(std::to_string(currMoney));
}

void LotteryActivityPan::followMoney(const Json& data) {
    const Json* info = Record::member(data, "user_info");
    // A reply without the money leaves the figure shown, rather than turning it into 0.
    if (info && Record::hasOwn(*info, "money")) updataMoney(Record::countField(*info, "money"));
}

}  // namespace game::gameScene::activity::lottery
