/*
 * Runs the battle period's screen: it lays out the header row, score band, list and bottom buttons
 * once, then refreshes them from server replies. The constructor builds the fixed widgets, and the
 * first setCampData call adds the list. Button clicks send requests whose reply handlers update
 * the texts directly or, for a battle, start a cool-down and change the scene. Two timer callbacks
 * run independently: callFun counts down to an end moment on the server clock, while cdTimeBack
 * counts ticks. The flags for the record, the cool-down and the battle request meet in
 * updateButtons, so state changes should end there.
 */
#include "game/gameScene/campbattle/CampBattlePan.h"

#include <algorithm>
#include <cmath>

#include "game/Global.h"
#include "game/gameScene/SceneController.h"
#include "game/gameScene/campbattle/CampAwardPan.h"
#include "game/gameScene/campbattle/CampTarget.h"
#include "game/items/ItemArt.h"
#include "game/managers/DuplicateManager.h"
#include "game/managers/UserInfo.h"
#include "game/net/ApiLoader.h"
#include "game/tools/AlertManager.h"
#include "game/tools/Lang.h"
#include "game/tools/Record.h"
#include "game/tools/TextureCache.h"
#include "game/tools/TimeCountDown.h"
#include "game/tools/TimerUtil.h"
#include "game/ui/WidgetAssets.h"
#include "game/ui/fillList.h"
#include "game/ui/windows/DialoguePopUp.h"
#include "game/ui/windows/SelectNumWindow.h"
#include "platform/Array.h"
#include "platform/DynamicObject.h"
#include "platform/Trace.h"

