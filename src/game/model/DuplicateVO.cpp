/*
 * Builds a mission record from two separate sources. The constructor reads the fixed row, and
 * setPassData later adds the player's progress without touching the row's fields. status is set by
 * neither.
 */
#include "game/model/DuplicateVO.h"

#include "game/tools/Record.h"

namespace game::model {

using game::tools::Record;

DuplicateVO::DuplicateVO(const Json& row) {
    id = Record::intField(row, "id");
    area = Record::intField(row, "area");
    type = Record::intField(row, "type");
    name = Record::textField(row, "name").value_or("");
    level_notice = Record::textField(row, "level_notice").value_or("");
    monster_head = Record::intField(row, "monster_head");
    desc = Record::textField(row, "desc").value_or("");
    exp = Record::intField(row, "exp");
    coin = Record::intField(row, "coin");
    // The list is kept as raw JSON, and stays null when the row has no "award".
    if (const Json* list = Record::member(row, "award")) award = *list;
}

void DuplicateVO::setPassData(const Json& pass) {
    // Progress is read as counts, and the "limit_times" key lands in limit_time.
    times = Record::countField(pass, "times");
    star = Record::countField(pass, "star");
    limit_time = Record::countField(pass, "limit_times");
}

}  // namespace game::model
