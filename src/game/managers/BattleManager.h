#pragma once

#include <cstdint>
#include <vector>

#include "game/model/BattleCardVO.h"
#include "platform/Object.h"
#include "platform/Value.h"

namespace game::managers {

// The fighters of both sides of the battle being replayed and the line-up indices of the fallen
// ones. The battle replay fills and empties these lists; the class has no rules of its own.
class BattleManager : public platform::Object {
public:
    using Json = platform::Json;
    using Fighters = std::vector<platform::Ref<game::model::BattleCardVO>>;

    static inline Fighters selfCards;
    static inline Fighters rivalCards;
    static inline std::vector<int32_t> sfailCardIdxs;
    static inline std::vector<int32_t> rfailCardIdxs;

    // Replaces one side's fighters by one new record per entry of units, in order.
    static void setBattleCardData(const Json& units, bool isSelf = true);
    // Notes a fallen fighter's index once per side, in the order they fell.
    static void saveFailCardIdx(int32_t index, bool isSelf);
    // Empties all four lists (program end, tests).
    static void reset();
};

}  // namespace game::managers
