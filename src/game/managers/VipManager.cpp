/*
 * Holds the daily purchase and price tables of the energy and power buy-back and answers questions
 * about VIP levels. The feature checks read the player's current level from UserInfo at each call,
 * while the two table helpers work on their arguments. The allowance from purchasesPerDay is what
 * nextPurchasePrice expects as allowed.
 */
#include "game/managers/VipManager.h"

#include <algorithm>
#include <string>

#include "game/managers/UserInfo.h"
#include "game/tools/Record.h"

namespace game::managers {
namespace {

using game::tools::Record;
using Json = platform::Json;

Json purchaseTable() {
    return Json{{"2", 2},  {"3", 3},   {"4", 4},   {"5", 6},   {"7", 15}, {"8", 15},
                {"9", 25}, {"10", 25}, {"11", 25}, {"12", 25}, {"13", 25}};
}

Json costTable() {
    Json table = Json::object();
    for (int i = 1; i <= 25; ++i)
        table[std::to_string(i)] = i <= 2 ? 20 : i <= 5 ? 40 : i <= 14 ? 80 : 200;
    return table;
}

int32_t vip() {
    return UserInfo::gi().vipLevel;
}

}  // namespace

const Json VipManager::recoveEnergy = purchaseTable();
const Json VipManager::recovePower = purchaseTable();
const Json VipManager::recoveEnergyCost = costTable();
const Json VipManager::recovePowerCost = costTable();

int32_t VipManager::getOpenBoxNumByVip(int32_t n) {
    if (vip() < 3) return 1;
    if (vip() < 5) return 10;
    // n matters only from level 5 on: 40 held gives 40, 250 gives 100.
    return std::min(n, 100);
}

bool VipManager::getIsClickJumpBattle() {
    return vip() > 2;
}

bool VipManager::getContinueBattle() {
    return vip() > 2;
}

bool VipManager::quickStrenEquip() {
    return vip() > 2;
}

bool VipManager::clearBattleTime() {
    return vip() > 2;
}

int32_t VipManager::purchasesPerDay(const Json& table, int32_t vipLevel) {
    // The entry of the highest level not above vipLevel.
    int64_t best = -1;
    int32_t count = 0;
    if (!table.is_object()) return 0;
    for (const auto& [key, value] : table.items()) {
        const int32_t level = Record::intValue(Json(key));
        // Keeping the best level so far makes the result independent of key order, as text order
        // puts "10" before "2". In purchaseTable, level 6 falls back to the entry of 5 and gives
        // 6.
        if (level <= vipLevel && level > best) {
            best = level;
            count = Record::intValue(value);
        }
    }
    return count;
}

int32_t VipManager::nextPurchasePrice(const Json& costTable, int32_t allowed, int32_t left) {
    // With 6 allowed and 2 left, 4 are used, so the next is number 5, priced 40. Widening first
    // keeps the arithmetic from overflowing.
    const int64_t number = static_cast<int64_t>(allowed) - left + 1;
    const Json* price = Record::member(costTable, std::to_string(number));
    return price ? Record::intValue(*price) : 0;
}

}  // namespace game::managers
