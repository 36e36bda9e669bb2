/*
 * Turns a card object into a typed record and keeps the source in obj. The constructor looks up
 * the template, copies the known keys through a field table, then derives the skill property and
 * the line-up flag. A configuration row gets a further pass, because its values are nested
 * differently. Later calls to setProperty and clone read obj again, so they work from the source
 * values and not from the current fields.
 */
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
using CardVoFieldTable = tools::FieldTable<CardVo>;

// One instance per field lets a single conversion serve the integer entries of the table.
template <int32_t CardVo::*F>
void cardVoIntInto(CardVo& r, const Json& v) {
    r.*F = Record::intValue(v);
}

// A count that later sums build on: clamped, never wrapped.
template <int32_t CardVo::*F>
void countInto(CardVo& r, const Json& v) {
    r.*F = Record::countValue(v);
}

// The keys the constructor reads, and the ones `setProperty` may copy.
const CardVoFieldTable& cardVoFields() {
    // Shared by the constructor and setProperty, so an integer field added here is known to both.
    // "property" is left out because it comes in two shapes and has its own reader, skillProperty.
    // Fields without an entry, such as nosale, num and shaStatus, keep their defaults when a
    // record is built.
    static const CardVoFieldTable table{
        {"cid", cardVoIntInto<&CardVo::cid>},
        {"userId", cardVoIntInto<&CardVo::userId>},
        {"cardId", cardVoIntInto<&CardVo::cardId>},
        {"exp", cardVoIntInto<&CardVo::exp>},
        {"nextExp", cardVoIntInto<&CardVo::nextExp>},
        {"totalExp", cardVoIntInto<&CardVo::totalExp>},
        {"level", cardVoIntInto<&CardVo::level>},
        {"breach", countInto<&CardVo::breach>},
        {"hp", cardVoIntInto<&CardVo::hp>},
        {"atk", cardVoIntInto<&CardVo::atk>},
        {"def", cardVoIntInto<&CardVo::def>},
        {"wis", cardVoIntInto<&CardVo::wis>},
        {"baseHp", cardVoIntInto<&CardVo::baseHp>},
        {"baseAtk", cardVoIntInto<&CardVo::baseAtk>},
        {"baseDef", cardVoIntInto<&CardVo::baseDef>},
        {"baseWis", cardVoIntInto<&CardVo::baseWis>},
        {"agi", cardVoIntInto<&CardVo::agi>},
        {"money", cardVoIntInto<&CardVo::money>},
        {"potence", cardVoIntInto<&CardVo::potence>},
        {"skillId", cardVoIntInto<&CardVo::skillId>},
        {"skillId2", cardVoIntInto<&CardVo::skillId2>},
        {"skillId3", cardVoIntInto<&CardVo::skillId3>},
        {"BSkillId1", cardVoIntInto<&CardVo::BSkillId1>},
        {"BSkillId2", cardVoIntInto<&CardVo::BSkillId2>},
        {"skillLevel", cardVoIntInto<&CardVo::skillLevel>},
        {"skillLevel2", cardVoIntInto<&CardVo::skillLevel2>},
        {"skillLevel3", cardVoIntInto<&CardVo::skillLevel3>},
        {"skillExp", cardVoIntInto<&CardVo::skillExp>},
        {"skillExp2", cardVoIntInto<&CardVo::skillExp2>},
        {"skillExp3", cardVoIntInto<&CardVo::skillExp3>},
        {"skillMoney", cardVoIntInto<&CardVo::skillMoney>},
        {"skillMoney2", cardVoIntInto<&CardVo::skillMoney2>},
        {"skillMoney3", cardVoIntInto<&CardVo::skillMoney3>},
        {"weapon", cardVoIntInto<&CardVo::weapon>},
        {"weaponTypeId", cardVoIntInto<&CardVo::weaponTypeId>},
        {"weaponLevel", cardVoIntInto<&CardVo::weaponLevel>},
        {"weaponMoney", cardVoIntInto<&CardVo::weaponMoney>},
        {"armor", cardVoIntInto<&CardVo::armor>},
        {"armorTypeId", cardVoIntInto<&CardVo::armorTypeId>},
        {"armorLevel", cardVoIntInto<&CardVo::armorLevel>},
        {"armorMoney", cardVoIntInto<&CardVo::armorMoney>},
        {"adorn", cardVoIntInto<&CardVo::adorn>},
        {"adornTypeId", cardVoIntInto<&CardVo::adornTypeId>},
        {"adornLevel", cardVoIntInto<&CardVo::adornLevel>},
        {"adornMoney", cardVoIntInto<&CardVo::adornMoney>},
        {"createdAt", cardVoIntInto<&CardVo::createdAt>},
        {"updatedAt", cardVoIntInto<&CardVo::updatedAt>},
        {"amount", cardVoIntInto<&CardVo::amount>},
    };
    return table;
}

// Walks row, "attr", "base" and gives a shared null value when either step is missing, so the
// caller can read fields without checking. The result otherwise points into row, which must
// outlive it.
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
    cardVoFields().apply(*this, obj);
    skillProperty(obj);
    // Has to come after apply, since it compares the cardId that apply has just copied.
    checkIsOnDeck();
    // These assignments replace what the table copied, because a configuration row keeps its
    // numbers in nested records. A row with id 7, money {"base": 300} and attr {"base": {"hp":
    // 120}} ends with cardId 7, money 300, hp 120 and level 1.
    if (fromConfig) {
        cardId = Record::intField(obj, "id");
        const Json* moneyRecord = Record::member(obj, "money");
        // Without a "money" entry the price is set to 0 explicitly.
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
    // A source without the key leaves the current property as it was.
    if (!value) return;
    const Json* rate = Record::member(*value, "rate");
    // Both {"rate": 15} and a plain 15 give 15.
    property = rate ? Record::intValue(*rate) : Record::intValue(*value);
}

void CardVo::checkIsOnDeck() {
    const auto& deck = managers::FightingTeamManager::gi().deckArr;
    // The flag is a snapshot: a later change of deckArr does not reach it until this is called
    // again. The match is by template, so two owned cards with the same cardId are both flagged.
    onDeck = std::find(deck.begin(), deck.end(), cardId) != deck.end();
}

void CardVo::setProperty(std::string_view key) {
    // The value comes from obj, so a field changed since construction goes back to what the source
    // said. A key missing from obj changes nothing.
    const Json* value = Record::member(obj, key);
    if (value) cardVoFields().applyKey(*this, std::string(key), *value);
}

platform::Ref<CardVo> CardVo::clone(const CardVo& card) {
    // Changes made to card's fields since it was built are not carried over: shaStatus, for
    // instance, starts at 0 again. onDeck is worked out anew from the current line-up.
    return platform::Ref<CardVo>::adopt(new CardVo(card.obj));
}

platform::Ref<CardVo> CardVo::createEmptyVo() {
    static const char* const keys[] = {
        "cid",       "userId",    "cardId",      "exp",         "level",       "hp",
        "tHp",       "atk",       "def",         "wis",         "agi",         "skillId1",
        "skillId2",  "skillId3",  "skillLevel1", "skillLevel2", "skillLevel3", "skillExp1",
        "skillExp2", "skillExp3", "createdAt",   "updatedAt"};
    Json source = Json::object();
    // Storing explicit zeros makes the keys present in obj, so a later setProperty finds them and
    // writes 0. Names without a table entry, such as "tHp" and "skillId1", stay in obj alone.
    for (const char* key : keys) source[key] = 0;
    return platform::Ref<CardVo>::adopt(new CardVo(source));
}

}  // namespace game::model
