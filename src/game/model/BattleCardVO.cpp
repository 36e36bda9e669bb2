#include "game/model/BattleCardVO.h"

#include "game/tools/FieldTable.h"
#include "game/tools/Record.h"

namespace game::model {
namespace {

using game::tools::Record;
using Json = platform::Json;

template <int32_t BattleCardVO::*F>
void intSetter(BattleCardVO& r, const Json& v) {
    r.*F = Record::intValue(v);
}

const game::tools::FieldTable<BattleCardVO>& fields() {
    static const game::tools::FieldTable<BattleCardVO> table{
        {"cardId", intSetter<&BattleCardVO::cardId>},
        {"totalHp", intSetter<&BattleCardVO::totalHp>},
        {"hp", intSetter<&BattleCardVO::hp>},
        {"will", intSetter<&BattleCardVO::will>},
        {"rarity", intSetter<&BattleCardVO::rarity>},
        {"skill", [](BattleCardVO& r, const Json& v) { r.skill = v; }},
        {"index", intSetter<&BattleCardVO::index>},
    };
    return table;
}

}  // namespace

BattleCardVO::BattleCardVO(const Json& entry) {
    fields().apply(*this, entry);
    totalHp = hp;
}

}  // namespace game::model
