/*
 * Gathers the player's data from the managers into one Json value, so that two moments or two
 * sources can be compared with a single equality. The managers are read as they stand, and nothing
 * is loaded or changed by the reading. Most parts are plain arrays without field names, so a value
 * is known by its position, and both sides of a comparison must come from this same function. The
 * reset beside it returns the managers to their first state between such comparisons.
 */
#pragma once

#include "game/Const.h"
#include "game/RunState.h"
#include "game/managers/ActivityManager.h"
#include "game/managers/BattleManager.h"
#include "game/managers/CardManager.h"
#include "game/managers/DuplicateManager.h"
#include "game/managers/EquipmentManager.h"
#include "game/managers/FightingTeamManager.h"
#include "game/managers/ItemManager.h"
#include "game/managers/SkillManager.h"
#include "game/managers/UserInfo.h"

namespace game::testing {

// What the client holds of the player, as one value to compare: the account, the line-up, the
// cards, fragments, pieces, skills, items, stages, battle fighters and chapters, and the
// picture pre-load's lists.
inline platform::Json heldState() {
    using namespace managers;
    using platform::Json;
    const UserInfo& u = UserInfo::gi();
    Json state;
    // Positions carry the meaning here: a difference at index 4 is the coin, one at index 14 the
    // level. A new field put in the middle shifts the ones after it.
    state["user"] = {u.userid,
                     u.openid,
                     u.name,
                     u.money,
                     u.coin,
                     u.energy,
                     u.power,
                     u.myCardId,
                     u.vipLevel,
                     u.prestige,
                     u.titleId,
                     u.createdAt,
                     u.updatedAt,
                     u.last_salary,
                     u.level,
                     u.exp,
                     u.camp,
                     u.guide,
                     u.energy_recover_time,
                     u.enall_recover_time,
                     u.power_recover_time,
                     u.powall_recover_time,
                     u.recover_energy_time,
                     u.recover_power_time,
                     u.formationArr};
    const FightingTeamManager& team = FightingTeamManager::gi();
    state["team"] = {team.formationId, team.cardId1, team.cardId2, team.cardId3,
                     team.cardId4,     team.cardId5, team.cardId6, team.cardId7,
                     team.cardId8,     team.cardNum, team.deckArr};
    const CardManager& cards = CardManager::gi();
    state["cards"] = {cards.allCard(), cards.cardShadowData, cards.mainCardId};
    state["equipment"] = EquipmentManager::gi().allEquipment;
    state["skills"] = {SkillManager::gi().allSkill, SkillManager::gi().skillType};
    // The six item lists, 0 to 5, keep their own places, so an item that moved from one list to
    // another shows as a difference even when the item itself is the same.
    Json items = Json::array();
    for (int list = 0; list <= 5; ++list) {
        Json entries = Json::array();
        // The item behind the pointer is stored, so the comparison is by content and not by
        // address.
        for (const auto& item : ItemManager::gi().itemList(list)) entries.push_back(*item);
        items.push_back(std::move(entries));
    }
    state["items"] = std::move(items);
    Json stages = Json::object();
    for (const auto& [area, list] : DuplicateManager::gi().areaLists()) {
        Json missions = Json::array();
        for (const auto& m : list)
            missions.push_back({m->id, m->star, m->times, m->status, m->limit_time});
        // Json object keys are text, hence the area number as a string; the order of the missions
        // inside an area still counts.
        stages[std::to_string(area)] = std::move(missions);
    }
    state["stages"] = {std::move(stages), DuplicateManager::gi().missionNum,
                       DuplicateManager::enegyArr, DuplicateManager::areaOpenNum};
    // Both sides go into one flat list, own fighters first, with no mark between them; the order
    // alone tells the sides apart.
    Json fighters = Json::array();
    for (const auto* side : {&BattleManager::selfCards, &BattleManager::rivalCards})
        for (const auto& f : *side)
            fighters.push_back(
                {f->cardId, f->totalHp, f->hp, f->will, f->rarity, f->skill, f->index});
    state["fighters"] = std::move(fighters);
    state["chapters"] = {ActivityManager::skillChapData, ActivityManager::chapterData,
                         ActivityManager::chapterIcon, ActivityManager::chapItems,
                         ActivityManager::chapTypeNum};
    state["preload"] = {Const::userCards, Const::userEquips, Const::userSkills};
    return state;
}

// Every manager heldState reads back to its first state (with the rest of the game).
inline void resetHeldState() {
    // Resets the whole game and not just the managers read above, so other per-run state is lost
    // as well.
    game::resetGame();
}

}  // namespace game::testing
