#include "game/model/BattleCardVO.h"

#include "game/tools/FieldTable.h"
#include "game/tools/Record.h"

namespace game::model {
namespace {

using game::tools::Record;
using Json = platform::Json;

template <int32_t BattleCardVO::*F>
void battleCardVOIntSetter(BattleCardVO& r, const Json& v) {
    r.*F = Record::intValue(v);
}

const game::tools::FieldTable<BattleCardVO>& battleCardVOFields() {
    static const game::tools::FieldTable<BattleCardVO> table{
        {"cardId", battleCardVOIntSetter<&BattleCardVO::cardId>},
        {"totalHp", battleCardVOIntSetter<&BattleCardVO::totalHp>},
        {"hp", battleCardVOIntSetter<&BattleCardVO::hp>},
        {"will", battleCardVOIntSetter<&BattleCardVO::will>},
        {"rarity", battleCardVOIntSetter<&BattleCardVO::rarity>},
        {"skill", [](BattleCardVO& r, const Json& v) { r.skill = v; }},
        {"index", battleCardVOIntSetter<&BattleCardVO::index>},
    };
    return table;
}

}  // namespace

BattleCardVO::BattleCardVO(const Json& entry) {
    battleCardVOFields().apply(*this, entry);
    totalHp = hp;
}

}  // namespace game::model
