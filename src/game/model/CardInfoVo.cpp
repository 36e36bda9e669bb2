/*
 * Builds a card template record from its row in the shared configuration. The constructor finds
 * the row by id and runs it through a table of key names and setters, which convert each value to
 * an integer or an optional text. The record holds converted values and keeps no link to the row
 * afterwards.
 */
#include "game/model/CardInfoVo.h"

#include <string>

#include "game/tools/Config.h"
#include "game/tools/FieldTable.h"
#include "game/tools/Record.h"

namespace game::model {
namespace {

using platform::Json;
using tools::Record;
using CardInfoVoFieldTable = tools::FieldTable<CardInfoVo>;

// The field is a template argument, so each instance is a plain function that the table can store
// beside its key.
template <int32_t CardInfoVo::*F>
void cardInfoVoIntInto(CardInfoVo& r, const Json& v) {
    r.*F = Record::intValue(v);
}

// The field stays optional, so a text that could not be read remains distinct from an empty one.
template <std::optional<std::string> CardInfoVo::*F>
void cardInfoVoTextInto(CardInfoVo& r, const Json& v) {
    r.*F = Record::textValue(v);
}

const CardInfoVoFieldTable& cardInfoVoFields() {
    // Built once, on the first call, and shared by all later records. Keys match field names
    // except "id", which fills cardId.
    static const CardInfoVoFieldTable table{
        {"id", cardInfoVoIntInto<&CardInfoVo::cardId>},
        {"name", cardInfoVoTextInto<&CardInfoVo::name>},
        {"comment", cardInfoVoTextInto<&CardInfoVo::comment>},
        {"rarity", cardInfoVoTextInto<&CardInfoVo::rarity>},
        {"cardType", cardInfoVoIntInto<&CardInfoVo::cardType>},
        {"camp", cardInfoVoIntInto<&CardInfoVo::camp>},
        {"battleExp", cardInfoVoIntInto<&CardInfoVo::battleExp>},
        {"price", cardInfoVoIntInto<&CardInfoVo::price>},
        {"hasBossImage", cardInfoVoIntInto<&CardInfoVo::hasBossImage>},
        {"baseHp", cardInfoVoIntInto<&CardInfoVo::baseHp>},
        {"baseAtk", cardInfoVoIntInto<&CardInfoVo::baseAtk>},
        {"baseDef", cardInfoVoIntInto<&CardInfoVo::baseDef>},
        {"baseWis", cardInfoVoIntInto<&CardInfoVo::baseWis>},
        {"baseAgi", cardInfoVoIntInto<&CardInfoVo::baseAgi>},
        {"maxHp", cardInfoVoIntInto<&CardInfoVo::maxHp>},
        {"maxAtk", cardInfoVoIntInto<&CardInfoVo::maxAtk>},
        {"maxDef", cardInfoVoIntInto<&CardInfoVo::maxDef>},
        {"maxWis", cardInfoVoIntInto<&CardInfoVo::maxWis>},
        {"maxAgi", cardInfoVoIntInto<&CardInfoVo::maxAgi>},
        {"maxLevel", cardInfoVoIntInto<&CardInfoVo::maxLevel>},
        {"growthType", cardInfoVoIntInto<&CardInfoVo::growthType>},
        {"skillId1", cardInfoVoIntInto<&CardInfoVo::skillId1>},
        {"skillId2", cardInfoVoIntInto<&CardInfoVo::skillId2>},
        {"breach", cardInfoVoIntInto<&CardInfoVo::breach>},
        {"maxEvolution", cardInfoVoIntInto<&CardInfoVo::maxEvolution>},
        {"canTrade", cardInfoVoIntInto<&CardInfoVo::canTrade>},
        {"materialExp", cardInfoVoIntInto<&CardInfoVo::materialExp>},
        {"nosale", cardInfoVoIntInto<&CardInfoVo::nosale>},
    };
    return table;
}

}  // namespace

// Rows are keyed by decimal text, so 12 is looked up as "12". An entry that is not an object
// counts as missing, so callers can read fields from a non-null result. The pointer refers into
// the configuration and is not a copy.
const Json* CardInfoVo::row(int32_t cardId) {
    const Json* r = Record::member(tools::Config::gi().cards, std::to_string(cardId));
    return r && r->is_object() ? r : nullptr;
}

CardInfoVo::CardInfoVo(int32_t id) {
    // cardId comes from the row's "id", not from the argument, so it stays 0 when there is no row.
    if (const Json* r = row(id)) cardInfoVoFields().apply(*this, *r);
}

}  // namespace game::model
