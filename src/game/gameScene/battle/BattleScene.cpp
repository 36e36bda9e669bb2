/*
 * Drives the replay of one battle as a chain of phases: Loading, Entering, Banner, Playing,
 * Finale, Result and back to Idle. handOver() starts it, battleData() copies what it needs out of
 * the stored reply, and each stage then waits for a callback or event that checks the phase before
 * moving on, so a late or repeated one is dropped. Layer loads and the round banner also carry the
 * battle generation, which stopEverything() and setBattleResult() move on. A skip jumps straight
 * to the result. From there a repeat goes back in at firstBattleData(), with the data already
 * held, and a close runs the popups and leaves the scene.
 */
#include "game/gameScene/battle/BattleScene.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/events/Touch.h"
#include "engine/events/TouchEvent.h"
#include "engine/events/TouchPhase.h"
#include "game/Global.h"
#include "game/SceneLine.h"
#include "game/gameScene/IMainFrame.h"
#include "game/gameScene/SceneController.h"
#include "game/gameScene/battle/BatPersonLayer.h"
#include "game/gameScene/battle/BattleBg.h"
#include "game/gameScene/battle/BattleInfo.h"
#include "game/gameScene/battle/BattleLast.h"
#include "game/gameScene/battle/BattleReply.h"
#include "game/gameScene/battle/EnterField.h"
#include "game/gameScene/battle/manager/BattleAction.h"
#include "game/gameScene/battle/manager/BattleControl.h"
#include "game/gameScene/battle/manager/DrawWarmUp.h"
#include "game/gameScene/battle/manager/EffectControl.h"
#include "game/managers/BattleManager.h"
#include "game/managers/DuplicateManager.h"
#include "game/managers/SoundManager.h"
#include "game/managers/UserInfo.h"
#include "game/managers/VipManager.h"
#include "game/tools/IAlertManager.h"
#include "game/tools/Lang.h"
#include "game/tools/Record.h"
#include "game/ui/baseUI/IUserUpgradePan.h"
#include "game/ui/baseUI/SysMsgScroll.h"
#include "game/ui/button/GreenBigButton.h"
#include "platform/Trace.h"
#include "platform/display/Stage.h"

