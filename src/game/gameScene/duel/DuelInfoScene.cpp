/*
 * Runs a two-tab screen from one list request. initialize puts up the tab buttons and sends the
 * request; the reply lands in onDuelData, which stores it in _result and selects tab 0. A tab
 * click goes through onLaberClick to setLaber, where the panels are built, filled and switched.
 * These steps share _result, _index and the two _has flags, while _shown decides whether a reply
 * still counts.
 */
#include "game/gameScene/duel/DuelInfoScene.h"

#include "game/gameScene/IMainFrame.h"
#include "game/gameScene/SceneController.h"
#include "game/net/ApiLoader.h"
#include "game/tools/Lang.h"
#include "game/tools/Record.h"
#include "platform/Convert.h"
#include "platform/Trace.h"

namespace game::gameScene::duel {

using platform::Json;
using platform::Value;
using tools::Record;

DuelInfoScene::DuelInfoScene() : Scene("", "") {}

DuelInfoScene::~DuelInfoScene() = default;

void DuelInfoScene::registerScene() {
    SceneController::registerFactory("duelInfo", [](const platform::Function&) {
        return platform::Ref<engine::display::DisplayObject>(platform::make<DuelInfoScene>());
    });
}

void DuelInfoScene::initialize() {
    _shown = true;
    _winBg = ui::windows::WindowsBgB::gi();
    setMainBg(false, true);
    _winBg->setWindowsBg(2, 1);
    _winBg->setBtnLine(_index == 1 ? 1 : 2);
    // disposeScene leaves the tab buttons in place, so a second initialize on the same object must
    // not add them or their listener again.
    if (!_isInit) {
        _laber = platform::make<tools::ButtonGroup>(
            nullptr, nullptr,
            std::vector<Value>{Value(tools::Lang::gi().getBtn("duel")),
                               Value(tools::Lang::gi().getBtn("reward"))});
        addChild(_laber.get());
        // Two tabs are wider than the right-aligned place leaves: they stand at the left.
        _winBg->setLaberPos(_laber.get(), static_cast<int32_t>(_winBg->y()),
                            ui::windows::WindowsBgB::LEFT);
        _laber->addEventListener(tools::ButtonGroup::CLICK_BTN_GROUP,
                                 platform::Function::weak(this, &DuelInfoScene::onLaberClick));
        _isInit = true;
    }
    if (auto* frame = IMainFrame::current()) {
        frame->setHeaderUIBg(2);
        frame->setSideButtonsVisible(false);
        frame->setFooterVisible(true);
    }
    duelURL();
    // Readiness is announced without waiting for the list, so the scene can stand with its tabs
    // and no panels yet.
    dispatchEventWith(SCENEREADY);
}

void DuelInfoScene::onLaberClick(engine::events::Event* e) {
    _index = e ? platform::toInt32(e->data()) : 0;
    platform::testTrace("duel tab " + std::to_string(_index));
    setLaber();
}

void DuelInfoScene::setLaber() {
    // Before any reply there is nothing to show.
    if (!_result) return;
    // Both panels are made together, whichever tab is open, so the ranking panel already exists
    // when the rewards panel calls rewardBack. disposeScene sets both to null, which makes a later
    // setLaber build new ones.
    if (!_duelRank) {
        _duelRank = platform::make<DuelRankPanel>();
        addChild(_duelRank.get());
        _duelRank->setY(180);
    }
    if (!_duelReward) {
        _duelReward = platform::make<DuelRewardPanel>(
            platform::Function::weak(this, &DuelInfoScene::rewardBack));
        addChild(_duelReward.get());
        _duelReward->setY(190);
    }
    _duelRank->setVisible(_index == 0);
    _duelReward->setVisible(_index != 0);
    const Json& result = *_result;
    if (_index == 1) {
        // Going through tabs 0, 1, 0, 1 after one reply calls onRewardData once. A missing
        // award_info is passed as a null Json, and a missing rank_info as two zeros.
        if (!_hasAward) {
            const Json* rankInfo = Record::member(result, "rank_info");
            const Json* award = Record::member(result, "award_info");
            _duelReward->onRewardData(award ? *award : Json(),
                                      Record::intField(result, "score_info"),
                                      rankInfo ? Record::intField(*rankInfo, "score") : 0,
                                      rankInfo ? Record::intField(*rankInfo, "new") : 0);
        }
        _hasAward = true;
        _winBg->setBtnLine(1);
        _duelReward->setVisible(true);
    } else if (_index == 0) {
        // Without the flag, each return to this tab would hand the panel the reply's old figures
        // again, even after rewardBack had put in a newer score.
        if (!_hasRank) _duelRank->onDuelData(result);
        _hasRank = true;
        _winBg->setBtnLine(2);
        _duelRank->setVisible(true);
    }
}

void DuelInfoScene::rewardBack(int32_t score) {
    if (_duelRank) _duelRank->updataSelfSocre(score);
}

void DuelInfoScene::duelURL() {
    platform::make<net::ApiLoader>(true)->load(
        net::ApiLoader::DUELINFO, {}, platform::Function::weak(this, &DuelInfoScene::onDuelData),
        {}, true);
}

void DuelInfoScene::onDuelData(const Json& result) {
    // A reply that arrives once the scene is left changes nothing.
    if (!_shown) {
        platform::trace("[DuelInfoScene] a list reply after the switch-out is left unread");
        return;
    }
    // The flags and _result must be set before the tab is selected, because setLaber reads them to
    // choose what to fill.
    _hasRank = false;
    _hasAward = false;
    // A reply that is not an object becomes an empty one, so it still counts as received and the
    // member lookups simply find nothing.
    _result = result.is_object() ? result : Json::object();
    if (_laber) _laber->defaultSelectBtn(0);
    platform::trace(
        "duel list: rank " +
        std::to_string(Record::intField(
            Record::member(*_result, "rank_info") ? *Record::member(*_result, "rank_info") : Json(),
            "rank")));
}

void DuelInfoScene::switchOut() {
    disposeScene();
}

void DuelInfoScene::switchIn() {}

void DuelInfoScene::disposeScene() {
    // The flag falls first, so a late reply cannot select a tab and rebuild the panels removed
    // below.
    _shown = false;
    if (_duelRank) _duelRank->removeFromParent(true);
    if (_duelReward) _duelReward->removeFromParent(true);
    _duelRank = nullptr;
    _duelReward = nullptr;
    _hasRank = false;
    _hasAward = false;
}

}  // namespace game::gameScene::duel
