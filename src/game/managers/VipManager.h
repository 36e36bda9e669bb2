#pragma once

#include <cstdint>

#include "platform/Value.h"

namespace game::managers {

// The per-VIP tables of the energy and power buy-back and the VIP levels from which
// conveniences open. The tables are keyed by text ("5", not 5) and stay as given; the
// helpers answer for levels the tables leave out.
class VipManager {
public:
    VipManager() = delete;
    using Json = platform::Json;

    // VIP level -> purchases a day; purchase number of the day -> its price.
    static const Json recoveEnergy;
    static const Json recovePower;
    static const Json recoveEnergyCost;
    static const Json recovePowerCost;
    static constexpr int32_t openTen = 3;
    static constexpr int32_t openHan = 5;
    static constexpr int32_t jumpBattle = 3;
    static constexpr int32_t dupContinueBattle = 3;
    static constexpr int32_t quickStrenVip = 3;
    static constexpr int32_t clearBattleVip = 3;

    // How many boxes one tap opens, n being the number held.
    static int32_t getOpenBoxNumByVip(int32_t n);
    static bool getIsClickJumpBattle();
    static bool getContinueBattle();
    static bool quickStrenEquip();
    static bool clearBattleTime();

    // Purchases a day at a VIP level: the table's entry, or the nearest lower level's when the
    // level has none; 0 below the first entry.
    static int32_t purchasesPerDay(const Json& table, int32_t vipLevel);
    // The price of the next purchase with left of allowed purchases still open today; 0 when
    // the cost table has no entry for it.
    static int32_t nextPurchasePrice(const Json& costTable, int32_t allowed, int32_t left);
};

}  // namespace game::managers