namespace game::gameScene::battle {
namespace {

using manager::BattleAction;
using managers::BattleManager;
using managers::SoundManager;

// The result screen and its popups, or null with a trace naming the seam.
IBattleResultScreen* battleSceneResultScreen(std::string_view what) {
    // Each caller decides what null means: setBattleResult() closes the battle by itself,
    // addAward() goes on as if the popup had been closed, and addGifts() shows nothing.
    if (auto* screen = IBattleResultScreen::current()) return screen;
    platform::trace("BattleScene: IBattleResultScreen is not installed (" + std::string(what) +
                    ")");
    return nullptr;
}

void battleSceneTipsVisible(bool value) {
    if (auto* frame = IMainFrame::current()) frame->setHeaderVisible(value);
    ui::baseUI::SysMsgScroll::gi()->setVisible(value);
}

}  // namespace

BattleScene::BattleScene(platform::Function loadOverFun) : _loadOverFun(std::move(loadOverFun)) {
    if (!_isInit) {
        // A virtual call from a constructor runs this class's version, even when a derived class
        // overrides it.
        setBattleUI();
        // A tap anywhere on the scene. Held weakly: the last touch keeps its target chain.
        addEventListener(engine::events::TouchEvent::TOUCH,
                         platform::Function::weak(this, &BattleScene::onTouch));
        _isInit = true;
    }
    if (_batLast) _batLast->setVisible(false);
}

BattleScene::~BattleScene() = default;

void BattleScene::registerScene() {
    // The controller's load-over callback is kept by the scene and called in beginBattle(), once
    // both sides have loaded.
    SceneController::registerFactory("battle", [](const platform::Function& loadOver) {
        return platform::Ref<engine::display::DisplayObject>(platform::make<BattleScene>(loadOver));
    });
}

void BattleScene::setBattleUI() {
    BattleMainUI::setBattleUI();
}

void BattleScene::initialize() {
    setMainBg(false, false);
}

void BattleScene::handOver(std::string_view name, const std::vector<platform::Value>& args,
                           const platform::Function&) {
    // Only a first argument that is the boolean false turns booking off; with no argument, or one
    // of another type, the rewards are booked. The flag is set before setBattleData() because
    // battleData() reads it on the way.
    if (name == "setBattleData") {
        // A development replay hands over false: shown, booked into nothing.
        _books = args.empty() || !args[0].isBool() || args[0].asBool();
        setBattleData();
    } else if (name == "noviceBattle") {
        // Anything but a number becomes type 0, which noviceBattle() ignores.
        const int32_t type =
            !args.empty() && args[0].isNumber() ? static_cast<int32_t>(args[0].asNumber()) : 0;
        noviceBattle(type);
    } else {
        platform::trace("BattleScene: nothing is handed over as " + std::string(name));
    }
}

// The start is stored on BEGAN and compared on ENDED, each axis by itself. Down at (100, 200) and
// up at (110, 195) is a tap; up at (111, 200) is a drag.
void BattleScene::onTouch(engine::events::Event* e) {
    auto* touches = dynamic_cast<engine::events::TouchEvent*>(e);
    if (!touches) return;
    if (auto* down = touches->getTouch(this, engine::events::TouchPhase::BEGAN)) {
        _touchX = down->globalX();
        _touchY = down->globalY();
    } else if (auto* up = touches->getTouch(this, engine::events::TouchPhase::ENDED)) {
        // Within the tap tolerance of the touch manager's taps.
        if (std::abs(up->globalX() - _touchX) <= 10 && std::abs(up->globalY() - _touchY) <= 10)
            onBgClick();
    }
}

// Each tap shows or hides the skip button, and _hasJump follows its state. _hasClick is true from
// firstBattleData() until the result, so taps outside a running battle change nothing.
void BattleScene::onBgClick() {
    if (!managers::VipManager::getIsClickJumpBattle() || !_hasClick) return;
    _hasJump = !_hasJump;
    _jumpBtn->setVisible(_hasJump);
}

void BattleScene::setBattleData() {
    setVisible(true);
    // roundEnterFun() starts the action list only when the round is 1, so the count is put back
    // before a battle begins.
    _round = 1;
    initBattleTexture();
    battleData();
    _battleBg->showPicture();
    _battleBg->setVisible(true);
}

void BattleScene::battleData() {
    // This object ends with the method and its accessors return references into it, so whatever
    // later phases need is copied into the scene's own fields.
    const BattleReply reply(managers::DuplicateManager::battleData);
    if (!reply.replayable()) {
        // The controller refuses such a reply before the scene; one handed here directly books
        // nothing and starts nothing either.
        platform::trace("BattleScene: battle refused: " + reply.refusal());
        tools::IAlertManager::gi().alertFlySentence(tools::Lang::gi().getSentence("dataerror"));
        return;
    }
    _battleData = reply.reply();
    _hasWin = reply.hasWin;
    _starNum = reply.starNum;
    _award = reply.award;
    // The award is booked and shown as one piece.
    if (_award.is_object()) _award["num"] = 1;
    _gifts = reply.gifts;
    // Booking sits here and not in firstBattleData(), because a repeat runs that method again and
    // must not book twice.
    if (_books) reply.book();
    _record = reply.record();
    auto& user = managers::UserInfo::gi();
    _sinfo->setData(user.power, user.name);
    _rinfo->setData(reply.rivalForce, reply.rivalName);
    _sinfo->setVisible(true);
    _rinfo->setVisible(true);
    _hasRound = reply.hasRound;
    _firstThr = reply.firstThr;
    _hasExp = reply.hasExp;
    _hasCoin = reply.hasCoin;
    // Comes before firstBattleData(), which takes both line-ups from BattleManager.
    BattleManager::setBattleCardData(reply.selfUnits(), true);
    BattleManager::setBattleCardData(reply.rivalUnits(), false);
    // While the scene loads, not in the frame that first shows a clip.
    manager::EffectControl::prepareClips(reply.actions());
    firstBattleData();
}

void BattleScene::firstBattleData() {
    // Comes first, so that the generation has moved on before the guarded callbacks below are
    // made; made earlier, they would be cut off with the old ones.
    stopEverything();
    _jumpBtn->setVisible(false);
    _hasClick = true;
    _hasJump = false;
    BattleAction::setHasBattle(true);
    BattleManager::sfailCardIdxs.clear();
    BattleManager::rfailCardIdxs.clear();
    // Both sides are laid out for the larger line-up: 3 fighters against 5 gives 5 for each.
    _maxNum = static_cast<int32_t>(
        std::max(BattleManager::selfCards.size(), BattleManager::rivalCards.size()));
    // The phase and the count are set before any loading starts. A side that reported while the
    // phase was still another one would be ignored by sideLoaded(), and the battle would not
    // begin.
    _phase = Phase::Loading;
    _sidesLoaded = 0;
    // The battle begins when both sides have loaded, whichever finishes last.
    _selfLayer->loadOver = platform::Function(_generation.guard([this] { sideLoaded(); }));
    _rivalLayer->loadOver = platform::Function(_generation.guard([this] { sideLoaded(); }));
    // A side without cards is counted as loaded here, so that the count can still reach two.
    for (const auto* side : {&BattleManager::selfCards, &BattleManager::rivalCards})
        if (side->empty()) sideLoaded();
    _selfLayer->setData(BattleManager::selfCards, 1, _maxNum);
    _rivalLayer->setData(BattleManager::rivalCards, 1, _maxNum);
}

// Counts to exactly two; reports that come after the battle has left Loading are dropped.
void BattleScene::sideLoaded() {
    if (_phase != Phase::Loading) return;
    if (++_sidesLoaded == 2) beginBattle();
}

void BattleScene::beginBattle() {
    if (_phase != Phase::Loading) return;
    // Keeps the scene alive to the end of the method, since the load-over callback and the
    // SCENEREADY listeners may let go of it.
    platform::Ref<BattleScene> self(this);
    // Still loading: the driver builds the programs the battle's pictures need now, not in the
    // frames where each first shows.
    std::vector<engine::display::DisplayObject*> shown{this};
    for (auto* clip : manager::EffectControl::preparedClipList()) shown.push_back(clip);
    manager::DrawWarmUp::warm(shown);
    if (_loadOverFun) _loadOverFun();
    if (auto* frame = IMainFrame::current()) {
        frame->setHeaderVisible(false);
        // The home page's side buttons too: the field and the result are drawn under them.
        frame->setSideButtonsVisible(false);
        frame->setFooterVisible(false);
        // The field covers the whole stage: the frame's backgrounds let their pictures go.
        frame->setBackgroundsCovered(true);
    }
    ui::baseUI::SysMsgScroll::gi()->setVisible(false);
    dispatchEventWith(SCENEREADY, false);
    platform::testTrace("replay: round 1");
    SoundManager::playSceneSound(SoundManager::BATTLESCENE);
    setLayerData(1);
    managers::UserInfo::gi().setBaseInfo();
}

// Round 1 uses the cards as the layers loaded them. From round 2 the fallen are taken out first
// and the rest laid out anew: 5 fighters with 2 fallen against 4 with none leaves 3 and 4, so
// _maxNum becomes 4.
void BattleScene::setLayerData(int32_t round) {
    if (round > 1) {
        const Fighters self = removeFailCard(_selfLayer->useCards(), BattleManager::sfailCardIdxs);
        const Fighters rival =
            removeFailCard(_rivalLayer->useCards(), BattleManager::rfailCardIdxs);
        _maxNum = static_cast<int32_t>(std::max(self.size(), rival.size()));
        _selfLayer->layoutBattleCard(self, _maxNum);
        _rivalLayer->layoutBattleCard(rival, _maxNum);
    }
    // Handed over after the new layout, and again for each round laid out here, so that the
    // control works with the line-ups of this round.
    _battleControl->setBattleData(_selfLayer->useCards(), _rivalLayer->useCards());
    // Set before the cards move: onReadyBattle() accepts only Entering and Banner, so a layer that
    // reported at once would otherwise go unheard.
    _phase = Phase::Entering;
    _selfLayer->moveCard();
    _rivalLayer->moveCard();
}

// Compares the fighter's own index(), not its place in the list, because places shift once
// fighters drop out. With indexes 0, 1, 2, 3 and failed {1, 3}, the survivors 0 and 2 stand at
// places 0 and 1. Null entries are left out.
BattleScene::Fighters BattleScene::removeFailCard(const Fighters& cards,
                                                  const std::vector<int32_t>& failed) {
    Fighters survivors;
    for (const auto& fighter : cards) {
        if (!fighter) continue;
        if (std::find(failed.begin(), failed.end(), fighter->index()) != failed.end())
            fighter->setVisible(false);
        else
            survivors.push_back(fighter);
    }
    return survivors;
}

void BattleScene::onReadyBattle() {
    // Both layers report; the second start of the banner replaces the first.
    if (_phase != Phase::Entering && _phase != Phase::Banner) return;
    // The first report moves Entering to Banner; the second finds Banner, which is let through as
    // well, and restarts the banner.
    _phase = Phase::Banner;
    _roundEnter->setVisible(true);
    _roundEnter->setActRound(_round,
                             platform::Function(_generation.guard([this] { roundEnterFun(); })));
}

void BattleScene::roundEnterFun() {
    if (_phase != Phase::Banner) return;
    _roundEnter->setVisible(false);
    // Set before the control starts, since onNextRound() drops events that arrive in another
    // phase.
    _phase = Phase::Playing;
    if (_round == 1) {
        // The control gets the whole action list once, in round 1; later rounds only tell it to go
        // on from where it stopped.
        const platform::Json* actions = tools::Record::member(_record, "actions");
        _battleControl->startBattle(actions ? *actions : platform::Json::array());
    } else {
        _battleControl->nextRound();
    }
}

void BattleScene::onNextRound(engine::events::Event* e) {
    if (_phase != Phase::Playing) return;
    const platform::Value data = e ? e->data() : platform::Value();
    // The event carries the number of the round that begins. Without a number it becomes 0, and
    // for values other than 2 and 3 nothing but _round changes.
    _round = data.isNumber() ? static_cast<int32_t>(data.asNumber()) : 0;
    if (_round == 2 || _round == 3)
        platform::testTrace(_round == 2 ? "replay: round 2" : "replay: finale");
    if (_round == 2) {
        // setLayerData() reads the lists of the fallen, so they are cleared only after it. Cleared
        // before, the fallen would be laid out again.
        setLayerData(2);
        BattleManager::sfailCardIdxs.clear();
        BattleManager::rfailCardIdxs.clear();
    } else if (_round == 3) {
        // Made at the first finale and kept for repeats, so the end listener is added once for
        // each BattleLast.
        if (!_batLast) {
            _batLast = platform::make<BattleLast>();
            addChild(_batLast.get());
            _batLast->addEventListener(
                BattleLast::BATTLE_END,
                platform::Function::weak(this, &BattleScene::onBattleResult));
        }
        const Fighters self = removeFailCard(_selfLayer->useCards(), BattleManager::sfailCardIdxs);
        const Fighters rival =
            removeFailCard(_rivalLayer->useCards(), BattleManager::rfailCardIdxs);
        _phase = Phase::Finale;
        _batLast->addLastCard(self, rival, _hasWin);
        _batLast->setVisible(true);
        _battleBg->setVisible(false);
        if (Global::stageSpaceH >= 1) SceneLine::gi()->setVisible(false);
    }
}

void BattleScene::onBattleResult() {
    // Playing is accepted besides Finale, so an end reported without a finale still leads to the
    // result.
    if (_phase != Phase::Playing && _phase != Phase::Finale) return;
    if (_batLast) _batLast->setVisible(false);
    setBattleResult();
}

void BattleScene::stopEverything() {
    // Moves on before the parts are stopped, so a guarded callback set off by the stopping is
    // already out of date.
    _generation.next();
    _battleControl->stopBattle();
    _roundEnter->stop();
    _roundEnter->setVisible(false);
    if (_batLast) {
        _batLast->stop();
        _batLast->setVisible(false);
    }
    // Puts the stage back to 60 frames a second, whatever rate the stopped battle left behind.
    if (auto* engine = engine::core::Engine::current())
        if (auto* stage = engine->nativeStage()) stage->setFrameRate(60);
}

// stopEverything() leaves the phase alone, and it has to: setBattleResult() would turn back at
// Idle or Result. The scene hidden here is shown again by onRepeatClick() or setBattleData().
void BattleScene::onJumpClick() {
    if (_phase == Phase::Result || _phase == Phase::Idle) return;
    setVisible(false);
    stopEverything();
    setBattleResult();
    _titleImg->setVisible(false);
    _titleTf->setText("");
}

void BattleScene::setBattleResult() {
    // One result per battle.
    if (_phase == Phase::Result || _phase == Phase::Idle) return;
    platform::Ref<BattleScene> self(this);
    // Set before anything is shown or dispatched, so a call that comes back in from a listener
    // ends at the test above.
    _phase = Phase::Result;
    // A battle that runs to its end does not pass through stopEverything(), so callbacks still
    // pending are cut off here.
    _generation.next();
    platform::testTrace("replay: result");
    SoundManager::playSceneSound(SoundManager::MAINNSCENE);
    // A repeat does not go through setBattleData(), so the round is put back here; otherwise
    // roundEnterFun() would call nextRound() instead of starting the list.
    _round = 1;
    _hasClick = false;
    _hasJump = false;
    _jumpBtn->setVisible(false);
    _battleBg->setVisible(false);
    if (Global::stageSpaceH > 0) SceneLine::gi()->setVisible(true);
    _selfLayer->destory();
    _rivalLayer->destory();
    _sinfo->setVisible(false);
    _rinfo->setVisible(false);
    // Filled by position, so the order has to match the fields of IBattleResultScreen::Values.
    _values = {_hasRound, _hasExp, _hasCoin, _starNum, _hasWin, _firstThr};
    auto* screen = battleSceneResultScreen("the result screen");
    if (screen)
        screen->show(_values, platform::Function::weak(this, &BattleScene::onRepeatClick),
                     platform::Function::weak(this, &BattleScene::onCloseClick));
    // The flag is cleared before the popup opens, so one level-up is announced once and a repeat
    // of the battle does not bring it back.
    if (Global::hasLevelUp) {
        Global::hasLevelUp = false;
        auto& popup = ui::baseUI::IUserUpgradePan::gi();
        popup.setUpgradePan();
        popup.addPopUp();
    }
    // If a listener closes the battle here, the phase is Idle afterwards and the onCloseClick()
    // below returns at once.
    dispatchEventWith(BATTLE_OVER, false);
    // Without a result screen nobody can close the battle: it closes itself.
    if (!screen) onCloseClick();
}

void BattleScene::onRepeatClick() {
    if (_phase != Phase::Result) return;
    setVisible(true);
    if (auto* screen = IBattleResultScreen::current()) screen->takeOff();
    _sinfo->setVisible(true);
    _rinfo->setVisible(true);
    initBattleTexture();
    _battleBg->showPicture();
    _battleBg->setVisible(true);
    // Starts from the line-ups and the record already held, without reading the reply again.
    firstBattleData();
}

void BattleScene::onCloseClick() {
    if (_phase != Phase::Result) return;
    platform::Ref<BattleScene> self(this);
    // Set first, so a second close finds the phase changed and neither opens the popups again nor
    // goes back twice.
    _phase = Phase::Idle;
    _hasAward = false;
    addAward();
    // addAward() sets _hasAward when it takes over. The gifts then wait for onCloseAward(), so the
    // two popups come one after the other; without an award they open at once.
    if (!_hasAward) addGifts();
    battleSceneTipsVisible(true);
    SceneController::gi()->backLastScene(true);
}

// A block of type 2 uses the award popup when there is no award. With an award and a block of type
// 1, the award opens first and closing it brings the gifts popup.
void BattleScene::addAward() {
    const bool blockAward = _gifts.is_object() && tools::Record::intField(_gifts, "type") == 2;
    if (_award.is_null() && !blockAward) return;
    _hasAward = true;
    const platform::Function closeFun = platform::Function::weak(this, &BattleScene::onCloseAward);
    if (auto* screen = battleSceneResultScreen("the award popup")) {
        if (!_award.is_null())
            screen->openAward(_award, false, closeFun);
        else
            screen->openAward(_gifts, true, closeFun);
    } else {
        // With no popup to close, the callback runs directly, so the step to the gifts is still
        // taken.
        closeFun();
    }
}

void BattleScene::addGifts() {
    // Blocks of type 2 are left to addAward(); an object of another type opens here.
    if (!_gifts.is_object() || tools::Record::intField(_gifts, "type") == 2) return;
    if (auto* screen = battleSceneResultScreen("the gifts popup")) screen->openGifts(_gifts);
}

void BattleScene::onCloseAward() {
    addGifts();
}

// Type 2 closes the award popup, type 1 the result, which works only in the Result phase; other
// types do nothing.
void BattleScene::noviceBattle(int32_t type) {
    if (type == 2) {
        if (auto* screen = battleSceneResultScreen("the award popup's tutorial close"))
            screen->noviceCloseAward();
    } else if (type == 1) {
        onCloseClick();
    }
}

void BattleScene::switchOut() {
    if (auto* screen = IBattleResultScreen::current()) screen->release();
    // Takes back what beginBattle() set, so that the frame's backgrounds are no longer treated as
    // covered.
    if (auto* frame = IMainFrame::current()) frame->setBackgroundsCovered(false);
    if (_batLast) {
        _batLast->removeEventListener(BattleLast::BATTLE_END,
                                      platform::Function::weak(this, &BattleScene::onBattleResult));
        _batLast->removeFromParent(true);
        // Once this is null, the next finale makes a new BattleLast and adds its listener again.
        _batLast = nullptr;
    }
    // The finale may have hidden the line, and leaving without a result would not bring it back
    // otherwise.
    if (Global::stageSpaceH > 0) SceneLine::gi()->setVisible(true);
    // No screen after the battle shows the field; the next battle makes its picture again as it
    // loads.
    _battleBg->releasePicture();
    // setBattleData() and onRepeatClick() call initBattleTexture() before showing the field, so
    // the textures can go here.
    releaseBattleTexture();
    // The next battle prepares its clips again while it loads.
    manager::EffectControl::releaseClips();
}

}  // namespace game::gameScene::battle
