#pragma once

#include <cstdint>

namespace game::ui {

// What the card widgets read of a card record: an owned card shows its current values, a
// card's static data its base values.
struct CardFigures {
    bool owned = false;
    int32_t cardId = 0;
    int32_t hp = 0;
    int32_t atk = 0;
    int32_t def = 0;
    int32_t wis = 0;
    int32_t baseHp = 0;
    int32_t baseAtk = 0;
    int32_t baseDef = 0;
    int32_t baseWis = 0;
};

}  // namespace game::ui
