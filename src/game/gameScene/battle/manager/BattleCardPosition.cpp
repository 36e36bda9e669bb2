/*
 * Computes the standing places of a line-up from fixed pixel tables and puts a fighter there. The
 * base y depends on the side, the size of the line-up and, from six fighters on, the row;
 * `placeOf` adds the spread in x and the stagger in y for each line-up size.
 */
#include "game/gameScene/battle/manager/BattleCardPosition.h"

#include "game/gameScene/battle/item/BattleCardItem.h"

namespace game::gameScene::battle::manager {

int32_t BattleCardPosition::getPosByNum(int32_t maxNum, bool isSelf, int32_t pos) {
    if (maxNum < 6) return isSelf ? 480 : 300;
    if (pos < 4) return isSelf ? 320 : 150;
    return isSelf ? 770 : 600;
}

int32_t BattleCardPosition::getBatCardMoveY(bool isSelf, int32_t maxNum, int32_t pos) {
    if (maxNum < 6) return isSelf ? 750 : 100;
    if (pos < 4) return isSelf ? 660 : 100;
    return isSelf ? 740 : 150;
}

void BattleCardPosition::placeOf(int32_t i, int32_t maxNum, bool isSelf, int32_t& x, int32_t& y) {
    // An empty line-up is placed like a single fighter instead of falling into the two-row
    // default.
    if (maxNum < 1) maxNum = 1;
    const int32_t base = getPosByNum(maxNum, isSelf, i);
    switch (maxNum) {
        case 1:
            x = 260;
            y = base;
            break;
        case 2:
            x = 156 + 200 * i;
            y = base - 20 * i;
            break;
        case 3:
            x = 116 + 150 * i;
            y = base - 20 * i;
            break;
        case 4:
            x = 50 + 140 * i;
            y = (i == 0 || i == 3) ? base + 10 : base - 30;
            break;
        case 5:
            x = 10 + 125 * i;
            y = i % 2 == 0 ? base + 20 : base - 20;
            break;
        default:
            // Own fighter 5 of 8 stands in the second row: x = 140 + 110 * 1 = 250, y = 770 - 20 *
            // 5 = 670.
            x = (i <= 3 ? 90 : 140) + 110 * (i % 4);
            y = base - 20 * i;
            break;
    }
}

void BattleCardPosition::setBattleSceneCardPos(item::BattleCardItem* item, int32_t pos,
                                               int32_t maxNum, int32_t, bool isSelf) {
    int32_t x = 0;
    int32_t y = 0;
    placeOf(pos, maxNum, isSelf, x, y);
    // posX and posY keep the home place while x and y are tweened;
    // `BattleLayout::revertBattleLayout` moves the fighter back to them.
    item->posX = x;
    item->posY = y;
    item->setX(x);
    item->setY(y);
    // At full size, also after a finale that stood it smaller.
    item->setScaleX(1);
    item->setScaleY(1);
}

}  // namespace game::gameScene::battle::manager
