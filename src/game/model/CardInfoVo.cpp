#include "game/model/CardInfoVo.h"

#include <string>

#include "game/tools/Config.h"
#include "game/tools/FieldTable.h"
#include "game/tools/Record.h"

namespace game::model {
namespace {

using platform::Json;
using tools::Record;
using Fields = tools::FieldTable<CardInfoVo>;

template <int32_t CardInfoVo::*F>
void intInto(CardInfoVo& r, const Json& v) {
    r.*F = Record::intValue(v);
}

template <std::optional<std::string> CardInfoVo::*F>
void textInto(CardInfoVo& r, const Json& v) {
    r.*F = Record::textValue(v);
}

const Fields& fields() {
    static const Fields table{
        {"id", intInto<&CardInfoVo::cardId>},
        {"name", textInto<&CardInfoVo::name>},
        {"comment", textInto<&CardInfoVo::comment>},
        {"rarity", textInto<&CardInfoVo::rarity>},
        {"cardType", intInto<&CardInfoVo::cardType>},
        {"camp", intInto<&CardInfoVo::camp>},
        {"battleExp", intInto<&CardInfoVo::battleExp>},
        {"price", intInto<&CardInfoVo::price>},
        {"hasBossImage", intInto<&CardInfoVo::hasBossImage>},
        {"baseHp", intInto<&CardInfoVo::baseHp>},
        {"baseAtk", intInto<&CardInfoVo::baseAtk>},
        {"baseDef", intInto<&CardInfoVo::baseDef>},
        {"baseWis", intInto<&CardInfoVo::baseWis>},
        {"baseAgi", intInto<&CardInfoVo::baseAgi>},
        {"maxHp", intInto<&CardInfoVo::maxHp>},
        {"maxAtk", intInto<&CardInfoVo::maxAtk>},
        {"maxDef", intInto<&CardInfoVo::maxDef>},
        {"maxWis", intInto<&CardInfoVo::maxWis>},
        {"maxAgi", intInto<&CardInfoVo::maxAgi>},
        {"maxLevel", intInto<&CardInfoVo::maxLevel>},
        {"growthType", intInto<&CardInfoVo::growthType>},
        {"skillId1", intInto<&CardInfoVo::skillId1>},
        {"skillId2", intInto<&CardInfoVo::skillId2>},
        {"breach", intInto<&CardInfoVo::breach>},
        {"maxEvolution", intInto<&CardInfoVo::maxEvolution>},
        {"canTrade", intInto<&CardInfoVo::canTrade>},
        {"materialExp", intInto<&CardInfoVo::materialExp>},
        {"nosale", intInto<&CardInfoVo::nosale>},
    };
    return table;
}

}  // namespace

const Json* CardInfoVo::row(int32_t cardId) {
    const Json* r = Record::member(tools::Config::gi().cards, std::to_string(cardId));
    return r && r->is_object() ? r : nullptr;
}

CardInfoVo::CardInfoVo(int32_t id) {
    if (const Json* r = row(id)) fields().apply(*this, *r);
}

}  // namespace game::model
