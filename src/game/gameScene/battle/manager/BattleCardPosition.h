#pragma once

#include <cstdint>

namespace game::gameScene::battle::item {
class BattleCardItem;
}

namespace game::gameScene::battle::manager {

// Where the fighters of a line-up stand. maxNum is the larger side's count, so a smaller side
// takes the first places of the larger side's row; from six fighters a side stands in two rows
// of four, the second shifted right.
class BattleCardPosition {
public:
    BattleCardPosition() = delete;

    // Sets the fighter's posX, posY, x and y, at scale 1.
    static void setBattleSceneCardPos(item::BattleCardItem* item, int32_t pos, int32_t maxNum,
                                      int32_t count, bool isSelf);
    // The y of the staging row the fighter flies to before closing in.
    static int32_t getBatCardMoveY(bool isSelf, int32_t maxNum, int32_t pos);
    // The base y of the battle place.
    static int32_t getPosByNum(int32_t maxNum, bool isSelf, int32_t pos);
    // The battle place itself (x, y).
    static void placeOf(int32_t pos, int32_t maxNum, bool isSelf, int32_t& x, int32_t& y);
};

}  // namespace game::gameScene::battle::manager
