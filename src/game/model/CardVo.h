#pragma once

#include <cstdint>
#include <string_view>

#include "game/model/CardInfoVo.h"
#include "platform/Object.h"
#include "platform/Value.h"

namespace game::model {

// One card as the client shows it: an owned card (a card object of a reply), a template shown
// for information (a "cards" row, fromConfig true), a fragment entry or a reward. The record
// copies what the server sent and looks its template up; it derives only the skill property,
// the line-up flag and, when the card manager asks, the fragment state. It never changes the
// object it was built from: `obj` is its own copy.
class CardVo : public platform::Object {
public:
    using Json = platform::Json;

    // A null source counts as an empty object.
    explicit CardVo(const Json& source, bool fromConfig = false);
    PLATFORM_CLASS_NAME("model::CardVo")

    // Sets `property` from the source's "property": a number, or the "rate" of a record.
    void skillProperty(const Json& source);
    // `onDeck`: whether the line-up's template ids hold `cardId`.
    void checkIsOnDeck();
    // Copies `obj`'s value under key into the int field of that name when `obj` has the key.
    void setProperty(std::string_view key);

    // A new record built from card's `obj` alone (fromConfig false).
    static platform::Ref<CardVo> clone(const CardVo& card);
    // A record of zeros whose template is id 0.
    static platform::Ref<CardVo> createEmptyVo();

    Json obj;
    platform::Ref<CardInfoVo> info;
    int32_t cid = 0;
    int32_t userId = 0;
    int32_t cardId = 0;
    int32_t exp = 0;
    int32_t nextExp = 0;
    int32_t totalExp = 0;
    int32_t level = 0;
    int32_t hp = 0;
    int32_t atk = 0;
    int32_t def = 0;
    int32_t wis = 0;
    int32_t baseHp = 0;
    int32_t baseAtk = 0;
    int32_t baseDef = 0;
    int32_t baseWis = 0;
    int32_t money = 0;
    int32_t agi = 0;
    int32_t potence = 0;
    int32_t skillId = 0;
    int32_t property = 0;
    int32_t BSkillId1 = 0;
    int32_t BSkillId2 = 0;
    int32_t skillId2 = 0;
    int32_t skillId3 = 0;
    int32_t skillLevel = 0;
    int32_t skillLevel2 = 0;
    int32_t skillLevel3 = 0;
    int32_t skillExp = 0;
    int32_t skillExp2 = 0;
    int32_t skillExp3 = 0;
    int32_t skillMoney = 0;
    int32_t skillMoney2 = 0;
    int32_t skillMoney3 = 0;
    int32_t weapon = 0;
    int32_t weaponTypeId = 0;
    int32_t weaponLevel = 0;
    int32_t weaponMoney = 0;
    int32_t armor = 0;
    int32_t armorTypeId = 0;
    int32_t armorLevel = 0;
    int32_t armorMoney = 0;
    int32_t adorn = 0;
    int32_t adornTypeId = 0;
    int32_t adornLevel = 0;
    int32_t adornMoney = 0;
    int32_t breach = 0;
    int32_t createdAt = 0;
    int32_t updatedAt = 0;
    int32_t nosale = 0;
    bool onDeck = false;
    int32_t num = 0;
    int32_t amount = 0;
    // Fragment state, set by the card manager: 0 plain, 1 owned, 2 not owned.
    int32_t shaStatus = 0;
    bool hasRecruit = false;
    bool hasBreach = false;
    int32_t recruitNum = 0;
    int32_t breachNum = 0;
    int32_t addPotence = 0;
};

}  // namespace game::model
