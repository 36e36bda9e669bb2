#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/display/Sprite.h"
#include "game/RunState.h"
#include "game/gameScene/battle/BattleGeneration.h"
#include "game/gameScene/battle/TriggerSkillPerson.h"
#include "game/gameScene/battle/item/BattleCardItem.h"
#include "motion/MotionTween.h"
#include "platform/Function.h"
#include "platform/Value.h"
#include "vex/anim/display/AnimMovieClip.h"

namespace game::model {
class SkillVo;
}

namespace game::gameScene::battle::manager {

// Plays one action of the battle record on the field: a normal attack (tilt on a 50 ms timer of
// three ticks, then the hit clip and the defender's hit), a critical one (swell, pause, normal
// attack, shrink) and the skills (formation, portrait band, fire behind the user, the skill's
// clip at 24 frames a second, the hits, the way back). One effect runs at a time.
// `destroyAll` ends whatever runs: every timer, tween and clip end of an effect carries the
// generation it was started in and does nothing once `destroyAll` has moved it on, and a
// fighter it stops in a swell or tilt stands at its place, size and angle again.
//
// A critical hit's swell keeps the fighter's edge that faces the other side where it stands
// (the player's top, the rival's bottom): it grows away from the fighters across, which stand
// close to it in a one-row layout.
class EffectControl : public platform::Object {
public:
    using Fighter = item::BattleCardItem;
    using Fighters = std::vector<platform::Ref<Fighter>>;
    using Clip = vex::anim::display::AnimMovieClip;

    static constexpr double TICK_MS = 50;
    static constexpr double SKILL_FRAME_RATE = 24;
    static constexpr double FRAME_RATE = 60;
    static constexpr double CRIT_SCALE = 1.2;

    static EffectControl* gi();
    // Put back by `resetGame()`: forgets the instance.
    static const RunState::Entry runState;
    PLATFORM_CLASS_NAME("game.gameScene.battle.manager::EffectControl")

    void normalAttack(Fighter* attacker, Fighter* defender, int32_t damage,
                      platform::Function onDone, bool isSelf);
    void critAttack(Fighter* attacker, Fighter* defender, int32_t damage, platform::Function onDone,
                    bool isSelf);
    void singleSkillAttack(engine::display::Sprite* layer, Fighter* attacker, Fighter* defender,
                           int32_t skillId, int32_t damage, bool isSelf,
                           platform::Function onLayOver, platform::Function onEnd);
    void groupSkillAttack(engine::display::Sprite* layer, Fighter* attacker,
                          const Fighters& targets, int32_t index, int32_t skillId,
                          const platform::Json& hurts, bool isSelf, platform::Function onLayOver,
                          platform::Function onEnd);
    // The damage of the first pair [index, damage] whose index equals index numerically; pairs
    // that are no list are skipped; 0 when none matches.
    static int32_t getGrouCutHp(const platform::Json& hurts, int32_t index);
    void addSkillAnimation(engine::display::Sprite* layer, int32_t skillId,
                           platform::Function onDone, bool single, bool isSelf);
    void addCardShow(engine::display::Sprite* layer, Fighter* fighter, platform::Function onDone);
    void addSkillBg(Fighter* fighter);
    void destorySkillBg();
    void destroyAll();

    // The clip of a skill id: the alias table's value for it when it has one.
    static int32_t animationId(int32_t skillId);
    // A group skill and a single-target skill above rarities C and D show a clip of their own;
    // those lesser single-target skills are shown as a critical hit.
    static bool showsSkillClip(const model::SkillVo& skill);
    // Makes, before a battle plays, every clip its actions can show (the hit, the fire behind a
    // skill's attacker, each skill's own): a clip made on first use reads its pictures in the
    // frame that shows it.
    static void prepareClips(const platform::Json& actions);
    // Forgets the clips prepareClips made that nothing shows, and the pictures no clip holds any
    // longer: the next battle prepares its own before it plays.
    static void releaseClips();
    // The clips prepareClips made that the cache still holds.
    static std::vector<Clip*> preparedClipList();

    int32_t type() const { return _type; }
    TriggerSkillPerson* cardSkillBef() const { return _cardSkillBef.get(); }
    Clip* attAnim() const { return _attAnim.get(); }
    Clip* skillAnim() const { return _skillAnim.get(); }
    Clip* huoBg() const { return _huoBg.get(); }

private:
    EffectControl() = default;
    // A callback that runs only while the generation it was made in is current.
    std::function<void()> guard(std::function<void()> fn);
    void tick();
    void hitClip();
    void hitEnd();
    static void setFrameRate(double rate);
    void endClip(platform::Ref<Clip>& clip);

    int32_t _type = 0;
    bool _last = true;
    BattleGeneration _generation;
    uint32_t _intervalId = 0;
    int32_t _btTime = 0;
    platform::Ref<motion::MotionTween> _tw;
    platform::Ref<Clip> _attAnim;
    platform::Ref<Clip> _skillAnim;
    platform::Ref<TriggerSkillPerson> _cardSkillBef;
    platform::Ref<Clip> _huoBg;

    // The fighter of the critical hit under way and the y it stands at.
    platform::Ref<Fighter> _critFighter;
    double _critY = 0;

    // The normal hit under way.
    platform::Ref<Fighter> _attacker;
    platform::Ref<Fighter> _defender;
    int32_t _damage = 0;
    bool _isSelf = true;
    platform::Function _onDone;
};

}  // namespace game::gameScene::battle::manager
