#include "game/model/CardVo.h"

#include <algorithm>
#include <string>

#include "game/managers/FightingTeamManager.h"
#include "game/tools/FieldTable.h"
#include "game/tools/Record.h"

namespace game::model {
namespace {

using platform::Json;
using tools::Record;
using Fields = tools::FieldTable<CardVo>;

template <int32_t CardVo::*F>
void intInto(CardVo& r, const Json& v) {
    r.*F = Record::intValue(v);
}

// A count that later sums build on: clamped, never wrapped.
template <int32_t CardVo::*F>
void countInto(CardVo& r, const Json& v) {
    r.*F = Record::countValue(v);
}

// The keys the constructor reads, and the ones `setProperty` may copy.
const Fields& fields() {
    static const Fields table{
        {"cid", intInto<&CardVo::cid>},
        {"userId", intInto<&CardVo::userId>},
        {"cardId", intInto<&CardVo::cardId>},
        {"exp", intInto<&CardVo::exp>},
        {"nextExp", intInto<&CardVo::nextExp>},
        {"totalExp", intInto<&CardVo::totalExp>},
        {"level", intInto<&CardVo::level>},
        {"breach", countInto<&CardVo::breach>},
        {"hp", intInto<&CardVo::hp>},
        {"atk", intInto<&CardVo::atk>},
        {"def", intInto<&CardVo::def>},
        {"wis", intInto<&CardVo::wis>},
        {"baseHp", intInto<&CardVo::baseHp>},
        {"baseAtk", intInto<&CardVo::baseAtk>},
        {"baseDef", intInto<&CardVo::baseDef>},
        {"baseWis", intInto<&CardVo::baseWis>},
        {"agi", intInto<&CardVo::agi>},
        {"money", intInto<&CardVo::money>},
        {"potence", intInto<&CardVo::potence>},
        {"skillId", intInto<&CardVo::skillId>},
        {"skillId2", intInto<&CardVo::skillId2>},
        {"skillId3", intInto<&CardVo::skillId3>},
        {"BSkillId1", intInto<&CardVo::BSkillId1>},
        {"BSkillId2", intInto<&CardVo::BSkillId2>},
        {"skillLevel", intInto<&CardVo::skillLevel>},
        {"skillLevel2", intInto<&CardVo::skillLevel2>},
        {"skillLevel3", intInto<&CardVo::skillLevel3>},
        {"skillExp", intInto<&CardVo::skillExp>},
        {"skillExp2", intInto<&CardVo::skillExp2>},
        {"skillExp3", intInto<&CardVo::skillExp3>},
        {"skillMoney", intInto<&CardVo::skillMoney>},
        {"skillMoney2", intInto<&CardVo::skillMoney2>},
        {"skillMoney3", intInto<&CardVo::skillMoney3>},
        {"weapon", intInto<&CardVo::weapon>},
        {"weaponTypeId", intInto<&CardVo::weaponTypeId>},
        {"weaponLevel", intInto<&CardVo::weaponLevel>},
        {"weaponMoney", intInto<&CardVo::weaponMoney>},
        {"armor", intInto<&CardVo::armor>},
        {"armorTypeId", intInto<&CardVo::armorTypeId>},
        {"armorLevel", intInto<&CardVo::armorLevel>},
        {"armorMoney", intInto<&CardVo::armorMoney>},
        {"adorn", intInto<&CardVo::adorn>},
        {"adornTypeId", intInto<&CardVo::adornTypeId>},
        {"adornLevel", intInto<&CardVo::adornLevel>},
        {"adornMoney", intInto<&CardVo::adornMoney>},
        {"createdAt", intInto<&CardVo::createdAt>},
        {"updatedAt", intInto<&CardVo::updatedAt>},
        {"amount", intInto<&CardVo::amount>},
    };
    return table;
}

const Json& baseAttr(const Json& row) {
    static const Json none;
    const Json* attr = Record::member(row, "attr");
    const Json* base = attr ? Record::member(*attr, "base") : nullptr;
    return base ? *base : none;
}

}  // namespace

CardVo::CardVo(const Json& source, bool fromConfig)
    : obj(source.is_null() ? Json::object() : source) {
    info = platform::Ref<CardInfoVo>::adopt(new CardInfoVo(Record::intField(obj, "cardId")));
    // Every key the table names is read; the optional money values only exist when sent, which
    // is what copying present keys gives.
    fields().apply(*this, obj);
    skillProperty(obj);
    checkIsOnDeck();
    if (fromConfig) {
        cardId = Record::intField(obj, "id");
        const Json* moneyRecord = Record::member(obj, "money");
        money = moneyRecord ? Record::intField(*moneyRecord, "base") : 0;
        skillId = Record::intField(obj, "skill");
        const Json& base = baseAttr(obj);
        atk = Record::intField(base, "atk");
        hp = Record::intField(base, "hp");
        def = Record::intField(base, "def");
        wis = Record::intField(base, "wis");
        level = 1;
    }
}

void CardVo::skillProperty(const Json& source) {
    const Json* value = Record::member(source, "property");
    if (!value) return;
    const Json* rate = Record::member(*value, "rate");
    property = rate ? Record::intValue(*rate) : Record::intValue(*value);
}

void CardVo::checkIsOnDeck() {
    const auto& deck = managers::FightingTeamManager::gi().deckArr;
    onDeck = std::find(deck.begin(), deck.end(), cardId) != deck.end();
}

void CardVo::setProperty(std::string_view key) {
    const Json* value = Record::member(obj, key);
    if (value) fields().applyKey(*this, std::string(key), *value);
}

platform::Ref<CardVo> CardVo::clone(const CardVo& card) {
    return platform::Ref<CardVo>::adopt(new CardVo(card.obj));
}

platform::Ref<CardVo> CardVo::createEmptyVo() {
    static const char* const keys[] = {
        "cid",       "userId",    "cardId",      "exp",         "level",       "hp",
        "tHp",       "atk",       "def",         "wis",         "agi",         "skillId1",
        "skillId2",  "skillId3",  "skillLevel1", "skillLevel2", "skillLevel3", "skillExp1",
        "skillExp2", "skillExp3", "createdAt",   "updatedAt"};
    Json source = Json::object();
    for (const char* key : keys) source[key] = 0;
    return platform::Ref<CardVo>::adopt(new CardVo(source));
}

}  // namespace game::model
