#pragma once

#include <cstdint>
#include <vector>

#include "platform/Value.h"

namespace game {

// Fixed game constants: item ids with a special meaning, the box link lists, the VIP tables of
// the story stages, the energy and power maxima and the handbook's id lists.
class Const {
public:
    Const() = delete;

    static constexpr int32_t userCoin = 1031;
    static constexpr int32_t userMoney = 1030;
    static constexpr const char* IOS = "ios";
    static constexpr const char* ANDROID = "android";
    static constexpr int32_t all_energy = 30;
    static constexpr int32_t all_power = 12;
    static const std::vector<int32_t> noOpenProps;
    static constexpr int32_t chNameCard = 1013;
    static constexpr int32_t highInherMed = 1010;
    static constexpr int32_t commInherMed = 1011;
    static constexpr int32_t potentialMed = 1029;
    static constexpr int32_t battleBook = 1009;
    static const std::vector<int32_t> muBoxLink;
    static const std::vector<int32_t> tongBoxLink;
    static const std::vector<int32_t> yinBoxLink;
    static const std::vector<int32_t> jinBoxLink;
    static constexpr int32_t energyMed = 1025;
    static constexpr int32_t powerMed = 1026;
    static constexpr int32_t equipchaperA = 1027;
    static constexpr int32_t equipchaperB = 1028;
    static constexpr int32_t equipMap = 1032;
    static const std::vector<int32_t> recruitHYBg;
    static const std::vector<int32_t> recruitHZBg;
    static constexpr int32_t vip_open_continueBattle = 3;
    // Keyed by the level's or count's text ("3", not 3).
    static const platform::Json vip_battle_cost;
    static const platform::Json vip_battle_clear;
    static constexpr int32_t vip_clear_battlecd = 30;
    static constexpr int32_t leader_head_ID = 2056;
    static const platform::Json skillLink;
    // Filled while the login data is taken over, for the picture pre-loading.
    static inline std::vector<int32_t> userCards;
    static inline std::vector<int32_t> userEquips;
    static inline std::vector<int32_t> userSkills;
    // The handbook, in its order.
    static const std::vector<int32_t> hyCards;
    static const std::vector<int32_t> hzCards;
    static const std::vector<int32_t> allSkills;
    static const std::vector<int32_t> allEquips;
};

}  // namespace game
