#pragma once

#include <cstdint>
#include <vector>

#include "game/model/CardVo.h"
#include "game/model/EquipmentVo.h"
#include "game/model/SkillVo.h"
#include "platform/Object.h"
#include "platform/Value.h"

namespace game::utils {

// Sorts the game's lists in place by a mode number. Its rarity comparators put "A" first; the
// skill and equipment managers have comparators of the same names that put "D" first.
class ArraySort {
public:
    using CardList = std::vector<platform::Ref<model::CardVo>>;
    using EquipList = std::vector<platform::Ref<model::EquipmentVo>>;
    using SkillList = std::vector<platform::Ref<model::SkillVo>>;

    static constexpr int32_t COMM_SORT = 100;
    static constexpr int32_t CARD_RARITY = 1;
    static constexpr int32_t EQUIP_RARITY = 2;
    static constexpr int32_t SKILL_RARITY = 3;
    static constexpr int32_t SHADOW_LIST = 4;
    static constexpr int32_t CARD_LIST = 5;

    ArraySort() = delete;

    // A mode that does not sort this kind of list leaves it unchanged.
    static void sortArray(int32_t mode, CardList& list);
    static void sortArray(int32_t mode, EquipList& list);
    static void sortArray(int32_t mode, SkillList& list);
    // Plain records (COMM_SORT); a JSON value that is no list is left alone.
    static void sortArray(int32_t mode, std::vector<platform::Json>& list);
    static void sortArray(int32_t mode, platform::Json& list);

    // Larger "id" first.
    static int32_t sortById(const platform::Json& a, const platform::Json& b);
    // The higher level first (−1 or 1); at one level the templates' rarity codes (order 2)
    // compared, "A" first.
    static int32_t sortCardVOByRarity(const model::CardVo& a, const model::CardVo& b);
    // −1 when either card stands in the line-up, else 0.
    static int32_t sortCardList(const model::CardVo& a, const model::CardVo& b);
    static int32_t sortEquipByRarity(const model::EquipmentVo& a, const model::EquipmentVo& b);
    static int32_t sortSkillByRarity(const model::SkillVo& a, const model::SkillVo& b);
    // The one with enough fragments for a breakthrough first; else `sortCardVOByRarity`.
    static int32_t sortShadowList(const model::CardVo& a, const model::CardVo& b);
};

}  // namespace game::utils
