/*
 * Runs the climb page from one phase number: replies are stored as JSON, the phase picks the panel
 * to show, and clicks in the panels come back through weak callbacks that send the next request.
 * The constructor builds the panels once; later work only fills them and switches their
 * visibility. Drawing reads two records, _result from the information reply and _dashData from the
 * newest information or buff-choice reply. setDashUI shows a panel but hides none of the others,
 * so a change of panel needs setVisible() first.
 */
#include "game/gameScene/activity/dash/DashActivityPan.h"

#include "engine/display/BlendMode.h"
#include "engine/display/Image.h"
#include "game/gameScene/activity/ActivityUI.h"
#include "game/gameScene/activity/dash/DashRankPan.h"
#include "game/managers/ActivityManager.h"
#include "game/net/ApiLoader.h"
#include "game/tools/Lang.h"
#include "game/tools/Record.h"
#include "game/tools/Reply.h"
#include "game/ui/WidgetAssets.h"
#include "game/ui/windows/WindowsBgB.h"
#include "platform/Convert.h"
#include "platform/Trace.h"

namespace game::gameScene::activity::dash {

namespace {

using managers::ActivityManager;
using tools::Record;

// Gives a reference in either case, so lookups can be chained without null checks. The static null
// value outlives the call, which keeps the reference for a missing key valid.
const platform::Json& memberOr(const platform::Json& record, const char* key) {
    static const platform::Json none;
    const auto* value = Record::member(record, key);
    return value ? *value : none;
}

}  // namespace

void DashActivityPan::install() {
    // The two functions handed to the maker are ignored, since this page reports to nobody outside
    // itself.
    ActivityUI::registerPanel(ActivityManager::DASH,
                              [](const platform::Function&, const platform::Function&) {
                                  return platform::Ref<Activity>(platform::make<DashActivityPan>());
                              });
}

void DashActivityPan::uninstall() {
    ActivityUI::registerPanel(ActivityManager::DASH, nullptr);
}

// Children are added from back to front: background, phase panels, bottom bar, rank button, and
// the reward panel on top.
DashActivityPan::DashActivityPan() {
    auto group = platform::make<engine::display::Sprite>();
    // The band above the page's background (at 35), across the stage.
    ui::windows::WindowsBgB::addLine(*group, "u_buttonline", 35);
    if (auto bg = ActivityManager::getActivityTexture("act_dash_bg", ActivityManager::DASH)) {
        auto image = platform::make<engine::display::Image>(bg.get());
        image->setY(35);
        image->setBlendMode(engine::display::BlendMode::NONE);
        group->addChild(image.get());
    }
    addChild(group.get());
    // Flattened only now, with the band and the picture both inside; the group is not kept in a
    // field and its content does not change later.
    group->flatten();

    // This panel serves phases 0 and 1, so it gets both the start and the buff-choice callback.
    // The callbacks are weak because the page owns the panel, and a strong one would tie the two
    // in a cycle.
    _firstPan = platform::make<DashFirstPan>(
        platform::Function::weak(this, &DashActivityPan::enterCallBack),
        platform::Function::weak(this, &DashActivityPan::addBuffURL));
    _firstPan->setY(20);
    _firstPan->setVisible(false);
    addChild(_firstPan.get());
    _dashBattle = platform::make<DashBattlePan>(
        platform::Function::weak(this, &DashActivityPan::refreshCallBack));
    addChild(_dashBattle.get());
    _addtion = platform::make<DashAddtionPan>(
        platform::Function::weak(this, &DashActivityPan::addBuffURL));
    addChild(_addtion.get());
    _bottom = platform::make<DashBottomInfo>();
    // The bar ends where the page's view port does, above the footer.
    _bottom->setY(ActivityUI::PAGEH - _bottom->bottomHig);
    addChild(_bottom.get());
    _rankBtn = platform::make<ui::button::OrangeButton>(
        platform::Function::weak(this, &DashActivityPan::onRankClick),
        tools::Lang::gi().getActivity("ranklist"));
    _rankBtn->setName("rank");
    _rankBtn->setBackSize(100, 60);
    _rankBtn->setX(530);
    _rankBtn->setY(600);
    _rankBtn->setVisible(false);
    addChild(_rankBtn.get());
    _battleAward = platform::make<DashBattleAward>(
        platform::Function::weak(this, &DashActivityPan::receiveCallBack));
    addChild(_battleAward.get());
    // Nothing is known of the phase before the first reply, so the four phase panels start hidden
    // and only the bottom bar shows.
    setVisible();
}

DashActivityPan::~DashActivityPan() = default;

void DashActivityPan::onRankClick() {
    DashRankPan::gi()->addPopUp();
}

void DashActivityPan::sendURL() {
    // The flag is lowered in onResult alone, so after a failed request the next call here asks
    // again.
    if (refresh) refreshCallBack();
}

void DashActivityPan::refreshCallBack() {
    // One information request at a time.
    if (_infoOut) return;
    // Raised before the load starts, so a handler that runs at once can lower it again. Both
    // handlers must lower it, or no further information request could be sent.
    _infoOut = true;
    platform::make<net::ApiLoader>(true)->load(
        net::ApiLoader::DASH, {}, platform::Function::weak(this, &DashActivityPan::onResult),
        platform::Function::weak(this, &DashActivityPan::onInfoFault), true);
}

// Leaves the records and the visible panel as they were and only lets the next request through.
void DashActivityPan::onInfoFault() {
    _infoOut = false;
}

void DashActivityPan::onResult(const platform::Value& result) {
    _infoOut = false;
    refresh = false;
    _dataDay.note();
    _result = platform::toJson(result);
    // An object is required later: onEnterResult writes a member into this record by key.
    if (!_result.is_object()) _result = platform::Json::object();
    // The two records start equal; a buff choice later replaces _dashData alone.
    _dashData = _result;
    // A phase or star count of another type keeps the one held.
    tools::Reply::takeInt(_result, "is_in_battle", _battlePlan);
    _lastStar = tools::Reply::intField(_result, "last_max_star", _lastStar);
    setVisible();
    // Shown before drawing, because setDashUI hides it again for the opening buff choice and the
    // reward stage.
    _rankBtn->setVisible(true);
    setDashUI();
    // The view number is traced as 0 outside phase 2, where _battleType is only left over from an
    // earlier climb.
    platform::testTrace("climb: phase " + std::to_string(_battlePlan) + " view " +
                        std::to_string(_battlePlan == 2 ? _battleType : 0));
}

// Touches the four phase panels only; the rank button and bottom bar are handled by the callers.
void DashActivityPan::setVisible() {
    _firstPan->setVisible(false);
    _battleAward->setVisible(false);
    _addtion->setVisible(false);
    _dashBattle->setVisible(false);
}

void DashActivityPan::setDashUI() {
    const int32_t topStar = Record::intField(_result, "today_top_star");
    const int32_t topStage = Record::intField(_result, "today_top_stage");
    const int32_t total = Record::intField(_result, "total_times");
    const int32_t today = Record::intField(_result, "today_times");
    switch (_battlePlan) {
        case 0:
            _firstPan->setFirstData(total, today);
            _firstPan->setVisible(true);
            _bottom->addLogin(topStar, topStage, Record::textField(_result, "today_rank_guess"));
            break;
        case 1:
            // Without the buff mark no panel is opened here. After a start the mark is set by
            // onEnterResult, as that reply does not replace _result.
            if (!Record::looseEquals(memberOr(_result, "is_have_buff"), 1)) break;
            _firstPan->setFirstAddData(_lastStar, Record::intField(_dashData, "buff_rate"));
            _firstPan->setVisible(true);
            _rankBtn->setVisible(false);
            break;
        case 2: {
            const auto& buffInfo = memberOr(_dashData, "buff_info");
            // The view is chosen by which members the record holds, tested in order: with both
            // "reward_info" and "prop_buff" present, the reward wins and _battleType is 3. The
            // number is also passed to the bottom bar.
            if (Record::hasOwn(_dashData, "reward_info")) {
                _battleType = 3;
                _battleAward->setVisible(true);
                _rankBtn->setVisible(false);
                _battleAward->setData(memberOr(_dashData, "reward_info"));
            } else if (Record::hasOwn(buffInfo, "prop_buff")) {
                _battleType = 2;
                _addtion->setVisible(true);
                _addtion->setData(_dashData);
            } else {
                _battleType = 1;
                _dashBattle->setVisible(true);
            }
            // Filled in all three views, even while the panel is hidden behind a reward or a buff
            // offer.
            _dashBattle->setData(_dashData);
            _bottom->addBattleBottom(memberOr(_dashData, "current_buff"),
                                     Record::intField(_dashData, "today_top_stage"),
                                     Record::intField(_dashData, "today_top_star"), _battleType);
            break;
        }
        default:
            break;
    }
}

void DashActivityPan::enterCallBack() {
    platform::make<net::ApiLoader>(true)->load(
        net::ApiLoader::DASHENTER, {},
        platform::Function::weak(this, &DashActivityPan::onEnterResult),
        platform::Function::weak(this, &DashActivityPan::refreshCallBack), true);
}

// Merges the start reply into the held records. For example, phase 1 with "buff_rate" 20 and
// "last_max_star" 12 sets the buff mark, stores both numbers, and setDashUI then calls
// setFirstAddData(12, 20).
void DashActivityPan::onEnterResult(const platform::Value& result) {
    const platform::Json data = platform::toJson(result);
    _battlePlan = tools::Reply::intField(data, "is_in_battle", _battlePlan);
    platform::testTrace("climb: started, phase " + std::to_string(_battlePlan));
    if (_battlePlan == 1) _result["is_have_buff"] = 1;
    // The opening buff shown is the one the start grants: its reply carries the rate and the
    // stars it comes from, which the information read before the start does not.
    if (const auto rate = tools::Reply::intMember(data, "buff_rate")) {
        if (!_dashData.is_object()) _dashData = platform::Json::object();
        _dashData["buff_rate"] = *rate;
    }
    tools::Reply::takeInt(data, "last_max_star", _lastStar);
    if (_battlePlan == 2) {
        // A climb already under way: its record comes with the information.
        refreshCallBack();
        return;
    }
    // setVisible() is not needed here, since phases 0 and 1 share the first panel.
    setDashUI();
}

void DashActivityPan::addBuffURL(const std::string& type) {
    platform::testTrace("climb: buff " + type);
    platform::make<net::ApiLoader>(true)->load(
        net::ApiLoader::DASHBUFF, net::ApiParams{{"buff_field", type}},
        platform::Function::weak(this, &DashActivityPan::onAddResult),
        platform::Function::weak(this, &DashActivityPan::refreshCallBack), true);
}

void DashActivityPan::onAddResult(const platform::Value& result) {
    _dashData = platform::toJson(result);
    if (!_dashData.is_object()) _dashData = platform::Json::object();
    _dataDay.note();
    // The phase is set rather than read from the reply: an accepted buff choice means the climb is
    // on. _result stays as it was, since phase 2 is drawn from _dashData.
    _battlePlan = 2;
    setVisible();
    _rankBtn->setVisible(true);
    setDashUI();
    platform::testTrace("climb: phase 2 view " + std::to_string(_battleType));
}

// The reward panel passes 1 after a claim and 0 after a failed one; either way the server's record
// decides the next view, so the number is not used.
void DashActivityPan::receiveCallBack(int32_t) {
    refreshCallBack();
}

}  // namespace game::gameScene::activity::dash
