/*
 * Copies an equipment object into typed fields through a table that pairs key names with setters.
 * The constructor stores the untouched source in obj and then applies the table, so the raw form
 * and the converted form sit side by side. Nothing is derived, and later changes to a field do not
 * reach obj.
 */
#include "game/model/EquipmentVo.h"

#include "game/tools/FieldTable.h"
#include "game/tools/Record.h"

namespace game::model {
namespace {

using platform::Json;
using tools::Record;
using EquipmentVoFieldTable = tools::FieldTable<EquipmentVo>;

// Taking the field as a template argument gives the table one plain function per integer field.
template <int32_t EquipmentVo::*F>
void equipmentVoIntInto(EquipmentVo& r, const Json& v) {
    r.*F = Record::intValue(v);
}

// The result is stored as it comes, without turning a missing text into an empty one.
template <std::optional<std::string> EquipmentVo::*F>
void equipmentVoTextInto(EquipmentVo& r, const Json& v) {
    r.*F = Record::textValue(v);
}

const EquipmentVoFieldTable& equipmentVoFields() {
    // Created on first use and reused for later records. "property" is stored as raw JSON, so its
    // shape is left for the reader to examine.
    static const EquipmentVoFieldTable table{
        {"userId", equipmentVoIntInto<&EquipmentVo::userId>},
        {"cId", equipmentVoIntInto<&EquipmentVo::cId>},
        {"id", equipmentVoIntInto<&EquipmentVo::id>},
        {"eqTypeId", equipmentVoIntInto<&EquipmentVo::eqTypeId>},
        {"name", equipmentVoTextInto<&EquipmentVo::name>},
        {"description", equipmentVoTextInto<&EquipmentVo::description>},
        {"level", equipmentVoIntInto<&EquipmentVo::level>},
        {"rarity", equipmentVoTextInto<&EquipmentVo::rarity>},
        {"rarity_n", equipmentVoTextInto<&EquipmentVo::rarity_n>},
        {"type", equipmentVoIntInto<&EquipmentVo::type>},
        {"improve", equipmentVoIntInto<&EquipmentVo::improve>},
        {"nextImprove", equipmentVoIntInto<&EquipmentVo::nextImprove>},
        {"money", equipmentVoIntInto<&EquipmentVo::money>},
        {"property", [](EquipmentVo& r, const Json& v) { r.property = v; }},
        {"salePrice", equipmentVoIntInto<&EquipmentVo::salePrice>},
        {"upgradePrice", equipmentVoIntInto<&EquipmentVo::upgradePrice>},
        {"belonging", equipmentVoIntInto<&EquipmentVo::belonging>},
        {"updatedAt", equipmentVoIntInto<&EquipmentVo::updatedAt>},
        {"createdAt", equipmentVoIntInto<&EquipmentVo::createdAt>},
        {"num", equipmentVoIntInto<&EquipmentVo::num>},
    };
    return table;
}

}  // namespace

// obj takes the source unchanged, so a null source leaves obj null here, not an empty object as in
// CardVo.
EquipmentVo::EquipmentVo(const Json& source) : obj(source) {
    equipmentVoFields().apply(*this, source);
}

}  // namespace game::model
