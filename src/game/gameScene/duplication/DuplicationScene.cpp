/*
 * Runs the stage scene: it loads the stage data, sends battles, batches, resets and meals to the
 * server, and writes the replies into DuplicateManager before the rows or the MissionInfo panel
 * are redrawn from it. A tap stores the chosen mission in members such as _selectId and
 * _selectIdx, and the reply handlers read them back, since the replies carry no selection of their
 * own. _hasScroll is false while a battle or batch is out, and its reply or failure handler must
 * set it again. _dataOut keeps stage data requests from overlapping, and _dataDay tells when the
 * held data belongs to an earlier server day.
 */
#include "game/gameScene/duplication/DuplicationScene.h"

#include <optional>

#include <algorithm>
#include <cmath>

#include "game/Const.h"
#include "game/Global.h"
#include "game/gameScene/IMainFrame.h"
#include "game/gameScene/SceneController.h"
#include "game/gameScene/duplication/ClearCDPopUp.h"
#include "game/gameScene/duplication/ContinueBattlePan.h"
#include "game/gameScene/duplication/MissionInfo.h"
#include "game/managers/CardManager.h"
#include "game/managers/DuplicateManager.h"
#include "game/managers/UserInfo.h"
#include "game/net/ApiLoader.h"
#include "game/tools/AlertManager.h"
#include "game/tools/IAlertManager.h"
#include "game/tools/Lang.h"
#include "game/tools/Record.h"
#include "game/tools/Reply.h"
#include "game/ui/WordColours.h"
#include "game/ui/baseUI/IUserUpgradePan.h"
#include "game/ui/windows/WindowsBgB.h"
#include "platform/Convert.h"
#include "platform/Trace.h"

