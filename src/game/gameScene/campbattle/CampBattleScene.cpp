/*
 * Hosts the tourney and shows one of two panels, sign-up or battle, as the server's reply decides.
 * The first initialize loads the background; once it is in, the frame is set up, the scene reports
 * ready and the data request goes out. The reply sets how long the state holds, then the period,
 * then the panel. The same request is repeated when a countdown ends, the day watch fires or a
 * panel asks again. The camp atlas is static, shared by all instances.
 */
#include "game/gameScene/campbattle/CampBattleScene.h"

#include <cmath>

#include "game/Global.h"
#include "game/gameScene/IMainFrame.h"
#include "game/gameScene/SceneController.h"
#include "game/gameScene/campbattle/CampAwardPan.h"
#include "game/managers/NAssetManager.h"
#include "game/net/ApiLoader.h"
#include "game/tools/Record.h"
#include "platform/Error.h"
#include "platform/Trace.h"

namespace game::gameScene::campbattle {

using platform::Json;
using platform::make;
using tools::Record;

// The flag is set before loading, so a failed load is not repeated by later scenes until the
// runState entry clears it. The error is only traced; the scene goes on with a null atlas.
CampBattleScene::CampBattleScene() : Scene("") {
    if (!isUIinit) {
        isUIinit = true;
        try {
            _textureAtlas = managers::NAssetManager::makeTextureAtlasFromCTF(battleCTF, battleXML);
        } catch (const platform::Error& e) {
            platform::trace("[CampBattleScene] no camp atlas: " + e.toString());
        }
    }
}

void CampBattleScene::registerScene() {
    SceneController::registerFactory("campBattle", [](const platform::Function&) {
        return platform::Ref<engine::display::DisplayObject>(make<CampBattleScene>());
    });
}

// Flag and atlas are reset together: with the flag left set, the next scene would skip loading and
// have no atlas.
const RunState::Entry CampBattleScene::runState{RunState::Part::Services, [] {
                                                    isUIinit = false;
                                                    if (_textureAtlas) _textureAtlas->dispose();
                                                    _textureAtlas = nullptr;
                                                }};

void CampBattleScene::initialize() {
    if (!_isInit) {
        _isInit = true;
        _bg = make<items::Backgound>(items::Backgound::CAMP_BG,
                                     platform::Function::weak(this, &CampBattleScene::loadBgOver));
        // A cached picture arrives inside the constructor, before _bg is set.
        if (_bgArrivedEarly) loadBgOver();
        return;
    }
    showFrame();
}

// Can run twice for a cached picture: first from inside the constructor, where it only leaves a
// note, then from initialize, once _bg is set. _bgReady stops any further run from adding the
// picture again.
void CampBattleScene::loadBgOver() {
    if (!_bg) {
        _bgArrivedEarly = true;
        return;
    }
    if (_bgReady) return;
    _bgReady = true;
    // Index 0 puts the picture behind whatever the content already holds.
    content()->addChildAt(_bg.get(), 0);
    _bg->flatten();
    showFrame();
}

void CampBattleScene::showFrame() {
    if (auto* frame = IMainFrame::current()) {
        frame->setSideButtonsVisible(false);
        frame->setHeaderUIBg(2);
    }
    setMainBg(false, false);
    // Ready is announced before the data is requested, so the scene does not wait for the server;
    // the panels appear with the reply.
    dispatchEventWith(SCENEREADY);
    sendURL();
}

void CampBattleScene::sendURL() {
    _dataRequest.send(net::ApiLoader::CAMPDATA, {},
                      platform::Function::weak(this, &CampBattleScene::onDataResult));
}

void CampBattleScene::askAgain() {
    _dataDay.forget();
    sendURL();
}

void CampBattleScene::onDataResult(const Json& reply) {
    // The order counts: _type must be set before setCampUI, which chooses the panel by it.
    noteRemain(reply);
    _type = Record::intField(reply, "in_progress") != 0 ? 2 : 1;
    platform::testTrace(_type == 2 ? "tourney battle period" : "tourney sign-up period");
    setCampUI(reply);
}

void CampBattleScene::noteRemain(const Json& reply) {
    using tools::ServerDay;
    // The state holds until the period the server answered ends: by its time left, else by the
    // periods of the server's day.
    const Json* remain = Record::member(reply, "time_remain");
    // Starts as NaN so that a reply with neither key falls through to the daily schedule. If both
    // keys are present, sign_finish is read last and wins. At server time 5000 with 600 left, the
    // state is noted as holding until 5600.
    double left = Global::NaN;
    for (const char* key : {"battle_finish", "sign_finish"})
        if (remain && Record::hasOwn(*remain, key)) left = Record::numberField(*remain, key);
    if (std::isfinite(left))
        _dataDay.noteUntil(Global::serverTime + left);
    else
        _dataDay.noteUntil(
            ServerDay::nextChange({ServerDay::TOURNEY_SIGN_UP, ServerDay::TOURNEY_BATTLE}));
}

// Each panel is created when its period first comes up, and it gets the award data only then.
// Changing period hides the battle panel without disposing it, so its pooled rows and cool-down
// survive. The battle panel has its own button band at the foot of the stage, so the frame's
// footer is hidden for it and shown again for sign-up.
void CampBattleScene::setCampUI(const Json& reply) {
    const int32_t status = Record::intField(reply, "status");
    const Json* rank = Record::member(reply, "rank_reward");
    const Json* camp = Record::member(reply, "camp_reward");
    const Json rankAward = rank ? *rank : Json();
    const Json campAward = camp ? *camp : Json();
    auto* frame = IMainFrame::current();
    if (_type == 2) {
        if (!_battlePan) {
            _battlePan = make<CampBattlePan>(_textureAtlas.get(), rankAward, campAward);
            _battlePan->onPeriodOver = platform::Function::weak(this, &CampBattleScene::sendURL);
            _battlePan->onRefused = platform::Function::weak(this, &CampBattleScene::askAgain);
            addChild(_battlePan.get());
        }
        _battlePan->setVisible(true);
        if (_signPan) _signPan->setVisible(false);
        const Json* top = Record::member(reply, "top_list");
        _battlePan->setCampData(top ? *top : Json::array(), reply);
        if (frame) frame->setFooterVisible(false);
    } else {
        if (!_signPan) {
            _signPan = make<CampSignPan>(rankAward, campAward);
            _signPan->askAgain = platform::Function::weak(this, &CampBattleScene::askAgain);
            addChild(_signPan.get());
        }
        if (_battlePan) _battlePan->setVisible(false);
        _signPan->setVisible(true);
        _signPan->setButton(status);
        if (frame) frame->setFooterVisible(true);
    }
}

// The two panels are treated differently: the battle panel is kept with only its period countdown
// paused, while the sign-up panel is disposed and built anew by the next sign-up reply.
void CampBattleScene::switchOut() {
    if (_watch) _watch->stop();
    if (_battlePan) _battlePan->stopCDTime();
    if (_signPan) {
        _signPan->removeFromParent(false);
        _signPan->dispose();
        _signPan = nullptr;
    }
}

void CampBattleScene::switchIn() {
    if (!_watch)
        _watch = make<tools::ServerDayWatch>(
            _dataDay, platform::Function::weak(this, &CampBattleScene::sendURL));
    _watch->start();
    if (!_battlePan) return;
    platform::testTrace("tourney back");
    // If the period ended while the scene was away, this reports it at once, and onPeriodOver
    // leads back to sendURL for the new state.
    _battlePan->goonCDTime();
}

}  // namespace game::gameScene::campbattle
