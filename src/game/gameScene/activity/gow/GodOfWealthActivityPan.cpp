#include "game/gameScene/activity/gow/GodOfWealthActivityPan.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/text/TextField.h"
#include "game/Global.h"
#include "game/gameScene/activity/ActivityUI.h"
#include "game/managers/ActivityManager.h"
#include "game/managers/UserInfo.h"
#include "game/net/ApiLoader.h"
#include "game/tools/AlertManager.h"
#include "game/tools/CDTime.h"
#include "game/tools/IAlertManager.h"
#include "game/tools/Lang.h"
#include "game/tools/Record.h"
#include "platform/Convert.h"
#include "platform/Trace.h"
#include "platform/utils/timers.h"

namespace game::gameScene::activity::gow {

namespace {

using tools::Lang;
using tools::Record;

// A non-negative amount of a reply; missing or unreadable ones are 0.
int32_t amountField(const platform::Json& data, const char* key) {
    return std::max(0, Record::countField(data, key));
}

}  // namespace

void GodOfWealthActivityPan::install() {
    ActivityUI::registerPanel(
        managers::ActivityManager::GODOFWEALTH,
        [](const platform::Function&, const platform::Function&) {
            return platform::Ref<Activity>(platform::make<GodOfWealthActivityPan>());
        });
}

void GodOfWealthActivityPan::uninstall() {
    ActivityUI::registerPanel(managers::ActivityManager::GODOFWEALTH, nullptr);
}

GodOfWealthActivityPan::GodOfWealthActivityPan() {
    _isLoader = true;
    _cdTime = platform::make<tools::CDTime>(
        _timeTf.get(), platform::Function::weak(this, &GodOfWealthActivityPan::cdTimeOver), true);
}

GodOfWealthActivityPan::~GodOfWealthActivityPan() {
    clearResultWait();
    if (_cdTime) _cdTime->stopCDTime();
}

void GodOfWealthActivityPan::dispose() {
    clearResultWait();
    if (_cdTime) _cdTime->stopCDTime();
    GodOfWealthUI::dispose();
}

std::string GodOfWealthActivityPan::stripDigits(int32_t money) {
    std::string text = std::to_string(std::max(0, money));
    if (text.size() < 5) text.insert(0, 5 - text.size(), '0');
    return text.substr(0, 5);
}

void GodOfWealthActivityPan::sendURL() {
    // Asked at the first showing and again after a failed reply; once answered, on a showing
    // after the server's day turned (a new day's rolls and deadline), never while a roll is out.
    if (_infoOut || _rolling) return;
    if (!refresh && !_dataDay.turned()) return;
    _infoOut = true;
    platform::make<net::ApiLoader>(true)->load(
        net::ApiLoader::GODOFWEALTH, {},
        platform::Function::weak(this, &GodOfWealthActivityPan::onResult),
        platform::Function::weak(this, &GodOfWealthActivityPan::onInfoFault), true);
    updataMoney();
}

void GodOfWealthActivityPan::onInfoFault() {
    _infoOut = false;
}

void GodOfWealthActivityPan::onResult(const platform::Value& result) {
    _infoOut = false;
    refresh = false;
    const platform::Json data = platform::toJson(result);
    _needM = amountField(data, "money");
    // A roll left (a new day's first) makes the roller usable again.
    _isLoader = _needM != 0;
    // Worked out in doubles: a deadline far from the server's time must not wrap.
    const double deadline = double(Record::countField(data, "deadLine"));
    const double left = deadline - Global::serverTime;
    // The data holds until the roller closes; once closed, until the next day's.
    if (left > 0)
        _dataDay.noteUntil(deadline);
    else
        _dataDay.note();
    _actTime = std::isnan(left) ? 0 : Record::clampedInt(left);
    _timeOver = _actTime <= 0;
    updataNeedMoney();
    setActivityTime();
    updataMoney();
    platform::testTrace("money roller: cost " + std::to_string(_needM));
}

void GodOfWealthActivityPan::updataMoney() {
    _currTf->setText(std::to_string(managers::UserInfo::gi().money));
}

void GodOfWealthActivityPan::updataNeedMoney() {
    if (_needM == 0) _isLoader = false;
    _needTf->setText(std::to_string(_needM));
}

void GodOfWealthActivityPan::setActivityTime() {
    if (_actTime == 0) {
        cdTimeOver();
        return;
    }
    if (_actTime < 0) return;
    _cdStarted = true;
    _cdTime->setCostTime(_actTime, true);
}

void GodOfWealthActivityPan::stopCDTime() {
    if (_cdTime) _cdTime->stopCDTime();
}

void GodOfWealthActivityPan::goonCDTime() {
    // A countdown never started leaves the time text empty.
    if (_cdTime && _cdStarted) _cdTime->goonCDTime();
}

void GodOfWealthActivityPan::hubSwitchIn(bool current) {
    goonCDTime();
    // The hub shown again on this page (the footer keeps the page shown last) is a showing too.
    if (current) sendURL();
}

void GodOfWealthActivityPan::hubSwitchOut() {
    stopCDTime();
}

void GodOfWealthActivityPan::onWComeClick() {
    if (!_isLoader) {
        // Said for what keeps the roller: a roll still out or shown, the day's rolls spent,
        // or (spent or not) the day's roller over.
        const auto& lang = Lang::gi();
        tools::IAlertManager::gi().alertFlySentence(_rolling    ? lang.getActivity("gofwwait")
                                                    : _timeOver ? lang.getActivity("godofwover")
                                                                : lang.getActivity("gofwnomore"));
        return;
    }
    _isLoader = false;
    _rolling = true;
    platform::make<net::ApiLoader>(true)->load(
        net::ApiLoader::COSTGOD, {},
        platform::Function::weak(this, &GodOfWealthActivityPan::onCostResult),
        platform::Function::weak(this, &GodOfWealthActivityPan::onCostFault), true);
}

void GodOfWealthActivityPan::onCostFault() {
    // The roll did not happen: the roller is usable again, and asks what the server holds (its
    // day or its close may have come).
    _isLoader = true;
    _rolling = false;
    _dataDay.forget();
    sendURL();
}

void GodOfWealthActivityPan::onCostResult(const platform::Value& result) {
    const platform::Json data = platform::toJson(result);
    _money = amountField(data, "rewardMoney");
    _needM = amountField(data, "nextCost");
    platform::testTrace("money roller: won " + std::to_string(_money));
    if (_money >= STRIP_LIMIT) {
        // The strips would show other digits than the dialogue.
        onInterval();
        return;
    }
    _lineSpr->setVisible(false);
    _rollSpr->setVisible(true);
    const std::string digits = stripDigits(_money);
    for (int k = 1; k <= 5; ++k) roll(k)->startRoll(digits[size_t(k - 1)] - '0');
}

void GodOfWealthActivityPan::rollOver() {
    platform::testTrace("money roller: the strips stopped");
    clearResultWait();
    _interval = platform::utils::setInterval(
        platform::Function::weak(this, &GodOfWealthActivityPan::onInterval), RESULT_DELAY_MS);
}

void GodOfWealthActivityPan::clearResultWait() {
    if (_interval != 0) platform::utils::clearInterval(_interval);
    _interval = 0;
}

void GodOfWealthActivityPan::onInterval() {
    clearResultWait();
    updataMoney();
    _isLoader = true;
    _rolling = false;
    updataNeedMoney();
    _lineSpr->setVisible(true);
    _rollSpr->setVisible(false);
    const auto& lang = Lang::gi();
    platform::testTrace("money roller: the dialogue shows " + std::to_string(_money));
    tools::AlertManager::gi()->dialogue(
        lang.getActivity("getmoney"),
        lang.getSentence("congreceive") + std::to_string(_money) + lang.getSentence("usermoney"),
        lang.getBtn("sure"), nullptr, "", nullptr, true, nullptr, 3);
}

}  // namespace game::gameScene::activity::gow
