#pragma once

#include <cstdint>

#include "platform/Object.h"
#include "platform/Value.h"

namespace game::model {

// One fighter of the battle being replayed, from an entry of the record's "unit_init".
class BattleCardVO : public platform::Object {
public:
    using Json = platform::Json;

    // Every key of entry that names a field is copied; then `totalHp` = `hp`. A null entry
    // gives zeros and a null `skill`.
    explicit BattleCardVO(const Json& entry = Json());

    int32_t cardId = 0;
    int32_t totalHp = 0;
    int32_t hp = 0;
    int32_t will = 0;
    int32_t rarity = 0;
    Json skill;
    int32_t index = 0;
};

}  // namespace game::model
