#include "game/model/EquipmentVo.h"

#include "game/tools/FieldTable.h"
#include "game/tools/Record.h"

namespace game::model {
namespace {

using platform::Json;
using tools::Record;
using Fields = tools::FieldTable<EquipmentVo>;

template <int32_t EquipmentVo::*F>
void intInto(EquipmentVo& r, const Json& v) {
    r.*F = Record::intValue(v);
}

template <std::optional<std::string> EquipmentVo::*F>
void textInto(EquipmentVo& r, const Json& v) {
    r.*F = Record::textValue(v);
}

const Fields& fields() {
    static const Fields table{
        {"userId", intInto<&EquipmentVo::userId>},
        {"cId", intInto<&EquipmentVo::cId>},
        {"id", intInto<&EquipmentVo::id>},
        {"eqTypeId", intInto<&EquipmentVo::eqTypeId>},
        {"name", textInto<&EquipmentVo::name>},
        {"description", textInto<&EquipmentVo::description>},
        {"level", intInto<&EquipmentVo::level>},
        {"rarity", textInto<&EquipmentVo::rarity>},
        {"rarity_n", textInto<&EquipmentVo::rarity_n>},
        {"type", intInto<&EquipmentVo::type>},
        {"improve", intInto<&EquipmentVo::improve>},
        {"nextImprove", intInto<&EquipmentVo::nextImprove>},
        {"money", intInto<&EquipmentVo::money>},
        {"property", [](EquipmentVo& r, const Json& v) { r.property = v; }},
        {"salePrice", intInto<&EquipmentVo::salePrice>},
        {"upgradePrice", intInto<&EquipmentVo::upgradePrice>},
        {"belonging", intInto<&EquipmentVo::belonging>},
        {"updatedAt", intInto<&EquipmentVo::updatedAt>},
        {"createdAt", intInto<&EquipmentVo::createdAt>},
        {"num", intInto<&EquipmentVo::num>},
    };
    return table;
}

}  // namespace

EquipmentVo::EquipmentVo(const Json& source) : obj(source) {
    fields().apply(*this, source);
}

}  // namespace game::model
