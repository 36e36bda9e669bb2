/*
 * Drives the replay as a chain of callbacks. `startAttack` reads an element and shows it through
 * `EffectControl`; the effect's end comes back to `roundFun`, directly or through `skillEffEnd`
 * and the pause, and that raises the position and starts the next step. A round marker breaks the
 * chain until `nextRound` is called. The position and the `hasBattle` flag live in the class-level
 * state of `BattleAction`, so the callbacks check that flag before they go on.
 */
#include "game/gameScene/battle/manager/BattleControl.h"

#include "game/gameScene/battle/manager/BattleAction.h"
#include "game/gameScene/battle/manager/EffectControl.h"
#include "game/model/SkillVo.h"
#include "game/tools/Record.h"
#include "platform/Trace.h"
#include "platform/utils/timers.h"

namespace game::gameScene::battle::manager {

BattleControl::BattleControl(engine::display::Sprite* mainSpr) : _mainSpr(mainSpr) {}

BattleControl::~BattleControl() {
    if (_intervalId) platform::utils::clearInterval(_intervalId);
}

// Binds the method to the current generation. The callbacks handed to effects and to the pause
// timer are made here, so those of an earlier replay do nothing once `_generation.next()` has run.
platform::Function BattleControl::guarded(void (BattleControl::*method)()) {
    return platform::Function(_generation.guard([this, method] { (this->*method)(); }));
}

// Must come before `startBattle`: it supplies the teams and the marker callback. The callback is
// held weakly because the static slot can outlive this control.
void BattleControl::setBattleData(const Fighters& self, const Fighters& rival) {
    _userTeam = self;
    _enemyTeam = rival;
    BattleAction::roundEndFun = platform::Function::weak(this, &BattleControl::roundEndFun);
}

// Expects `BattleAction::hasBattle()` to be true already, since loading the list leaves it as it
// is. With the flag false, `readStep` reads nothing and the replay does not begin.
void BattleControl::startBattle(const platform::Json& actions) {
    // A new replay: nothing of the one before may reach it.
    _generation.next();
    if (_intervalId) platform::utils::clearInterval(_intervalId);
    _intervalId = 0;
    _checkOver = nullptr;
    BattleAction::initActionData(actions);
    _actLeng = BattleAction::length();
    startAttack();
}

void BattleControl::startAttack() {
    // Listeners run during the step and may drop the last outside reference, so this one keeps the
    // control alive until the step returns.
    platform::Ref<BattleControl> self(this);
    if (readStep()) showOrStepOn();
}

bool BattleControl::readStep() {
    _inStep = true;
    _showAfterStep = false;
    bool showNow = false;
    if (BattleAction::hasBattle()) {
        _roundReported = false;
        BattleAction::resolveBattleData();
        if (!BattleAction::hasBattle()) {
            // The reader stopped at a marker (reported), or found nothing more to replay.
            _inStep = false;
            // A marker at the very end of the list reports its round first, not the result. For
            // [1], action, [1] the third read leaves the position at 3, equal to the length, but
            // `_roundReported` holds the result back; `nextRound` then reads past the end and
            // brings it.
            if (!_roundReported && BattleAction::actIdx() >= BattleAction::length()) showResult();
            return false;
        }
        if (BattleAction::isSelf()) {
            _attackItems = _userTeam;
            _defenseItems = _enemyTeam;
        } else {
            _attackItems = _enemyTeam;
            _defenseItems = _userTeam;
        }
        // One index serves both sides: the attacker meets the fighter at the same position in the
        // other team. Either may be null, and then `showAttact` returns false.
        _attackCard = getCurrentCard(_attackItems);
        _defenseCard = getCurrentCard(_defenseItems);
        if (BattleAction::round() == 0 && BattleAction::actIdx() == 1) {
            _showOnce = true;
            // With no passive effects to show, both passes finish inside this call. `rivalEnd`
            // then only sets `_showAfterStep`, so the action is shown after the read and not from
            // within it.
            checkPassive(_userTeam, platform::Function([this] { userEnd(); }));
        } else {
            showNow = true;
        }
    }
    _inStep = false;
    if (_showAfterStep) {
        _showAfterStep = false;
        showNow = true;
    }
    return showNow;
}

void BattleControl::showOrStepOn() {
    // A loop, not a recursion: a long run of actions that show nothing costs no stack.
    while (!showAttact()) {
        // Without a battle there is nothing to step over; going on would move the position of a
        // replay that has ended.
        if (!BattleAction::hasBattle()) return;
        platform::trace("BattleControl: action " + std::to_string(BattleAction::actIdx()) +
                        " shows nothing; the replay steps on");
        BattleAction::setActIdx(BattleAction::actIdx() + 1);
        if (BattleAction::actIdx() >= _actLeng) {
            showResult();
            return;
        }
        if (!readStep()) return;
    }
}

bool BattleControl::showAttact() {
    if (!_attackCard || !_defenseCard) return false;
    platform::testTrace("replay: action " + std::to_string(BattleAction::actIdx()));
    const platform::Json& hurts = BattleAction::hurts();
    // For a single target the damage is entry 1 of the hurts, or 0 when it is missing. A group
    // skill gets the whole list instead.
    const int32_t damage =
        hurts.is_array() && hurts.size() > 1 ? tools::Record::intValue(hurts[1]) : 0;
    const bool isSelf = BattleAction::isSelf();
    auto* effects = EffectControl::gi();
    switch (BattleAction::battleType()) {
        case NORMAL:
            effects->normalAttack(_attackCard.get(), _defenseCard.get(), damage,
                                  guarded(&BattleControl::roundFun), isSelf);
            return true;
        case CRIT:
            effects->critAttack(_attackCard.get(), _defenseCard.get(), damage,
                                guarded(&BattleControl::roundFun), isSelf);
            return true;
        case SKILL: {
            const auto skill = platform::make<model::SkillVo>(BattleAction::skillId());
            // A single-target skill without a clip plays as a critical hit, so it ends in
            // `roundFun` with no skill name sent and no pause.
            if (skill->type == 1 && !EffectControl::showsSkillClip(*skill)) {
                effects->critAttack(_attackCard.get(), _defenseCard.get(), damage,
                                    guarded(&BattleControl::roundFun), isSelf);
                return true;
            }
            // Kept in a member because `layOverFun` sends it later, from the effect's callback.
            _skillName = skill->name.value_or("");
            if (skill->type == 2) {
                // Taken before the effect starts, so fighters without hit points are hidden and
                // get no slot in the formation.
                const Fighters targets = getGroupAtt(_defenseItems);
                setOthCardVis(_attackItems, _attackCard.get(), false);
                effects->groupSkillAttack(_mainSpr.get(), _attackCard.get(), targets,
                                          BattleAction::index(), BattleAction::skillId(), hurts,
                                          isSelf, guarded(&BattleControl::layOverFun),
                                          guarded(&BattleControl::skillEffEnd));
                return true;
            }
            if (skill->type == 1) {
                setOthCardVis(_attackItems, _attackCard.get(), false);
                setOthCardVis(_defenseItems, _defenseCard.get(), false);
                effects->singleSkillAttack(_mainSpr.get(), _attackCard.get(), _defenseCard.get(),
                                           BattleAction::skillId(), damage, isSelf,
                                           guarded(&BattleControl::layOverFun),
                                           guarded(&BattleControl::skillEffEnd));
                return true;
            }
            return false;
        }
        default:
            return false;
    }
}

void BattleControl::layOverFun() {
    dispatchEventWith(SKILL_ATTACK, false, platform::Value(_skillName));
}

// Undoes what `showAttact` hid, which also shows again the fallen fighters hidden by
// `getGroupAtt`. The empty skill name marks the end of the skill for listeners.
void BattleControl::skillEffEnd() {
    if (!BattleAction::hasBattle()) return;
    setOthCardVis(_attackItems, _attackCard.get(), true);
    setOthCardVis(_defenseItems, _defenseCard.get(), true);
    dispatchEventWith(SKILL_ATTACK, false, platform::Value(std::string()));
    if (_intervalId) platform::utils::clearInterval(_intervalId);
    _intervalId = platform::utils::setInterval(guarded(&BattleControl::delayTime), PAUSE_MS);
}

// The interval serves as a single delay: its first tick clears it, otherwise `roundFun` would run
// every 500 ms.
void BattleControl::delayTime() {
    if (_intervalId) platform::utils::clearInterval(_intervalId);
    _intervalId = 0;
    roundFun();
}

void BattleControl::roundFun() {
    if (!BattleAction::hasBattle()) return;
    BattleAction::setActIdx(BattleAction::actIdx() + 1);
    if (BattleAction::actIdx() < _actLeng)
        startAttack();
    else
        showResult();
}

void BattleControl::roundEndFun() {
    // Set before the event goes out, so `readStep` can tell a stop at a marker from the end of the
    // list.
    _roundReported = true;
    dispatchEventWith(ROUND_OVER, false, platform::Value(BattleAction::round()));
}

// The reader has already moved past the marker, so setting the flag is enough for the next read to
// take the first action of the new round.
void BattleControl::nextRound() {
    BattleAction::setHasBattle(true);
    startAttack();
}

void BattleControl::showResult() {
    // Cleared before the event, so a late `roundFun` or `skillEffEnd` returns at once.
    BattleAction::setHasBattle(false);
    platform::trace("battle over!!!");
    dispatchEventWith(BATTLE_OVER, false, nullptr);
}

BattleControl::Fighters BattleControl::getGroupAtt(const Fighters& list) {
    Fighters living;
    for (const auto& fighter : list) {
        if (!fighter) continue;
        if (fighter->blood() < 1) {
            fighter->setVisible(false);
        } else {
            fighter->setVisible(true);
            living.push_back(fighter);
        }
    }
    return living;
}

void BattleControl::setOthCardVis(const Fighters& list, Fighter* fighter, bool show) {
    for (const auto& other : list)
        if (other) other->setVisible(other.get() == fighter ? true : show);
}

// Walks the team with `_pidx` through `beginPassive` and `onNextItem`, then calls `done`. An empty
// team calls it at once. The own team goes first, and `userEnd` starts the same pass for the rival
// team.
void BattleControl::checkPassive(const Fighters& list, platform::Function done) {
    _pidx = 0;
    _cardTeam = list;
    _checkOver = std::move(done);
    _plen = static_cast<int32_t>(list.size());
    beginPassive();
}

void BattleControl::beginPassive() {
    // A fighter has no passive effect to show: the pass steps on to the next one.
    if (_pidx >= _plen) {
        // Called through a copy, because `userEnd` assigns a new `_checkOver` and `rivalEnd`
        // clears it while the callback is still running.
        if (auto over = _checkOver) over();
        return;
    }
    onNextItem();
}

void BattleControl::onNextItem() {
    _pidx += 1;
    beginPassive();
}

void BattleControl::userEnd() {
    checkPassive(_enemyTeam, platform::Function([this] { rivalEnd(); }));
}

void BattleControl::rivalEnd() {
    _checkOver = nullptr;
    // Lets one pass lead to one showing at most.
    if (!_showOnce) return;
    _showOnce = false;
    if (_inStep)
        _showAfterStep = true;
    else
        showOrStepOn();
}

BattleControl::Fighter* BattleControl::getCurrentCard(const Fighters& list) {
    const int32_t index = BattleAction::index();
    if (index < 0 || static_cast<size_t>(index) >= list.size()) return nullptr;
    return list[static_cast<size_t>(index)].get();
}

void BattleControl::stopBattle() {
    // Cleared first, so if destroying the effects runs an end callback, `roundFun` and
    // `skillEffEnd` find no battle and do not go on.
    BattleAction::setHasBattle(false);
    if (_intervalId) platform::utils::clearInterval(_intervalId);
    _intervalId = 0;
    EffectControl::gi()->destroyAll();
    _checkOver = nullptr;
    _showOnce = false;
    _generation.next();
}

}  // namespace game::gameScene::battle::manager
