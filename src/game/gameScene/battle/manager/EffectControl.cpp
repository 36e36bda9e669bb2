/*
 * Plays a battle action as a chain of callbacks: each step starts a timer, tween, clip or layout
 * change whose end calls the next, and the last step calls the caller's function. critAttack runs
 * normalAttack between its own swell and shrink, while the two skill attacks share addCardShow,
 * addSkillBg and addSkillAnimation. The steps are wrapped by guard, so destroyAll can cut a chain
 * at any point by moving the generation on, and then clears what _type says may be on the field.
 * Clips come from a shared cache by name, which prepareClips fills before a battle and
 * releaseClips thins out afterwards.
 */
#include "game/gameScene/battle/manager/EffectControl.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "game/Const.h"
#include "game/Global.h"
#include "game/gameScene/battle/manager/BattleAction.h"
#include "game/gameScene/battle/manager/BattleLayout.h"
#include "game/managers/AnimationManager.h"
#include "game/managers/SoundManager.h"
#include "game/model/SkillVo.h"
#include "game/tools/AnimationCache.h"
#include "motion/core/Vars.h"
#include "platform/Trace.h"
#include "platform/display/Stage.h"
#include "platform/utils/timers.h"

namespace game::gameScene::battle::manager {

namespace {

// The clips prepareClips made, by animation name.
std::vector<std::string>& preparedClips() {
    // Local to the function, so the list exists at its first use whatever the order in which
    // static objects are built. It belongs to no instance and outlives a reset of EffectControl.
    static std::vector<std::string> names;
    return names;
}

// Local to the function for the same reason: runState is itself a static object, and its reset has
// to find a constructed slot.
platform::Ref<EffectControl>& instanceSlot() {
    static platform::Ref<EffectControl> instance;
    return instance;
}

platform::Function fn(std::function<void()> f) {
    return platform::Function(std::move(f));
}

}  // namespace

// Makes the instance on the first call and again after runState has emptied the slot, so a pointer
// from here must not be kept across a reset.
EffectControl* EffectControl::gi() {
    auto& slot = instanceSlot();
    if (!slot) slot = platform::Ref<EffectControl>::adopt(new EffectControl());
    return slot.get();
}

// destroyAll runs before the slot is emptied, while the members still name the timer, fighters and
// clips to put right. The slot is read directly because gi would make an instance just to stop it.
const RunState::Entry EffectControl::runState{RunState::Part::Screens, [] {
                                                  if (auto& slot = instanceSlot())
                                                      slot->destroyAll();
                                                  instanceSlot() = nullptr;
                                              }};

std::function<void()> EffectControl::guard(std::function<void()> f) {
    // Held weakly: the timers, tweens and clips that hold these callbacks are the instance's own.
    return _generation.guard(std::move(f));
}

// The rate belongs to the whole stage, not to one clip. Whoever lowers it for a skill must
// therefore put it back, which the clip's complete function and destroyAll both do. Without an
// engine or a native stage nothing happens.
void EffectControl::setFrameRate(double rate) {
    if (auto* engine = engine::core::Engine::current())
        if (auto* stage = engine->nativeStage()) stage->setFrameRate(rate);
}

// If the table maps "301" to 205, skill 301 plays the clip skill_205. An absent key, or a value
// that is no integer, leaves 301 as it is.
int32_t EffectControl::animationId(int32_t skillId) {
    const std::string key = std::to_string(skillId);
    const auto& link = Const::skillLink;
    if (link.is_object() && link.contains(key) && link[key].is_number_integer())
        return link[key].get<int32_t>();
    return skillId;
}

// A missing rarity counts as an empty string, so a type 1 skill without one does show a clip.
// Types other than 1 and 2 never do.
bool EffectControl::showsSkillClip(const model::SkillVo& skill) {
    if (skill.type == 2) return true;
    const std::string rarity = skill.rarity.value_or("");
    return skill.type == 1 && rarity != "C" && rarity != "D";
}

// Asks for clips by the same names and second arguments as hitClip, addSkillAnimation and
// addSkillBg; a change in one place must be made in the other, or the clip is made in the middle
// of the battle after all. The fire clip is needed only when at least one skill shows a clip of
// its own.
void EffectControl::prepareClips(const platform::Json& actions) {
    // A game without its animations (one still loading them) has no clip to make.
    auto* animations = managers::AnimationManager::existing();
    if (!animations) return;
    auto& prepared = preparedClips();
    // A name is listed only if a clip came back for it, and only once, though two skills may share
    // one alias or a second battle may be prepared before a release.
    const auto prepare = [&](const std::string& name, int32_t key) {
        if (animations->getAnimationAnim(name, key) &&
            std::find(prepared.begin(), prepared.end(), name) == prepared.end())
            prepared.push_back(name);
    };
    prepare("battle", 1);
    bool skills = false;
    for (const int32_t id : BattleAction::skillIds(actions)) {
        if (!showsSkillClip(*platform::make<model::SkillVo>(id))) continue;
        skills = true;
        prepare("skill_" + std::to_string(animationId(id)), 0);
    }
    if (skills) prepare("skillhuo", 1);
}

// The pointers hold no reference: they are good only until the cache drops a clip, as releaseClips
// makes it do.
std::vector<EffectControl::Clip*> EffectControl::preparedClipList() {
    std::vector<Clip*> clips;
    auto* cache = tools::AnimationCache::gi();
    for (const auto& name : preparedClips())
        if (auto* clip = cache->getAnimation(name)) clips.push_back(clip);
    return clips;
}

void EffectControl::releaseClips() {
    auto* cache = tools::AnimationCache::gi();
    auto& prepared = preparedClips();
    // The predicate does the releasing as it goes, so a name leaves the list together with its
    // clip in the cache. A clip that has a parent is still on show: its name stays, and the next
    // call tries again.
    std::erase_if(prepared, [cache](const std::string& name) {
        auto* clip = cache->getAnimation(name);
        if (clip && clip->parent()) return false;
        cache->deleteAAnimation(name);
        return true;
    });
    // Comes after the clips are dropped, since until then they still hold their pictures.
    if (auto* animations = managers::AnimationManager::existing())
        animations->releaseUnheldPictures();
}

// Stores the hit in members, because the timer calls tick without arguments and tick, hitClip and
// hitEnd read them in turn. Both fighters must be non-null, as those methods use them unchecked. A
// timer left from an earlier hit is cleared first, or two would count on the same _btTime.
void EffectControl::normalAttack(Fighter* attacker, Fighter* defender, int32_t damage,
                                 platform::Function onDone, bool isSelf) {
    // critAttack comes through here as well, so its _type changes from 2 to 1 midway.
    _type = 1;
    _last = true;
    _attacker = attacker;
    _defender = defender;
    _damage = damage;
    _isSelf = isSelf;
    _onDone = std::move(onDone);
    _btTime = 0;
    if (_intervalId) platform::utils::clearInterval(_intervalId);
    _intervalId = platform::utils::setInterval(fn(guard([this] { tick(); })), TICK_MS);
    managers::SoundManager::playActionSound(1);
}

// With TICK_MS at 50 the attacker tilts one way after about 50 ms, the other way after 100 ms, and
// stands straight at 150 ms, when the clip starts. _intervalId returns to 0 so that nobody clears
// a timer that has already ended.
void EffectControl::tick() {
    _btTime += 1;
    if (_btTime == 1) {
        _attacker->setRotation(170);
    } else if (_btTime == 2) {
        _attacker->setRotation(-170);
    } else {
        _btTime = 0;
        _attacker->setRotation(0);
        platform::utils::clearInterval(_intervalId);
        _intervalId = 0;
        hitClip();
    }
}

// The clip becomes a child of the defender, so its position counts from the defender's own origin.
// With _isSelf false it is turned upside down and placed at y 0 instead of 130. When there is no
// clip the chain goes straight on to hitEnd, so that the battle does not stall.
void EffectControl::hitClip() {
    auto* clip = managers::AnimationManager::gi()->getAnimationAnim("battle", 1);
    if (!clip) {
        platform::trace("EffectControl: no hit clip \"battle\"");
        hitEnd();
        return;
    }
    _attAnim = clip;
    _defender->addChild(clip);
    clip->setX(20);
    clip->setY(_isSelf ? 130 : 0);
    clip->setScaleY(_isSelf ? 1 : -1);
    clip->setLoop(false);
    // destroyAll hides this cached clip when it stops one, so it has to be made visible again.
    clip->setVisible(true);
    clip->setCompleteFunction(fn(guard([this] {
        endClip(_attAnim);
        hitEnd();
    })));
    clip->play();
}

void EffectControl::hitEnd() {
    // A copy, because the callback may start the next hit, and that overwrites _onDone.
    auto done = _onDone;
    _defender->onHurt(fn(guard([this, done] {
                          if (_last && done) done.call({});
                      })),
                      _damage);
}

// Empties the caller's member first, while held keeps the clip alive until it has left its parent.
// A member that is already null means there is nothing to end.
void EffectControl::endClip(platform::Ref<Clip>& clip) {
    if (!clip) return;
    platform::Ref<Clip> held = clip;
    clip = nullptr;
    held->setLoop(false);
    held->stop();
    // The clip is the animation cache's one object for its name and is shown again by the next
    // effect: it leaves the field without being disposed (a disposed clip has no frames left).
    held->removeFromParent();
}

// The steps are written last first, since each lambda captures the one that follows it: swell for
// 0.1, pause for 0.5, normalAttack, shrink for 0.1 back to restY, then onDone. The captured Refs
// keep both fighters alive until the chain is done.
void EffectControl::critAttack(Fighter* attacker, Fighter* defender, int32_t damage,
                               platform::Function onDone, bool isSelf) {
    _type = 2;
    _last = true;
    platform::Ref<Fighter> att(attacker);
    platform::Ref<Fighter> def(defender);
    // Stays set until the shrink has ended, so that destroyAll can restore scale and y from any
    // point in the chain.
    _critFighter = att;
    _critY = attacker->y();
    // The edge facing the other side stays: a point p at scale 1 stands at y' + (p - y) * s
    // when the fighter (scaled about its pivot, which stands at its position) is at y'.
    double grownY = _critY;
    if (auto* parent = attacker->parent()) {
        const auto rest = attacker->getBounds(parent);
        const double edge = isSelf ? rest.y : rest.y + rest.height;
        // For a player's fighter at y 500 with its top edge at 440 this gives 440 - (440 - 500) *
        // 1.2 = 512, and the swollen top stands at 512 - 60 * 1.2 = 440 again. A fighter without a
        // parent has no bounds to measure here and swells about its own y.
        grownY = edge - (edge - _critY) * CRIT_SCALE;
    }
    const double restY = _critY;
    auto critEnd = guard([this, att, onDone, restY] {
        _tw =
            motion::MotionTween::to(att.get(), 0.1,
                                    motion::core::Vars::of({{"scaleX", 1},
                                                            {"scaleY", 1},
                                                            {"y", restY},
                                                            {"onComplete", fn(guard([this, onDone] {
                                                                 _critFighter = nullptr;
                                                                 if (_last && onDone)
                                                                     onDone.call({});
                                                             }))}}));
    });
    auto afterPause = guard([this, att, def, damage, isSelf, critEnd] {
        normalAttack(att.get(), def.get(), damage, fn(critEnd), isSelf);
    });
    auto afterGrow = guard([this, att, afterPause] {
        // A tween that changes no property serves as the pause; being held in _tw, it can be
        // killed by destroyAll like the others.
        _tw = motion::MotionTween::to(att.get(), 0.5,
                                      motion::core::Vars::of({{"onComplete", fn(afterPause)}}));
    });
    _tw = motion::MotionTween::to(attacker, 0.1,
                                  motion::core::Vars::of({{"scaleX", CRIT_SCALE},
                                                          {"scaleY", CRIT_SCALE},
                                                          {"y", grownY},
                                                          {"onComplete", fn(afterGrow)}}));
}

// Runs formation, portrait band, fire and clip, the defender's hit, then the way back; the lambdas
// are again built from the last step to the first. onLayOver is called once the formation stands,
// onEnd once the layout is reverted. Both fighters are hidden while the band plays.
void EffectControl::singleSkillAttack(engine::display::Sprite* layer, Fighter* attacker,
                                      Fighter* defender, int32_t skillId, int32_t damage,
                                      bool isSelf, platform::Function onLayOver,
                                      platform::Function onEnd) {
    _type = 3;
    _last = true;
    platform::Ref<engine::display::Sprite> lay(layer);
    platform::Ref<Fighter> att(attacker);
    platform::Ref<Fighter> def(defender);
    auto wayBack = guard([this, onEnd] {
        if (_last && onEnd) onEnd.call({});
    });
    auto hurtEnd = guard([this, att, def, wayBack] {
        BattleLayout::revertBattleLayout(att.get(), {def}, fn(wayBack));
        destorySkillBg();
    });
    auto animEnd = guard([def, damage, hurtEnd] { def->onHurt(fn(hurtEnd), damage); });
    auto portraitEnd = guard([this, lay, att, def, skillId, isSelf, animEnd] {
        addSkillBg(att.get());
        att->setVisible(true);
        def->setVisible(true);
        addSkillAnimation(lay.get(), skillId, fn(animEnd), true, isSelf);
    });
    auto formed = guard([this, lay, att, def, onLayOver, portraitEnd] {
        if (onLayOver) onLayOver.call({});
        att->setVisible(false);
        def->setVisible(false);
        addCardShow(lay.get(), att.get(), fn(portraitEnd));
    });
    // The player's fighter is the first argument whoever attacks: the layout goes by side, not by
    // role.
    if (isSelf)
        BattleLayout::singleSkillLayout(attacker, defender, fn(formed));
    else
        BattleLayout::singleSkillLayout(defender, attacker, fn(formed));
}

void EffectControl::groupSkillAttack(engine::display::Sprite* layer, Fighter* attacker,
                                     const Fighters& targets, int32_t index, int32_t skillId,
                                     const platform::Json& hurts, bool,
                                     platform::Function onLayOver, platform::Function onEnd) {
    _type = 4;
    _last = true;
    platform::Ref<engine::display::Sprite> lay(layer);
    platform::Ref<Fighter> att(attacker);
    // Shared by all copies of hurtEnd, one of which goes to each target. With three targets, the
    // first hit to end sets it to false and starts the way back, and the other two return at once;
    // without it the layout would be reverted three times.
    auto guardUp = std::make_shared<bool>(true);
    auto wayBack = guard([this, onEnd] {
        if (_last && onEnd) onEnd.call({});
    });
    auto hurtEnd = guard([this, att, targets, guardUp, wayBack] {
        if (!*guardUp) return;
        *guardUp = false;
        BattleLayout::revertBattleLayout(att.get(), targets, fn(wayBack));
        destorySkillBg();
    });
    // An empty group has no hits: the way back follows the skill's clip at once.
    auto animEnd = guard([targets, hurts, hurtEnd] {
        if (targets.empty()) hurtEnd();
        for (const auto& target : targets)
            target->onHurt(fn(hurtEnd), getGrouCutHp(hurts, target->index()));
    });
    auto portraitEnd = guard([this, lay, att, targets, skillId, animEnd] {
        att->setVisible(true);
        addSkillBg(att.get());
        for (const auto& target : targets) target->setVisible(true);
        // With single false the last argument is not read, so the clip stands the same way for
        // either side.
        addSkillAnimation(lay.get(), skillId, fn(animEnd), false, true);
    });
    auto formed = guard([this, lay, att, targets, onLayOver, portraitEnd] {
        if (onLayOver) onLayOver.call({});
        for (const auto& target : targets) target->setVisible(false);
        addCardShow(lay.get(), att.get(), fn(portraitEnd));
    });
    BattleLayout::groupSkillLayout(attacker, targets, index, fn(formed));
}

// From [[2, 150.7], [3, -5]] index 2 gives 150, index 3 gives 0 and index 4, which has no pair,
// gives 0. Indexes are compared as doubles, so 2.0 matches 2.
int32_t EffectControl::getGrouCutHp(const platform::Json& hurts, int32_t index) {
    if (!hurts.is_array()) return 0;
    for (const auto& pair : hurts) {
        if (!pair.is_array() || pair.size() < 2) continue;
        const auto& at = pair[0];
        if (!at.is_number() || at.get<double>() != static_cast<double>(index)) continue;
        const auto& damage = pair[1];
        if (!damage.is_number()) return 0;
        const double d = damage.get<double>();
        // Written as a negation so that NaN gives 0 too. The upper limit is tested before the
        // cast, because casting a double beyond the range of int32_t is undefined.
        if (!(d > 0)) return 0;
        return d >= 2147483647.0 ? 2147483647 : static_cast<int32_t>(d);
    }
    return 0;
}

// Both ways out call onDone with the stage at FRAME_RATE: at once when there is no clip, otherwise
// from the clip's complete function. A single-target clip goes to y 700, or upside down to 300 for
// the other side; a group clip goes just below the middle, at 490 on a stage 960 high.
void EffectControl::addSkillAnimation(engine::display::Sprite* layer, int32_t skillId,
                                      platform::Function onDone, bool single, bool isSelf) {
    const std::string name = "skill_" + std::to_string(animationId(skillId));
    auto* clip = managers::AnimationManager::gi()->getAnimationAnim(name, 0);
    if (!clip) {
        // Many skills have no clip of their own: the skill goes on at once.
        platform::trace("EffectControl: no skill clip \"" + name + "\"");
        setFrameRate(FRAME_RATE);
        if (onDone) onDone.call({});
        return;
    }
    setFrameRate(SKILL_FRAME_RATE);
    _skillAnim = clip;
    layer->addChild(clip);
    if (single) {
        clip->setScaleY(isSelf ? 1 : -1);
        clip->setY(isSelf ? 700 : 300);
    } else {
        clip->setY(Global::stageHeight / 2 + 10);
    }
    clip->setX(Global::stageWidth / 2 + 20);
    clip->setVisible(true);
    clip->setLoop(false);
    clip->setCompleteFunction(fn(guard([this, onDone] {
        endClip(_skillAnim);
        setFrameRate(FRAME_RATE);
        if (onDone) onDone.call({});
    })));
    clip->play();
}

// The band is made for the first skill and kept for later ones, which change only its card picture
// and callback.
void EffectControl::addCardShow(engine::display::Sprite* layer, Fighter* fighter,
                                platform::Function onDone) {
    if (!_cardSkillBef) {
        _cardSkillBef = platform::make<TriggerSkillPerson>(fighter->texture());
        _cardSkillBef->setY((Global::stageHeight - TriggerSkillPerson::rectHeight) / 2);
    } else {
        _cardSkillBef->setCardTexture(fighter->texture());
    }
    // The band owns this callback, so it refers to the band without holding it.
    TriggerSkillPerson* band = _cardSkillBef.get();
    _cardSkillBef->onShowComp = fn(guard([band, onDone] {
        band->removeFromParent();
        if (onDone) onDone.call({});
    }));
    layer->addChild(_cardSkillBef.get());
    _cardSkillBef->playAnim();
}

// While _huoBg is set, a further call only moves the same clip to the given fighter. Index 0 puts
// it behind the fighter's other children. Without a clip the skill simply goes on with no fire.
void EffectControl::addSkillBg(Fighter* fighter) {
    if (!_huoBg) {
        auto* clip = managers::AnimationManager::gi()->getAnimationAnim("skillhuo", 1);
        if (!clip) {
            platform::trace("EffectControl: no fire clip \"skillhuo\"");
            return;
        }
        _huoBg = clip;
        clip->play();
        clip->setVisible(true);
        clip->setScaleX(1.63);
        clip->setScaleY(1.63);
        clip->setX(-35);
        clip->setY(-30);
    }
    fighter->addChildAt(_huoBg.get(), 0);
}

// A second call finds _huoBg null and does nothing, as when destroyAll follows a skill that has
// already ended. Emptying the member makes the next addSkillBg fetch the clip and set it visible
// again.
void EffectControl::destorySkillBg() {
    if (!_huoBg) return;
    platform::Ref<Clip> held = _huoBg;
    _huoBg = nullptr;
    held->setLoop(false);
    held->stop();
    held->setVisible(false);
    held->removeFromParent();
}

void EffectControl::destroyAll() {
    _last = false;
    // Moved on before anything is stopped, so that a guarded step set off by the stopping below
    // does nothing.
    _generation.next();
    _btTime = 0;
    // A skill clip cut short leaves the stage at 24 frames a second, and its complete function
    // will no longer put that back.
    setFrameRate(FRAME_RATE);
    if (_intervalId) platform::utils::clearInterval(_intervalId);
    _intervalId = 0;
    if (_attacker) _attacker->setRotation(0);
    if (_critFighter) {
        // The tweens go first, or a running one would write over the scale and y set next.
        motion::MotionTween::killTweensOf(_critFighter.get());
        _critFighter->setScaleX(1);
        _critFighter->setScaleY(1);
        _critFighter->setY(_critY);
        _critFighter = nullptr;
    }
    // A critical hit has _type 2 until normalAttack sets 1, so the two values share one clean-up.
    if (_type == 1 || _type == 2) {
        if (_tw) _tw->kill();
        _tw = nullptr;
        if (_attAnim) {
            platform::Ref<Clip> held = _attAnim;
            _attAnim = nullptr;
            held->stop();
            held->setVisible(false);
            // The cached clip will be shown again, so it must not keep the callback of the effect
            // that was stopped.
            held->setCompleteFunction(nullptr);
            held->removeFromParent();
        }
    }
    if (_type == 3 || _type == 4) {
        BattleLayout::destroy();
        if (_cardSkillBef) {
            _cardSkillBef->destroy();
            _cardSkillBef->onShowComp = nullptr;
            _cardSkillBef->removeFromParent();
        }
        if (_skillAnim) {
            platform::Ref<Clip> held = _skillAnim;
            _skillAnim = nullptr;
            held->stop();
            held->setCompleteFunction(nullptr);
            held->removeFromParent();
        }
        destorySkillBg();
    }
    _attacker = nullptr;
    _defender = nullptr;
    _onDone = nullptr;
}

}  // namespace game::gameScene::battle::manager
