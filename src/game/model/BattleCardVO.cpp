/*
 * Fills a battle fighter from a JSON entry through a table that maps key names to field setters.
 * The constructor applies the table and then settles the full hit points from the current ones.
 */
#include "game/model/BattleCardVO.h"

#include "game/tools/FieldTable.h"

namespace game::model {
namespace {

using Json = platform::Json;

const game::tools::FieldTable<BattleCardVO>& battleCardVOFields() {
    static const game::tools::FieldTable<BattleCardVO> table{
        {"cardId", tools::intSetter<&BattleCardVO::cardId>},
        {"totalHp", tools::intSetter<&BattleCardVO::totalHp>},
        {"hp", tools::intSetter<&BattleCardVO::hp>},
        {"will", tools::intSetter<&BattleCardVO::will>},
        {"rarity", tools::intSetter<&BattleCardVO::rarity>},
        {"skill", [](BattleCardVO& r, const Json& v) { r.skill = v; }},
        {"index", tools::intSetter<&BattleCardVO::index>},
    };
    return table;
}

}  // namespace

BattleCardVO::BattleCardVO(const Json& entry) {
    battleCardVOFields().apply(*this, entry);
    // Must follow apply, which reads hp. It also overrides a "totalHp" in the entry: hp 500 with
    // totalHp 900 ends as 500 for both.
    totalHp = hp;
}

}  // namespace game::model
