/*
 * Turns the server's attribute records and the annex table into checked numbers for the practice
 * rows, the scene and the feeding panel. It keeps no state: readList picks the records out of a
 * reply and passes each to readAttribute, while typeConfig reads the table entry that typeEntry
 * finds. The position in TYPES ties a key to its type, and the icon and name lookups elsewhere
 * count on that same order.
 */
#include "game/gameScene/practice/PracticeData.h"

#include <algorithm>
#include <cmath>

#include "game/tools/Record.h"

namespace game::gameScene::practice {

using tools::Record;

int32_t PracticeData::typeOf(std::string_view key) {
    for (size_t i = 0; i < TYPES.size(); ++i)
        if (key == TYPES[i]) return static_cast<int32_t>(i + 1);
    return 0;
}

std::string PracticeData::keyOf(int32_t type) {
    return type >= 1 && type <= static_cast<int32_t>(TYPES.size()) ? TYPES[type - 1] : "";
}

PracticeData::Json PracticeData::readAttribute(const Json& raw) {
    return Json{{"status", Record::intField(raw, "status")},
                {"level", std::max(0, Record::countField(raw, "level"))},
                {"exp", std::max(0, Record::countField(raw, "exp"))},
                {"val", Record::countField(raw, "val")}};
}

std::vector<std::pair<std::string, PracticeData::Json>> PracticeData::readList(const Json& data) {
    std::vector<std::pair<std::string, Json>> rows;
    const Json* list = Record::member(data, "list");
    if (!list || !list->is_object()) return rows;
    // Walking TYPES and not the reply's members fixes the row order, whatever order the server
    // sends.
    for (const char* key : TYPES) {
        const Json* raw = Record::member(*list, key);
        if (raw && raw->is_object()) rows.emplace_back(key, readAttribute(*raw));
    }
    return rows;
}

PracticeData::Json PracticeData::typeEntry(const Json& annex, std::string_view key) {
    const Json* type = Record::member(annex, "type");
    const Json* entry = type ? Record::member(*type, key) : nullptr;
    return entry && entry->is_object() ? *entry : Json::object();
}

PracticeData::TypeConfig PracticeData::typeConfig(const Json& annex, std::string_view key) {
    const Json entry = typeEntry(annex, key);
    TypeConfig config;
    config.growExp = Record::countField(entry, "grow_exp");
    const double grow = Record::numberField(entry, "grow_attr");
    // A NaN or an infinity would spread through every value computed from the growth, so it counts
    // as 0.
    config.growAttr = std::isfinite(grow) ? grow : 0;
    config.unlockLevel = Record::countField(entry, "unlock_level");
    return config;
}

int32_t PracticeData::expOf(const Json& annex, std::string_view kind, int32_t code) {
    const Json* exp = Record::member(annex, "exp");
    const Json* row = exp ? Record::member(*exp, kind) : nullptr;
    // The code is an array index: with a row of 5 elements, 0 to 4 are read and -1 or 5 give 0.
    if (!row || !row->is_array() || code < 0 || code >= static_cast<int32_t>(row->size())) return 0;
    return std::max(0, Record::countValue((*row)[static_cast<size_t>(code)]));
}

int32_t PracticeData::requirement(int32_t growExp, int32_t level) {
    // Multiplied as doubles, so the product cannot overflow before it is clamped: growExp 100 at
    // level 2 needs 300.
    return Record::clampedInt(static_cast<double>(growExp) * (static_cast<double>(level) + 1));
}

}  // namespace game::gameScene::practice