namespace game::gameScene::duplication {

using managers::DuplicateManager;
using platform::Json;
using tools::Lang;
using tools::Record;

namespace {

// A count or a number of seconds of a reply: a whole number from 0 (a missing one is 0); no
// value when the member is of another type, so that the caller keeps what it holds.
std::optional<double> duplicationCount(const Json& data, const char* key) {
    // A missing member reads 0, 12.7 reads 12 and -3 reads 0. The cap at the largest int32 lets
    // callers cast the result to int32_t without overflow.
    if (!Record::hasOwn(data, key)) return 0;
    const auto number = tools::Reply::numberMember(data, key);
    if (!number) return std::nullopt;
    if (!std::isfinite(*number) || *number <= 0) return 0;
    return std::floor(std::min(*number, 2147483647.0));
}

}  // namespace

DuplicationScene::DuplicationScene() = default;

// The factory makes a new scene on each call and ignores the function it is given.
void DuplicationScene::registerScene() {
    SceneController::registerFactory("duplication", [](const platform::Function&) {
        return platform::Ref<engine::display::DisplayObject>(platform::make<DuplicationScene>());
    });
}

// Until _isInit is set, only the base's initialize runs here. On later visits kept data is shown
// at once, before any new request is answered.
void DuplicationScene::initialize() {
    if (_isInit) {
        if (_dataLoaded) {
            addScene();
            // The missions' daily counts are the server's day's: kept ones of an earlier day
            // are asked again, and the lists follow the reply in place.
            if (_dataDay.turned()) sendURL();
        } else {
            sendURL();  // the first load failed: ask again
        }
    }
    DupMainUI::initialize();
}

// Reached from the first stage data reply and from each later visit with data held. SCENEREADY
// goes out last, when the frame and the background are already set. Without a main frame only the
// footer and side button changes are skipped.
void DuplicationScene::addScene() {
    if (auto* frame = IMainFrame::current()) {
        frame->setFooterVisible(true);
        frame->setSideButtonsVisible(false);
    }
    _bgImg = ui::windows::WindowsBgB::gi();
    setMainBg(false, true);
    _bgImg->setY(70);
    dispatchEventWith(SCENEREADY);
}

// One request at a time: a call while one is out does nothing. Both the reply and the failure
// clear _dataOut; if either left it set, the stage data could not be asked for again.
void DuplicationScene::sendURL() {
    if (_dataOut) return;
    _dataOut = true;
    // The failure callback holds the scene weakly, so a pending request does not keep it alive.
    const platform::WeakRef<DuplicationScene> scene(this);
    platform::make<net::ApiLoader>(true)->load(
        net::ApiLoader::DUPLICATE, {}, platform::Function::weak(this, &DuplicationScene::onDupData),
        platform::Function([scene] {
            if (auto s = scene.lock()) s->_dataOut = false;
        }),
        true);
}

// Serves the first load and every refresh. The first reply builds the area buttons, selects an
// area and shows the scene; a later one redraws only the rows, so the chosen area stays.
void DuplicationScene::onDupData(const Json& data) {
    _dataOut = false;
    _dataDay.note();
    if (const auto cooldown = duplicationCount(data, "batch_cooldown"))
        MissionInfo::setCoolDown(*cooldown);
    // Without the list, or with one that is no object, the stages held stay.
    if (const Json* list =
            tools::Reply::objectMember(data, "duplicateList", tools::Reply::REQUIRED))
        DuplicateManager::gi().setDuplicateData(*list);
    if (_dataLoaded) {
        // Asked again (a new day, a refusal): the area shown stays, its rows show the reply.
        if (!_hasScroll) return;  // a battle is out: its reply redraws the rows
        // Redraws from the lists just stored, using the _areaIdx already selected.
        setRollData();
        Global::refreshCards = true;
        return;
    }
    _dataLoaded = true;
    _areaList->addAreaBtn();
    // With every area passed the open count names one more area than there are buttons.
    const int32_t buttons = static_cast<int32_t>(_areaList->buttonCount());
    // The count becomes an index: with 8 buttons and 9 areas open, min(9, 8) - 1 selects index 7,
    // the last button.
    _areaList->defaultSelected(std::min(DuplicateManager::areaOpenNum, buttons) - 1);
    Global::refreshCards = true;
    addScene();
}

// The request takes the area number counted from 1, so _areaIdx 0 is sent as id 1. Without a meal
// to claim only a message is shown. A failed request changes nothing here.
void DuplicationScene::onEatClick() {
    if (_hasEat) {
        platform::make<net::ApiLoader>(true)->load(
            net::ApiLoader::ECTFOOD, net::ApiParams{{"id", std::to_string(_areaIdx + 1)}},
            platform::Function::weak(this, &DuplicationScene::onEatData), {}, true);
    } else {
        tools::IAlertManager::gi().alertFlySentence(Lang::gi().getSentence("allthcaneat"));
    }
}

// The reply's content is not read: its arrival alone hides the meal item and records the meal. The
// record is made before the rows are redrawn.
void DuplicationScene::onEatData(const Json&) {
    tools::IAlertManager::gi().alertFlySentence(Lang::gi().getSentence("eatfoodlang"));
    _fanItem->setVisible(false);
    DuplicateManager::setEatEnergy(_areaIdx);
    setRollData();
}

// Steps to the next area only if it is open and has a button. With 5 areas open and 8 buttons,
// last is 4: index 3 moves on to 4, and index 4 stays.
void DuplicationScene::onNextDup() {
    const int32_t last =
        std::min(DuplicateManager::areaOpenNum, static_cast<int32_t>(_areaList->buttonCount())) - 1;
    if (_areaIdx < last) {
        ++_areaIdx;
        _areaList->defaultSelected(_areaIdx);
    }
}

// Two keys are kept for an area: _areaId finds its description and mission records, while
// _areaIdx, counted from 0, finds its button and, plus 1, its mission list. Both must be set
// before setRollData, which reads _areaIdx.
void DuplicationScene::selectArea(int32_t areaId, int32_t idx) {
    _areaId = areaId;
    _areaIdx = idx;
    const Json* row = Record::member(DuplicateManager::gi().getAreaData(), std::to_string(areaId));
    _depItem->setDepictInfo(row ? Record::textField(*row, "desc").value_or("") : "");
    setRollData();
}

void DuplicationScene::setRollData() {
    // An area without missions shows this shared empty list. Being a const object like *list, it
    // lets the choice below pass a reference without copying either list.
    static const DuplicateManager::AreaList none;
    const auto* list = DuplicateManager::gi().getMissionDataByAid(_areaIdx + 1);
    setListData(list ? *list : none, _areaIdx);
}

// Without an info row, mission i stands at position i + 1. An open info row at or before that
// position pushes the mission one further: for i = 3 the position is 4, but 5 when _beforeIdx is
// 2. The result depends on _beforeIdx at the time of the call, so a row should be looked up again
// after the list changes.
DuplicateItem* DuplicationScene::missionRow(int32_t i) const {
    int32_t p = i + 1;
    if (_beforeIdx >= 0 && _beforeIdx <= i + 1) p = i + 2;
    return getCurrDupItem(p);
}

// The selection is stored before any check, because the reset dialogue needs it even though no
// battle starts: getBattleCost reads _dupType and sureResetBattle sends _selectId.
void DuplicationScene::battleURL(model::DuplicateVO* vo, int32_t index, int32_t state) {
    if (!vo) return;
    _dupType = vo->type;
    _selectId = vo->id;
    _currStatus = vo->status;
    _selectIdx = index;
    _battleItem = missionRow(index);
    if (!DuplicateManager::checkHasEnergy()) return;
    // State 2 is the daily limit. Above VIP 2 the dialogue shows the price and its confirm button
    // leads to sureResetBattle; otherwise it only explains the limit. Neither way sends a battle.
    if (state == 2) {
        const std::string title = Lang::gi().getUI("todybattlelimit");
        if (managers::UserInfo::gi().vipLevel > 2) {
            tools::AlertManager::gi()->dialogue(
                title, "", Lang::gi().getBtn("sure"),
                platform::Function::weak(this, &DuplicationScene::sureResetBattle),
                Lang::gi().getBtn("cancel"), nullptr, false, getBattleCost(), 3);
        } else {
            tools::AlertManager::gi()->dialogue(
                title,
                Lang::gi().getSentence("battlelimit") +
                    Lang::gi().getSentence("battlereset", {3, 10, 3}),
                Lang::gi().getBtn("cancel"), nullptr, "", nullptr, true, nullptr, 0);
        }
        return;
    }
    // From here a battle is out. The list flag and the row's button stay off against a second
    // battle; onFailed sets both again, while after a reply onBattleData sets the flag and
    // onBattleInitOver the button.
    _hasScroll = false;
    if (_battleItem) _battleItem->setBattleEnable(false);
    Global::showLevelUp = false;
    // Name, experience and coin are copied now, because onBattleData adds them to the server's
    // reply for the battle scene and vo is only a plain pointer.
    _areaName = vo->name;
    _cardExp = vo->exp;
    _coin = vo->coin;
    platform::testTrace("stages battle " + std::to_string(vo->id));
    platform::make<net::ApiLoader>(true)->load(
        net::ApiLoader::BATTLE,
        net::ApiParams{{"id", std::to_string(vo->id)}, {"copyId", std::to_string(vo->area)}},
        platform::Function::weak(this, &DuplicationScene::onBattleData),
        platform::Function::weak(this, &DuplicationScene::onFailed), false);
}

// Completes the reply with the mission's own values, records a win and opens the battle scene. A
// reply that is no object becomes an empty one, so the members can still be added; it then counts
// as a loss.
void DuplicationScene::onBattleData(const Json& reply) {
    _hasScroll = true;
    Json data = reply.is_object() ? reply : Json::object();
    data["rivalName"] = _areaName;
    data["cardExp"] = _cardExp;
    data["coin"] = _coin;
    const Json* battle = Record::member(data, "battle");
    const Json* result = battle ? Record::member(*battle, "result") : nullptr;
    // A missing battle or result counts as not won. _isWin outlives this call, since
    // onBattleInitOver reads it later.
    _isWin = result && platform::toBoolean(platform::Value::fromJson(Json(*result)));
    if (_isWin) {
        // Stars of another type leave the mission's own.
        const auto held = DuplicateManager::gi().getDuplicateVO(_areaId, _selectId);
        const int32_t stars = tools::Reply::intField(*battle, "star", held ? held->star : 0);
        // The mission's place is passed counted from 1, so _selectIdx 0 goes as 1. This must come
        // before the battle scene is opened: battle points into data, which is moved away there.
        DuplicateManager::gi().updataDupData(_areaId, _selectId, stars, _selectIdx + 1,
                                             _currStatus);
    }
    SceneController::gi()->gotoBattleScene(
        platform::Value::fromJson(std::move(data)), DuplicateManager::DUPLICATE,
        platform::Function::weak(this, &DuplicationScene::onBattleInitOver));
}

// _hasScroll is set before asking again, because onDupData skips the redraw while it is false.
void DuplicationScene::onFailed() {
    _hasScroll = true;
    if (_battleItem) _battleItem->setBattleEnable(true);
    askAgain();
}

void DuplicationScene::askAgain() {
    // A refusal may tell that the server has moved on (a new day's counts): the rows follow it.
    _dataDay.forget();
    // Before the first load there are no rows to refresh, and initialize asks for the data itself.
    // If a request is already out, sendURL leaves it to that one.
    if (_dataLoaded) sendURL();
}

// After a loss the lists are unchanged, so only the row's button is given back. After a win either
// the next area is opened or the current one is redrawn.
void DuplicationScene::onBattleInitOver() {
    if (_battleItem) _battleItem->setBattleEnable(true);
    if (!_isWin) return;
    const int32_t next = _areaIdx + 1;
    // The bound keeps the last area from selecting a button that does not exist: with 8 buttons, a
    // win at index 7 gives next = 8 and only redraws.
    if (DuplicateManager::lastWin && next < static_cast<int32_t>(_areaList->buttonCount())) {
        _areaList->updataAreaBtn(next);
        _areaList->defaultSelected(next);
    } else {
        setRollData();
    }
}

// Sends the mission kept by battleURL. A refusal goes to askAgain, as the counts held may be out
// of date.
void DuplicationScene::sureResetBattle() {
    platform::make<net::ApiLoader>(true)->load(
        net::ApiLoader::BATTLERESET, net::ApiParams{{"id", std::to_string(_selectId)}},
        platform::Function::weak(this, &DuplicationScene::onResetResult),
        platform::Function::weak(this, &DuplicationScene::askAgain), true);
}

void DuplicationScene::onResetResult(const Json& data) {
    _hasScroll = true;
    // Times of another type, or a mission record that is no object, leave the times held; no
    // record at all reads 0.
    std::optional<double> times = 0;
    // Three outcomes: no mission_info gives 0, an object gives its times (0 if missing), and a
    // mission_info of another type gives no value, which skips the update below.
    if (Record::hasOwn(data, "mission_info")) {
        const Json* info = tools::Reply::objectMember(data, "mission_info");
        times = info ? duplicationCount(*info, "times") : std::nullopt;
    }
    // The count from the reply is passed with true; onContinueData passes just the size of the
    // batch, with false.
    if (times)
        DuplicateManager::gi().setDupTime(_areaIdx + 1, _selectId, static_cast<int32_t>(*times),
                                          true);
    auto record = DuplicateManager::gi().getDuplicateVO(_areaIdx + 1, _selectId);
    if (!record) return;
    // Only the one row is refilled, and the info panel too if it is open, so the list keeps its
    // place.
    if (auto* row = missionRow(_selectIdx)) row->setDupData(record, _selectIdx);
    if (_beforeIdx >= 0) MissionInfo::gi()->setData(record);
}

// Takes the batch button's report. When ready, a batch of at least one battle is sent; otherwise
// the cool-down still runs and the window for clearing it opens, with clearCDBack as its callback.
void DuplicationScene::clickContinue(model::DuplicateVO* vo, int32_t index, bool ready,
                                     int32_t times) {
    if (!vo) return;
    _selectIdx = index;
    _selectId = vo->id;
    if (ready) {
        if (times < 1) return;
        _hasScroll = false;
        Global::showLevelUp = false;
        // Kept for onContinueData, which counts these battles without reading a number from the
        // reply.
        _conTime = times;
        platform::make<net::ApiLoader>(true)->load(
            net::ApiLoader::CONTBATTLE,
            net::ApiParams{{"id", std::to_string(vo->id)},
                           {"copyId", std::to_string(vo->area)},
                           {"times", std::to_string(times)}},
            platform::Function::weak(this, &DuplicationScene::onContinueData),
            platform::Function::weak(this, &DuplicationScene::onContinueFailed), true);
    } else {
        ClearCDPopUp::gi()->openWindow(
            platform::Function::weak(this, &DuplicationScene::clearCDBack));
        ClearCDPopUp::gi()->addPopUp();
    }
}

// Applies a batch in order: cards, the reward window, the cool-down, the day's count, then the row
// and the open panel. The cool-down and count must be stored before MissionInfo::setData, which
// reads both to set its button and countdown.
void DuplicationScene::onContinueData(const Json& data) {
    _hasScroll = true;
    if (const Json* deck = Record::member(data, "deck_info"); deck && deck->is_object()) {
        auto& cards = managers::CardManager::gi();
        for (const auto& [key, card] : deck->items()) {
            // Only cards the player owns are changed.
            if (!card.is_object() || !cards.getAUserCardVo(Record::intField(card, "cid"))) continue;
            cards.changAUserCardvo(card);
        }
    }
    // The row is looked up once, before the window opens. It may be missing, in which case the
    // window is given 0 experience and the row update is skipped.
    DuplicateItem* row = missionRow(_selectIdx);
    const Json* rewards = Record::member(data, "batch_reward");
    ContinueBattlePan::gi()->openWindow(
        rewards && rewards->is_array() ? *rewards : Json::array(),
        row && row->dupVO() ? row->dupVO()->exp : 0,
        platform::Function::weak(this, &DuplicationScene::onContinueClose));
    ContinueBattlePan::gi()->addPopUp();
    if (const auto cooldown = duplicationCount(data, "cooldown"))
        MissionInfo::setCoolDown(*cooldown);
    DuplicateManager::gi().setDupTime(_areaIdx + 1, _selectId, _conTime, false);
    if (auto record = DuplicateManager::gi().getDuplicateVO(_areaIdx + 1, _selectId)) {
        if (row) row->setDupData(record, _selectIdx);
        if (_beforeIdx >= 0) MissionInfo::gi()->setData(record);
    }
    Global::refreshCards = true;
}

void DuplicationScene::onContinueFailed() {
    // The list answers again; nothing else changed.
    _hasScroll = true;
}

// A level gained in the batch is announced only after the reward window closes. The flag is
// cleared first, so the same level-up is not shown again at the next close.
void DuplicationScene::onContinueClose() {
    if (!Global::hasLevelUp) return;
    Global::hasLevelUp = false;
    ui::baseUI::IUserUpgradePan::gi().setUpgradePan();
    ui::baseUI::IUserUpgradePan::gi().addPopUp();
}

// The cool-down is dropped only when the reply comes; a refusal leaves it running.
void DuplicationScene::clearCDBack() {
    platform::make<net::ApiLoader>(true)->load(
        net::ApiLoader::BATTLECLEAR, {},
        platform::Function::weak(this, &DuplicationScene::onClearResult), {}, true);
}

void DuplicationScene::onClearResult(const Json&) {
    _hasScroll = true;
    // Must come before setContinueBattle, which reads the time left and would otherwise start the
    // countdown again.
    MissionInfo::setCoolDown(0);
    if (_beforeIdx >= 0) MissionInfo::gi()->setContinueBattle();
}

// Builds the price message for the mission type stored by battleURL. The caller gets a plain
// pointer, while _msgSpr and _msgTf hold the references until the next question replaces them.
engine::display::Sprite* DuplicationScene::getBattleCost() {
    // A type without a price reads 0. The choice yields a temporary Json, which the const
    // reference keeps alive to the end of the method.
    const Json& cost = Record::member(Const::vip_battle_clear, std::to_string(_dupType))
                           ? Const::vip_battle_clear[std::to_string(_dupType)]
                           : Json(0);
    const std::string text = Lang::gi().getSentence("battlelimit") +
                             Lang::gi().getSentence("battlecost1", {Record::intValue(cost)});
    // A new message for every question: the dialogue disposes what it shows when it closes.
    _msgSpr = platform::make<engine::display::Sprite>();
    // The dialogue's light sheet carries its own words' brown.
    _msgTf = platform::make<engine::text::TextField>(450, 80, "", Global::BASEFONT, 30,
                                                     ui::WordColours::PAPER_WORDS, false);
    _msgTf->setHAlign("left");
    _msgTf->setVAlign("top");
    _msgSpr->addChild(_msgTf.get());
    _msgTf->setText(text);
    return _msgSpr.get();
}

// Empty, like disposeScene, so the lists, the selection and the loaded data remain for the next
// visit.
void DuplicationScene::dispose() {}

// A hidden scene does not watch for the day's turn; initialize checks for it on the next visit
// instead.
void DuplicationScene::switchOut() {
    if (_watch) _watch->stop();
}

// The watch is made on the first showing and reused afterwards. Its callback is sendURL, which
// ignores a turn while a request is already out.
void DuplicationScene::switchIn() {
    if (!_watch)
        _watch = platform::make<tools::ServerDayWatch>(
            _dataDay, platform::Function::weak(this, &DuplicationScene::sendURL));
    _watch->start();
}
void DuplicationScene::disposeScene() {}

// The name selects the action and a missing argument counts as 0. The callback is not called, and
// an unknown name is only traced.
void DuplicationScene::handOver(std::string_view name, const std::vector<platform::Value>& args,
                                const platform::Function&) {
    if (name == "noviceDuplicate")
        noviceDuplicate(args.empty() ? 0 : platform::toInt32(args[0]));
    else
        platform::trace("[DuplicationScene] no hand-over named " + std::string(name));
}

}  // namespace game::gameScene::duplication
