/*
 * Moves fighters into a skill's formation and back to their home places with tweens. A group
 * layout orders its targets, turns each slot into a ring point and starts one tween per fighter.
 * The caller's callback hangs on the skill user's tween alone. The two static tween references are
 * shared by all layouts, and each new move replaces the one held before.
 */
#include "game/gameScene/battle/manager/BattleLayout.h"

#include "game/RunState.h"
#include "motion/core/Vars.h"

namespace game::gameScene::battle::manager {

// The list for n sits at n - 1, and n is clamped to 1 to 8 so the lookup stays in range. Three
// targets get ring points 0, 3 and 5.
const std::vector<int32_t>& BattleLayout::personIdxs(int32_t n) {
    static const std::vector<std::vector<int32_t>> lists{{0, 4},
                                                         {0, 4},
                                                         {0, 3, 5},
                                                         {0, 2, 4, 6},
                                                         {0, 2, 3, 5, 6},
                                                         {0, 1, 2, 3, 4, 5},
                                                         {0, 1, 2, 3, 5, 6, 7},
                                                         {0, 1, 2, 3, 4, 5, 6, 7}};
    if (n < 1) n = 1;
    if (n > 8) n = 8;
    return lists[static_cast<size_t>(n - 1)];
}

// Slot 1 of four targets maps to ring point 2, at (502, 432). Six targets use their own ring,
// whose six points match the indices 0 to 5 in their list. A slot outside the list gives the
// centre.
BattleLayout::Point BattleLayout::slotPoint(int32_t n, int32_t slot) {
    const auto& slots = personIdxs(n);
    if (slot < 0 || slot >= static_cast<int32_t>(slots.size())) return centerPos;
    const auto ring = static_cast<size_t>(slots[static_cast<size_t>(slot)]);
    return n == 6 ? item6Pos[ring] : itemPos[ring];
}

// Targets 1, 3, 4 with acting index 3 come out as 3, 4, 1; both passes keep the incoming order. If
// the first target already has the acting index, the list is returned unchanged.
BattleLayout::Fighters BattleLayout::targetOrder(const Fighters& targets, int32_t index) {
    if (targets.empty() || targets.front()->index() == index) return targets;
    Fighters order;
    for (const auto& t : targets)
        if (t->index() >= index) order.push_back(t);
    for (const auto& t : targets)
        if (t->index() < index) order.push_back(t);
    return order;
}

platform::Ref<motion::MotionTween> BattleLayout::move(Fighter* fighter, Point to,
                                                      platform::Function onDone) {
    if (onDone)
        return motion::MotionTween::to(
            fighter, MOVE_SECONDS,
            motion::core::Vars::of({{"x", to.x}, {"y", to.y}, {"onComplete", onDone}}));
    return motion::MotionTween::to(fighter, MOVE_SECONDS,
                                   motion::core::Vars::of({{"x", to.x}, {"y", to.y}}));
}

void BattleLayout::singleSkillLayout(Fighter* own, Fighter* rival, platform::Function onDone) {
    _atttw = move(own, itemPos[4], std::move(onDone));
    _deftw = move(rival, itemPos[0]);
}

void BattleLayout::groupSkillLayout(Fighter* user, const Fighters& targets, int32_t index,
                                    platform::Function onDone) {
    // The callback belongs to the user's move, so it also comes when there are no targets.
    _atttw = move(user, centerPos, std::move(onDone));
    const Fighters order = targetOrder(targets, index);
    const auto n = static_cast<int32_t>(order.size());
    // More targets than ring points: the rest keep their places.
    for (int32_t i = 0; i < n && i < 8; ++i)
        layItem(n, order[static_cast<size_t>(i)].get(), order[static_cast<size_t>(i)]->index(), i);
}

void BattleLayout::layItem(int32_t n, Fighter* fighter, int32_t, int32_t slot) {
    // Each target overwrites the reference, so after a group layout only the last target's tween
    // is held here.
    _deftw = move(fighter, slotPoint(n, slot));
}

// Relies on the posX and posY stored by `BattleCardPosition::setBattleSceneCardPos`; the callback
// again follows the user's tween.
void BattleLayout::revertBattleLayout(Fighter* user, const Fighters& others,
                                      platform::Function onDone) {
    _atttw = move(user, {user->posX, user->posY}, std::move(onDone));
    for (const auto& other : others) _deftw = move(other.get(), {other->posX, other->posY});
}

// May be called with no move held. Killing and dropping the references also lets go of the tweens
// kept from an earlier layout.
void BattleLayout::destroy() {
    if (_atttw) _atttw->kill();
    if (_deftw) _deftw->kill();
    _atttw = nullptr;
    _deftw = nullptr;
}

namespace {
const RunState::Entry battleLayoutRunState{RunState::Part::Screens, &BattleLayout::destroy};
}  // namespace

}  // namespace game::gameScene::battle::manager
