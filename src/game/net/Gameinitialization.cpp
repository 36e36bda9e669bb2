#include "game/net/Gameinitialization.h"

#include "game/Const.h"
#include "game/Global.h"
#include "game/managers/ActivityManager.h"
#include "game/managers/CardManager.h"
#include "game/managers/EquipmentManager.h"
#include "game/managers/FightingTeamManager.h"
#include "game/managers/ItemManager.h"
#include "game/managers/SkillManager.h"
#include "game/managers/UserInfo.h"
#include "game/tools/Record.h"
#include "game/tools/Reply.h"

namespace game::net {
namespace {

using platform::Json;
using tools::Record;
using tools::Reply;

enum class Kind { LIST, OBJECT, COLLECTION };

// A member handed to a manager: a missing one goes on as null (the manager starts empty), one
// of another type than the manager reads does not go on (nullptr: the manager keeps what it
// held).
const Json* handedOver(const Json& data, const char* key, Kind kind) {
    static const Json none;
    if (!Record::hasOwn(data, key)) return &none;
    switch (kind) {
        case Kind::LIST:
            return Reply::listMember(data, key);
        case Kind::OBJECT:
            return Reply::objectMember(data, key);
        default:
            return Reply::collectionMember(data, key);
    }
}

}  // namespace

void Gameinitialization::setLoginData(const Json& data) {
    using namespace managers;
    Const::userCards.clear();
    Const::userEquips.clear();
    Const::userSkills.clear();

    auto& user = UserInfo::gi();
    auto& cards = CardManager::gi();
    if (const Json* userInfo = handedOver(data, "user_info", Kind::OBJECT)) {
        user.setData(*userInfo);
        cards.mainCardId = Reply::intField(*userInfo, "myCardId", cards.mainCardId);
    }
    user.setRecoverTime(handedOver(data, "energy_recover_time", Kind::OBJECT),
                        handedOver(data, "power_recover_time", Kind::OBJECT));
    if (const Json* formations = handedOver(data, "user_formations", Kind::OBJECT))
        user.initFormationArr(*formations);
    user.recover_energy_time =
        Reply::intField(data, "user_can_buy_energy_times", user.recover_energy_time);
    user.recover_power_time =
        Reply::intField(data, "user_can_buy_power_times", user.recover_power_time);
    if (const Json* deck = handedOver(data, "deck_info", Kind::OBJECT))
        FightingTeamManager::gi().setData(*deck);
    // A list kept as held is taken over again as it stands, so that the pre-load lists, made
    // afresh, still name what it holds.
    const Json* userCards = handedOver(data, "user_cards", Kind::LIST);
    cards.refreshUserCards(userCards ? *userCards : Json(cards.allCard()));
    if (const Json* list = handedOver(data, "user_cards_shadow", Kind::COLLECTION))
        cards.cardShadowData = *list;
    auto& equipment = EquipmentManager::gi();
    const Json* pieces = handedOver(data, "equipments_list", Kind::OBJECT);
    equipment.initAllEquipment(pieces ? *pieces : Json(equipment.allEquipment));
    auto& skills = SkillManager::gi();
    const Json* skillList = handedOver(data, "skills_list", Kind::LIST);
    skills.initAllSkills(skillList ? *skillList : Json(skills.allSkill));
    // The items are made of two members: unless both can be read, they stay as held.
    const Json* items = handedOver(data, "user_items", Kind::OBJECT);
    const Json* papers = handedOver(data, "equipment_paper", Kind::OBJECT);
    if (items && papers) {
        ItemManager::gi().initAllItems(*items);
        ItemManager::gi().initEquipMapItems(*papers);
    }
    if (const Json* chapters = handedOver(data, "skill_block_list", Kind::LIST))
        ActivityManager::skillChapData = chapters->is_array() ? *chapters : Json::array();
    if (const Json* fragments = handedOver(data, "user_block_items", Kind::COLLECTION))
        ActivityManager::saveChapterData(*fragments);
    SkillManager::gi().countSameSkillType(ActivityManager::skillChapData);
}

void Gameinitialization::takeOverHoldings(const Json& data) {
    using namespace managers;
    // Each list only of the type its manager reads: another leaves what is held.
    if (const Json* cards = Reply::listMember(data, "user_cards")) {
        CardManager::gi().refreshUserCards(*cards);
        Global::refreshCards = true;
    }
    if (const Json* shadow = Reply::collectionMember(data, "user_cards_shadow")) {
        CardManager::gi().cardShadowData = *shadow;
        Global::refreshCards = true;
    }
    if (const Json* pieces = Reply::objectMember(data, "equipments_list")) {
        EquipmentManager::gi().initAllEquipment(*pieces);
        Global::refreshEquips = true;
    }
    if (const Json* items = Reply::objectMember(data, "user_items")) {
        // The forge maps live among the items, and in "equipment_paper" when it comes along.
        ItemManager::gi().initAllItems(*items);
        if (const Json* papers = Reply::objectMember(data, "equipment_paper"))
            ItemManager::gi().initEquipMapItems(*papers);
    }
}

}  // namespace game::net
