#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "game/gameScene/battle/item/BattleCardItem.h"
#include "motion/MotionTween.h"
#include "platform/Function.h"

namespace game::gameScene::battle::manager {

// The formations of a skill: the fighters involved leave their places for the points of a ring
// (the user of a group skill in its centre) and go back afterwards. Every move is a 0.5 s tween
// of x and y. Groups of one to seven targets follow the slot lists; eight targets take the eight
// points in order; an empty group moves only the user.
class BattleLayout {
public:
    BattleLayout() = delete;

    struct Point {
        int32_t x;
        int32_t y;
    };
    using Fighter = item::BattleCardItem;
    using Fighters = std::vector<platform::Ref<Fighter>>;

    static constexpr double MOVE_SECONDS = 0.5;
    static constexpr std::array<Point, 8> itemPos{{{282, 192},
                                                   {444, 278},
                                                   {502, 432},
                                                   {444, 586},
                                                   {282, 672},
                                                   {116, 586},
                                                   {62, 432},
                                                   {116, 278}}};
    static constexpr std::array<Point, 6> item6Pos{
        {{282, 220}, {473, 337}, {472, 535}, {282, 640}, {90, 535}, {90, 337}}};
    static constexpr Point centerPos{282, 416};

    // The ring slots of a group of n targets (1 to 8).
    static const std::vector<int32_t>& personIdxs(int32_t n);
    // The point a group of n targets gives to its slot-th target.
    static Point slotPoint(int32_t n, int32_t slot);
    // The order the targets take the slots in: from the acting index on, then those below it.
    static Fighters targetOrder(const Fighters& targets, int32_t index);

    static void singleSkillLayout(Fighter* own, Fighter* rival, platform::Function onDone);
    static void groupSkillLayout(Fighter* user, const Fighters& targets, int32_t index,
                                 platform::Function onDone);
    static void revertBattleLayout(Fighter* user, const Fighters& others,
                                   platform::Function onDone);
    static void layItem(int32_t n, Fighter* fighter, int32_t index, int32_t slot);
    // Stops the user's move and the last target's.
    static void destroy();

private:
    static platform::Ref<motion::MotionTween> move(Fighter* fighter, Point to,
                                                   platform::Function onDone = nullptr);

    static inline platform::Ref<motion::MotionTween> _atttw;
    static inline platform::Ref<motion::MotionTween> _deftw;
};

}  // namespace game::gameScene::battle::manager