namespace game::gameScene::campbattle {

using platform::Json;
using platform::make;
using platform::Value;
using tools::Lang;
using tools::Record;

namespace {

// Font and size 25 are fixed here, so callers choose only the box, text, colour, weight and
// alignment. A longer text needs a wider box from its caller.
platform::Ref<engine::text::TextField> panText(int32_t width, int32_t height,
                                               const std::string& text, uint32_t color, bool bold,
                                               const char* align) {
    auto field =
        make<engine::text::TextField>(width, height, text, Global::BASEFONT, 25, color, bold);
    field->setHAlign(align);
    return field;
}

// A camp's score: a whole number from 0, anything else 0.
int32_t campScore(const Json* camps, const char* key) {
    // Null camps is a normal input, because setCampData passes it when the reply has no camp
    // object; both scores then read 0 and the bar stands at its middle.
    const Json* camp = camps ? Record::member(*camps, key) : nullptr;
    return camp ? Record::idField(*camp, "score").value_or(0) : 0;
}

// The donation row stands below the header (125 high), the top band below it.
constexpr double TOP_Y = 195;
// setRoll starts the list 5 below this band: 195 + 150 + 5 = 350 from the top of the stage.
constexpr double BAND_HEIGHT = 150;
// Shared by setButtonUI, which hangs the bottom band from it, and setRoll, which ends the list
// above it. Changing it moves both together.
constexpr double BOTTOM_HEIGHT = 128;

}  // namespace

// The percentage text takes the top 35 units and the button starts at 35, so they do not overlap.
// The text is 30 wider than the button and shifted left by 15, which centres it: with a 110 wide
// button it runs from -15 to 125.
CampBattlePan::AddButton::AddButton(platform::Function callback, const std::string& label) {
    _btn = make<ui::button::OrangeButton>(std::move(callback), label);
    _btn->setWidth(110);
    _btn->setHeight(60);
    _btn->setY(35);
    addChild(_btn.get());
    _textTf = make<engine::text::TextField>(static_cast<int32_t>(_btn->width()) + 30, 35, "",
                                            Global::BASEFONT, 25, 0xFFFFFF, false);
    _textTf->setHAlign("center");
    _textTf->setX(-15);
    addChild(_textTf.get());
}

// Only the inner button changes state; the percentage above it stays readable while the button is
// disabled.
void CampBattlePan::AddButton::setEnabled(bool value) {
    _btn->setEnabled(value);
}

bool CampBattlePan::AddButton::enabled() const {
    return _btn->enabled();
}

void CampBattlePan::AddButton::setProperty(int32_t v) {
    _textTf->setText(std::to_string(v) + "%");
}

// Index 0 is removed until no child is left, because the remaining children move down after each
// removal. The base class is disposed last.
void CampBattlePan::AddButton::dispose() {
    while (numChildren() > 0) removeChildAt(0, true);
    Sprite::dispose();
}

// Both award records are copied into members and shown by onAwardClick. setCampData does not touch
// them, so they stay as they were when the pan was built. The widgets must exist before
// setCampData runs, since it writes to them without null checks.
CampBattlePan::CampBattlePan(engine::textures::TextureAtlas* ta, const Json& rankAward,
                             const Json& campAward)
    : _ta(ta), _rankAward(rankAward), _campAward(campAward) {
    initUI();
    setButtonUI();
}

CampBattlePan::~CampBattlePan() = default;

// Textures are looked up by name in the atlas given at construction. The scene passes a null atlas
// when its own loading failed, so _ta can be null here.
platform::Ref<engine::textures::Texture> CampBattlePan::campTexture(const std::string& name) const {
    return tools::TextureCache::gi()->fromAtlas(_ta.get(), name);
}

// Each group is built only if its member is still null, so a second call adds nothing. The order
// matters, as later widgets take their positions from earlier ones: the donate button from the
// donation number, the bar from the left background, the totals from the bar.
void CampBattlePan::initUI() {
    const double width = Global::stageWidth;
    // The donation line with the donate, award and exit buttons.
    if (!_totalTf) {
        _totalTf = panText(150, 40, Lang::gi().getSentence("addallpro"), 0xECCB96, true, "left");
        _totalTf->setX(20);
        _totalTf->setY(TOP_Y - 50);
        addChild(_totalTf.get());
    }
    if (!_totalNum) {
        _totalNum = panText(110, 40, "0/" + std::to_string(TOTAL), 0xECCB96, true, "left");
        // Positions run on from the label: the number stands at 20 + 156 = 176 and the donate
        // button at 176 + 110 = 286.
        _totalNum->setX(_totalTf->x() + 156);
        _totalNum->setY(_totalTf->y());
        addChild(_totalNum.get());
    }
    if (!_totalBtn) {
        _totalBtn = make<ui::button::OrangeButton>(
            platform::Function::weak(this, &CampBattlePan::onAllClick), Lang::gi().getBtn("juanx"));
        _totalBtn->setWidth(110);
        _totalBtn->setHeight(60);
        _totalBtn->setX(_totalNum->x() + 110);
        _totalBtn->setY(_totalTf->y() - 15);
        addChild(_totalBtn.get());
    }
    if (!_awardBtn) {
        _awardBtn = make<ui::button::GreenButton>(
            platform::Function::weak(this, &CampBattlePan::onAwardClick),
            Lang::gi().getBtn("awardlist"));
        // Its face sized, not the whole button scaled (which squeezed the caption), and 8 clear
        // of the donate button and of the exit button at the right end.
        _awardBtn->setBackSize(108, 60);
        // Counted from the right: the exit button begins at width - 120, then come the gap of 8
        // and this button's own 108. On a stage 640 wide it begins at 404, and the donate button
        // ends at 286 + 110 = 396.
        _awardBtn->setX(width - 120 - 8 - 108);
        _awardBtn->setY(_totalBtn->y());
        addChild(_awardBtn.get());
    }
    if (!_closeBtn) {
        _closeBtn = make<ui::button::GreenBigButton>(
            platform::Function::weak(this, &CampBattlePan::onExitClick), Lang::gi().getBtn("exit"));
        _closeBtn->setBackSize(100, 60);
        _closeBtn->setX(width - 120);
        _closeBtn->setY(_totalBtn->y());
        addChild(_closeBtn.get());
    }
    // The top band: the period's countdown, the camps and their bar.
    if (!_topLine) {
        _topLine = items::ItemArt::image(campTexture("camp_topbg"), "camp_topbg");
        _topLine->setY(TOP_Y);
        addChild(_topLine.get());
    }
    if (!_timeInfo) {
        _timeInfo = panText(200, 40, Lang::gi().getSentence("campendtime"), 0xFFFF00, true, "left");
        _timeInfo->setX(160);
        _timeInfo->setY(TOP_Y + 2);
        addChild(_timeInfo.get());
    }
    if (!_timeTf) {
        _timeTf = panText(150, 40, "", 0xFFFF00, true, "left");
        _timeTf->setX(_timeInfo->x() + 200);
        _timeTf->setY(_timeInfo->y());
        addChild(_timeTf.get());
    }
    if (!_leftBg) {
        _leftBg = items::ItemArt::image(campTexture("camp_leftbg"), "camp_leftbg");
        _leftBg->setX(5);
        _leftBg->setY(TOP_Y + 38);
        addChild(_leftBg.get());
        // The logo has no guard of its own: it is created and placed together with its background,
        // 6 in from that background's corner. The right side is built the same way.
        _leftLogo =
            items::ItemArt::image(ui::WidgetAssets::getIconUI("camp_renzhe"), "camp_renzhe");
        _leftLogo->setX(_leftBg->x() + 6);
        _leftLogo->setY(_leftBg->y() + 6);
        addChild(_leftLogo.get());
    }
    if (!_rightBg) {
        _rightBg = items::ItemArt::image(campTexture("camp_rightbg"), "camp_rightbg");
        _rightBg->setX(width - 65);
        _rightBg->setY(_leftBg->y());
        addChild(_rightBg.get());
        _rightLogo =
            items::ItemArt::image(ui::WidgetAssets::getIconUI("camp_haizai"), "camp_haizai");
        _rightLogo->setX(_rightBg->x() + 6);
        _rightLogo->setY(_rightBg->y() + 6);
        addChild(_rightLogo.get());
    }
    if (!_barSpr) {
        _barSpr = make<engine::display::Sprite>();
        // The clip hides whatever part of the two halves slides outside the window. setScoreBar
        // relies on this, since it moves the halves and never resizes them.
        const platform::geom::Rectangle clip(0, 0, 500, 42);
        _barSpr->setClipRect(&clip);
        _barSpr->setX(70);
        _barSpr->setY(_leftBg->y() + 9);
        _leftBar = items::ItemArt::image(campTexture("camp_leftbar"), "camp_leftbar");
        _rightBar = items::ItemArt::image(campTexture("camp_rightbar"), "camp_rightbar");
        _barSpr->addChild(_leftBar.get());
        _barSpr->addChild(_rightBar.get());
        addChild(_barSpr.get());
        // Centres the split before any data arrives. The two number fields do not exist yet at
        // this point, which is why setScoreBar checks them for null.
        setScoreBar(0, 0);
    }
    if (!_lnumTf) {
        _lnumTf = panText(205, 30, "0", 0xFFFFFF, false, "left");
        _lnumTf->setX(_barSpr->x());
        _lnumTf->setY(_barSpr->y() + 44);
        addChild(_lnumTf.get());
    }
    if (!_rnumTf) {
        _rnumTf = panText(205, 30, "0", 0xFFFFFF, false, "right");
        // The box is 205 wide and right-aligned, so starting it at 70 + 500 - 205 = 365 makes its
        // right edge meet the end of the bar's window at 570.
        _rnumTf->setX(_barSpr->x() + 500 - 205);
        _rnumTf->setY(_lnumTf->y());
        addChild(_rnumTf.get());
    }
    if (!_scTf) {
        _scTf = panText(static_cast<int32_t>(width), 30, Lang::gi().getSentence("currentscore"),
                        0xFFFF00, true, "center");
        // Between the camps' totals, its foot clear of the band's lit line (4 above its
        // bottom edge), which ran through it one line lower.
        _scTf->setY(_lnumTf->y() + 18);
        addChild(_scTf.get());
    }
}

// Everything hangs from the top edge of the bottom band, so the row follows the stage height. The
// four buff buttons and the battle button share one sprite, and their positions are relative to
// it.
void CampBattlePan::setButtonUI() {
    const double width = Global::stageWidth;
    const double bottom = Global::stageHeight - BOTTOM_HEIGHT;
    if (!_btnBg) {
        _btnBg = items::ItemArt::image(campTexture("camp_bottombg"), "camp_bottombg");
        _btnBg->setY(bottom);
        addChild(_btnBg.get());
    }
    if (!_cdTf) {
        _cdTf = panText(static_cast<int32_t>(width), 35, "", 0xFFFF00, true, "center");
        // The text is 35 high and ends exactly where the bottom band begins. setRoll leaves 40
        // free there, so the list stops 5 above it.
        _cdTf->setY(bottom - 35);
        addChild(_cdTf.get());
    }
    if (!_btnSpr) {
        _btnSpr = make<engine::display::Sprite>();
        _btnSpr->setY(bottom + 25);
        addChild(_btnSpr.get());
        _hpBtn = make<AddButton>(platform::Function::weak(this, &CampBattlePan::onHpClick),
                                 Lang::gi().getBtn("addhp"));
        _hpBtn->setX(10);
        _btnSpr->addChild(_hpBtn.get());
        _attBtn = make<AddButton>(platform::Function::weak(this, &CampBattlePan::onAttackClick),
                                  Lang::gi().getBtn("addattack"));
        // 110 is the button's width and 15 the gap. From x = 10 the attack button lands at 135;
        // the will button is placed from the defence button by the same step.
        _attBtn->setX(_hpBtn->x() + 110 + 15);
        _btnSpr->addChild(_attBtn.get());
        _battleBtn = make<ui::button::GreenButton>(
            platform::Function::weak(this, &CampBattlePan::onBattleClick),
            Lang::gi().getBtn("startbattle"));
        _battleBtn->setBackSize(100, 75);
        _battleBtn->setX((width - 100) / 2);
        // The battle button ends at 20 + 75 = 95, level with the foot of the buff buttons at 35 +
        // 60 = 95.
        _battleBtn->setY(20);
        _btnSpr->addChild(_battleBtn.get());
        _defBtn = make<AddButton>(platform::Function::weak(this, &CampBattlePan::onDefClick),
                                  Lang::gi().getBtn("adddef"));
        _defBtn->setX(_battleBtn->x() + 115);
        _btnSpr->addChild(_defBtn.get());
        _willBtn = make<AddButton>(platform::Function::weak(this, &CampBattlePan::onWillClick),
                                   Lang::gi().getBtn("addwill"));
        _willBtn->setX(_defBtn->x() + 110 + 15);
        _btnSpr->addChild(_willBtn.get());
    }
}

// Called once, from the first setCampData, after _camps has been filled. Later refreshes only
// refill the same list.
void CampBattlePan::setRoll() {
    _cardList = make<toolkit::controls::List>();
    ui::fillList(*_cardList, iconListConllection, _camps);
    _layout = ui::stackRows(*_cardList, {.gap = 8, .left = 3});
    _cardList->setWidth(Global::stageWidth);
    // The height is what remains between the top band and the cool-down text. On a stage 960 high
    // that is 960 - 128 - 40 - 350 = 442.
    _cardList->setHeight(Global::stageHeight - BOTTOM_HEIGHT - 40 - (TOP_Y + BAND_HEIGHT + 5));
    _cardList->setY(TOP_Y + BAND_HEIGHT + 5);
    addChild(_cardList.get());
}

// Applies one server reply: list holds the rows, data everything else. Parts that are missing or
// of the wrong kind are treated as absent, so a thin reply still leaves a usable screen. With no
// player record the old score and percentages stay on screen, but the buttons are disabled.
void CampBattlePan::setCampData(const Json& list, const Json& data) {
    const Json* camps = Record::member(data, "camp");
    if (camps && !camps->is_object()) camps = nullptr;
    // The camps are keyed by number as text, so the player's own camp is looked up by its number
    // turned into a string.
    const Json* mine =
        camps ? Record::member(*camps, std::to_string(managers::UserInfo::gi().camp)) : nullptr;
    // Only an object is a record: false, 0 and anything else mean none.
    const Json* record = Record::member(data, "user_tourney");
    if (record && !record->is_object()) record = nullptr;
    if (const Json* remain = Record::member(data, "time_remain")) {
        const double finish = Record::numberField(*remain, "battle_finish");
        // A missing, zero or negative time left does not disturb a countdown already running.
        if (std::isfinite(finish) && finish > 0) setCostTime(finish);
    }
    _totalN = mine ? Record::countField(*mine, "rise") : 0;
    _totalNum->setText(std::to_string(_totalN) + "/" + std::to_string(TOTAL));
    // Must come before the trace below, which reads the scores back from the two text fields.
    setScoreBar(campScore(camps, "1"), campScore(camps, "2"));
    _hasRecord = record != nullptr;
    platform::testTrace("tourney scores " + _lnumTf->text() + " " + _rnumTf->text() + ", own " +
                        (record ? Record::textField(*record, "score").value_or("0") : "none"));
    if (record) {
        _scTf->setText(Lang::gi().getSentence("currentscore") +
                       Record::textField(*record, "score").value_or("0"));
        updataProperty(Record::intField(*record, "hpBuff"), Record::intField(*record, "atkBuff"),
                       Record::intField(*record, "defBuff"), Record::intField(*record, "wisBuff"));
    }
    // Runs after _hasRecord has been set, since that flag decides all six buttons.
    updateButtons();
    // Rows: the pool only grows; rows beyond the list are kept, not shown.
    static const Json none = Json::array();
    const Json& rows = list.is_array() ? list : none;
    // _camps is rebuilt as the front part of the pool. With 10 pooled rows and a reply of 7, it
    // holds the first 7 while the other 3 wait in _itemArr for a longer list. Each used row is
    // given its data and its index from 0.
    _camps.clear();
    _itemLen = static_cast<int32_t>(_itemArr.size());
    ui::growRowPool(_itemArr, rows.size(), "icon",
                    [this](size_t) { return make<CBattleItem>(_ta.get()); });
    for (size_t i = 0; i < rows.size(); ++i) {
        _camps.push_back(_itemArr[i]);
        if (auto* row = _itemArr[i].as<platform::DynamicObject>()->get("icon").as<CBattleItem>())
            row->setData(rows[i], static_cast<int32_t>(i));
    }
    if (!_cardList)
        setRoll();
    else
        ui::fillList(*_cardList, iconListConllection, _camps);
}

// Built afresh from _camps on each call. The pointers belong to the pool, so callers must not
// delete them.
std::vector<CBattleItem*> CampBattlePan::shownRows() const {
    std::vector<CBattleItem*> rows;
    for (const auto& entry : _camps)
        rows.push_back(entry.as<platform::DynamicObject>()->get("icon").as<CBattleItem>());
    return rows;
}

// The one place that combines the flags. Donating and the buffs need only a record; a battle also
// needs no cool-down and no request under way. A list reply that arrives during a battle request
// therefore cannot enable the button again.
void CampBattlePan::updateButtons() {
    for (AddButton* button : {_hpBtn.get(), _attBtn.get(), _defBtn.get(), _willBtn.get()})
        button->setEnabled(_hasRecord);
    _totalBtn->setEnabled(_hasRecord);
    _battleBtn->setEnabled(_hasRecord && !_cooling && !_battleOut);
}

// -1 means no new value and leaves the text as it is; any other number is written, 0 included.
// onAddResult uses this to update only what its reply contains.
void CampBattlePan::updataProperty(int32_t hp, int32_t atk, int32_t def, int32_t wis) {
    if (hp != -1) _hpBtn->setProperty(hp);
    if (atk != -1) _attBtn->setProperty(atk);
    if (def != -1) _defBtn->setProperty(def);
    if (wis != -1) _willBtn->setProperty(wis);
}

// Puts the seam between the halves at p, the left camp's share of 415 units, rounded down; with no
// points at all it is 207, about the middle. Scores 300 and 100 give 415 * 300 / 400 = 311, so the
// left half goes to 311 - 438 = -127 and the right half to 311.
void CampBattlePan::setScoreBar(int32_t a, int32_t b) {
    int32_t p = 207;
    // 64 bits are needed because 415 times a score passes the 32-bit limit once the score is above
    // about 5.1 million, and the sum of two large scores can pass it too.
    const int64_t sum = int64_t(a) + int64_t(b);
    if (sum > 0) p = static_cast<int32_t>(415 * int64_t(a) / sum);
    _leftBar->setX(p - BAR_HALF);
    _rightBar->setX(p);
    if (_lnumTf) _lnumTf->setText(std::to_string(a));
    if (_rnumTf) _rnumTf->setText(std::to_string(b));
}

void CampBattlePan::setCostTime(double seconds) {
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // values.
    if (!(seconds > 0)) return;
    // Stored as a moment, not a duration: at server time 1000 with 90 left it becomes 1090. Time
    // spent in another scene is thus counted without extra work.
    _saveTime = Global::serverTime + seconds;
    goonCDTime();
}

// Resumes from _saveTime, both for a new end moment and when the scene comes back. While _saveTime
// is still 0 no end is known and nothing happens.
void CampBattlePan::goonCDTime() {
    if (_saveTime > Global::serverTime)
        tools::TimerUtil::addCallback(platform::Function::weak(this, &CampBattlePan::callFun));
    else if (_saveTime > 0)
        callFun();  // the end passed while the scene was away
}

void CampBattlePan::stopCDTime() {
    // The end moment stays as it is: the countdown goes on at the true time left.
    tools::TimerUtil::removeCallback(platform::Function::weak(this, &CampBattlePan::callFun));
}

void CampBattlePan::callFun() {
    // Worked out anew from the server clock on each call, so late or skipped ticks cause no drift.
    // The lower bound keeps a passed end from showing as negative time.
    _cutTime = std::max(0.0, _saveTime - Global::serverTime);
    _timeTf->setText(tools::TimeCountDown::foramtNumberToTimeString(_cutTime, false, false));
    if (_cutTime > 0 || _overReported == _saveTime) return;
    // Marked before the callback is called, so the same end moment cannot be reported twice. A
    // reply with a different end moment makes the two values differ again and allows one new
    // report.
    _overReported = _saveTime;
    tools::TimerUtil::removeCallback(platform::Function::weak(this, &CampBattlePan::callFun));
    platform::testTrace("tourney period over");
    if (onPeriodOver) onPeriodOver();
}

void CampBattlePan::onBattleClick() {
    _battleBtn->setEnabled(false);
    // Disabling the button alone would not last, as any refresh runs updateButtons; this flag
    // keeps it off until the reply or the failure arrives.
    _battleOut = true;
    platform::testTrace("tourney battle");
    make<net::ApiLoader>(true)->load(net::ApiLoader::CAMPBATTLE, {},
                                     platform::Function::weak(this, &CampBattlePan::onBattleResult),
                                     platform::Function::weak(this, &CampBattlePan::onBattleFailed),
                                     true);
}

void CampBattlePan::onBattleFailed() {
    _battleOut = false;
    updateButtons();
    // The flag and buttons are restored first, then the scene is told. The call goes through a
    // local copy, so it does not depend on the member while it runs.
    if (auto refused = onRefused) refused();
}

void CampBattlePan::onBattleResult(const Json& reply) {
    _battleOut = false;
    _cdTime = Record::countField(reply, "time");
    // Set even when the reply's time is 0; the button then comes back on the next tick. The
    // cool-down is started before the scene changes, and stopCDTime does not stop it, so it goes
    // on while the battle is shown.
    _cooling = true;
    updateButtons();
    tools::TimerUtil::addCallback(platform::Function::weak(this, &CampBattlePan::cdTimeBack));
    SceneController::gi()->gotoBattleScene(Value::fromJson(reply), managers::DuplicateManager::CAMP,
                                           nullptr);
}

// Shows the value, then lowers it. A time of 3 shows 3, 2 and 1 on three ticks; the fourth clears
// the text, removes the callback and lets updateButtons free the battle button.
void CampBattlePan::cdTimeBack() {
    if (_cdTime > 0) {
        _cdTf->setText(tools::TimeCountDown::foramtNumberToTimeString(_cdTime, false, false));
        --_cdTime;
        return;
    }
    _cdTime = 0;
    _cooling = false;
    tools::TimerUtil::removeCallback(platform::Function::weak(this, &CampBattlePan::cdTimeBack));
    _cdTf->setText("");
    updateButtons();
}

void CampBattlePan::onAwardClick() {
    CampAwardPan* pan = CampAwardPan::gi();
    pan->openAward(_rankAward, _campAward);
    pan->addPopUp();
    platform::testTrace("tourney awards");
    traceCampTarget("awards.close", pan->closeBtn());
}

void CampBattlePan::onAllClick() {
    // The number chosen is the silver given: a unit costs 1 silver, shown as the total price.
    tools::AlertManager::gi()->alertSelectNumWindow(
        Lang::gi().getUI("allinsp"), platform::Function::weak(this, &CampBattlePan::allSure),
        Lang::gi().getBtn("offer"), 1, 2, managers::UserInfo::gi().money,
        Lang::gi().getSentence("campaddall"));
    if (auto* chooser = ui::windows::SelectNumWindow::current())
        traceCampTarget("donate.sure", chooser->sureBtn());
}

void CampBattlePan::allSure(const Value& n) {
    // Remembered because onAllResult does not read the reply: it adds this number to the total
    // shown.
    _addNum = platform::toInt32(n);
    make<net::ApiLoader>(true)->load(
        net::ApiLoader::CAMPALLBUFF, net::ApiParams{{"num", std::to_string(_addNum)}},
        platform::Function::weak(this, &CampBattlePan::onAllResult), {}, true);
}

void CampBattlePan::onAllResult(const Json&) {
    // The total is advanced locally, without asking for the list again: 1200 and a gift of 300
    // show as 1500/5000. The next setCampData replaces it with the server's figure.
    _totalN = Record::clampedSum(_totalN, _addNum);
    _totalNum->setText(std::to_string(_totalN) + "/" + std::to_string(TOTAL));
    platform::testTrace("tourney donated " + std::to_string(_addNum) + ", camp " +
                        std::to_string(_totalN));
    tools::AlertManager::gi()->alertFlySentence("捐献成功");
}

// Shared by the four buff buttons, which differ only in title, inserted wording and the method run
// on confirmation. Nothing is sent until the player confirms.
void CampBattlePan::openBuffDialogue(const std::string& title, const std::string& sentence,
                                     void (CampBattlePan::*sure)()) {
    tools::AlertManager::gi()->dialogue(
        title, Lang::gi().getSentence("campaddbuff", {Value(sentence)}), Lang::gi().getBtn("sure"),
        platform::Function::weak(this, sure), "", nullptr, true, nullptr, 3);
    if (auto* dialogue = ui::windows::DialoguePopUp::current())
        traceCampTarget("buff.sure", dialogue->leftBtn());
}

void CampBattlePan::onHpClick() {
    openBuffDialogue(Lang::gi().getBtn("addhp"), Lang::gi().getSentence("campaddhp"),
                     &CampBattlePan::powerSureHp);
}
void CampBattlePan::onAttackClick() {
    openBuffDialogue(Lang::gi().getBtn("addattack"), Lang::gi().getSentence("campaddatt"),
                     &CampBattlePan::attSure);
}
void CampBattlePan::onDefClick() {
    openBuffDialogue(Lang::gi().getBtn("adddef"), Lang::gi().getSentence("campadddef"),
                     &CampBattlePan::powerSureDef);
}
void CampBattlePan::onWillClick() {
    openBuffDialogue(Lang::gi().getBtn("addwill"), Lang::gi().getSentence("campaddwill"),
                     &CampBattlePan::powerSureWill);
}
void CampBattlePan::powerSureHp() {
    sendURL("hp");
}
void CampBattlePan::attSure() {
    sendURL("atk");
}
void CampBattlePan::powerSureDef() {
    sendURL("def");
}
void CampBattlePan::powerSureWill() {
    sendURL("wis");
}

void CampBattlePan::sendURL(const std::string& type) {
    // Kept for onAddResult, which picks the success message and the traced value by it.
    _type = type;
    make<net::ApiLoader>(true)->load(net::ApiLoader::CAMPBUFF, net::ApiParams{{"type", type}},
                                     platform::Function::weak(this, &CampBattlePan::onAddResult),
                                     {}, true);
}

void CampBattlePan::onAddResult(const Json& reply) {
    // A reply without the record changes no value.
    if (const Json* info = Record::member(reply, "tourney_info"); info && info->is_object()) {
        const auto value = [info](const char* key) {
            // The explicit check keeps a missing key apart from a real value. If only atkBuff
            // comes back, as 20, the four values are -1, 20, -1, -1 and just the attack text
            // changes, to 20%.
            return Record::hasOwn(*info, key) ? Record::intField(*info, key) : -1;
        };
        updataProperty(value("hpBuff"), value("atkBuff"), value("defBuff"), value("wisBuff"));
        const char* key = _type == "atk"   ? "atkBuff"
                          : _type == "def" ? "defBuff"
                          : _type == "wis" ? "wisBuff"
                                           : "hpBuff";
        platform::testTrace("tourney buff " + _type + " " + std::to_string(value(key)));
    }
    const char* text = _type == "atk"   ? "攻击鼓舞成功"
                       : _type == "def" ? "防御鼓舞成功"
                       : _type == "hp"  ? "血量鼓舞成功"
                       : _type == "wis" ? "意志鼓舞成功"
                                        : nullptr;
    // Shown whether or not the reply carried the record, since the text depends on _type alone.
    if (text) tools::AlertManager::gi()->alertFlySentence(text);
}

void CampBattlePan::onExitClick() {
    SceneController::gi()->backHome();
}

void CampBattlePan::dispose() {
    // Both callbacks go first, so that no tick reaches text fields that are being taken down.
    tools::TimerUtil::removeCallback(platform::Function::weak(this, &CampBattlePan::callFun));
    tools::TimerUtil::removeCallback(platform::Function::weak(this, &CampBattlePan::cdTimeBack));
    if (_barSpr) _barSpr->removeChildren(0, -1, true);
    while (numChildren() > 0) removeChildAt(0, true);
    // Goes through the whole pool and not just _camps, because rows beyond the last list are not
    // shown and would otherwise be missed.
    for (const auto& entry : _itemArr)
        if (auto* row = entry.as<platform::DynamicObject>()->get("icon").as<CBattleItem>())
            row->dispose();
    _camps.clear();
    if (iconListConllection) iconListConllection->removeAll();
    _cardList = nullptr;
    iconListConllection = nullptr;
    Sprite::dispose();
}

}  // namespace game::gameScene::campbattle
