#include "game/net/Gameinitialization.h"

#include "game/Const.h"
#include "game/managers/ActivityManager.h"
#include "game/managers/CardManager.h"
#include "game/managers/EquipmentManager.h"
#include "game/managers/FightingTeamManager.h"
#include "game/managers/ItemManager.h"
#include "game/managers/SkillManager.h"
#include "game/managers/UserInfo.h"
#include "game/tools/Record.h"

namespace game::net {
namespace {

using platform::Json;

const Json& member(const Json& data, const char* key) {
    static const Json none;
    const Json* value = tools::Record::member(data, key);
    return value ? *value : none;
}

}  // namespace

void Gameinitialization::setLoginData(const Json& data) {
    using namespace managers;
    Const::userCards.clear();
    Const::userEquips.clear();
    Const::userSkills.clear();

    const Json& userInfo = member(data, "user_info");
    auto& user = UserInfo::gi();
    user.setData(userInfo);
    user.setRecoverTime(member(data, "energy_recover_time"), member(data, "power_recover_time"));
    user.initFormationArr(member(data, "user_formations"));
    user.recover_energy_time = tools::Record::intField(data, "user_can_buy_energy_times");
    user.recover_power_time = tools::Record::intField(data, "user_can_buy_power_times");
    FightingTeamManager::gi().setData(member(data, "deck_info"));
    auto& cards = CardManager::gi();
    cards.mainCardId = tools::Record::intField(userInfo, "myCardId");
    cards.refreshUserCards(member(data, "user_cards"));
    cards.cardShadowData = member(data, "user_cards_shadow");
    EquipmentManager::gi().initAllEquipment(member(data, "equipments_list"));
    SkillManager::gi().initAllSkills(member(data, "skills_list"));
    ItemManager::gi().initAllItems(member(data, "user_items"));
    ItemManager::gi().initEquipMapItems(member(data, "equipment_paper"));
    const Json& chapters = member(data, "skill_block_list");
    ActivityManager::skillChapData = chapters.is_array() ? chapters : Json::array();
    ActivityManager::saveChapterData(member(data, "user_block_items"));
    SkillManager::gi().countSameSkillType(chapters);
}

}  // namespace game::net
