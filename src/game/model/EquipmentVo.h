#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "game/model/IEquipmentVo.h"
#include "platform/Object.h"
#include "platform/Value.h"

namespace game::model {

// One piece of equipment: a plain copy of a raw object of the server or of a row of the
// "equipments" table, key by key into the fields of the same names.
class EquipmentVo : public platform::Object, public IEquipmentVo {
public:
    using Json = platform::Json;

    static constexpr int32_t WEAPON = 1;
    static constexpr int32_t ARMOR = 2;
    static constexpr int32_t ADORN = 3;

    // Keys that name no field are ignored; a null source leaves every field at its default.
    explicit EquipmentVo(const Json& source);
    PLATFORM_CLASS_NAME("model::EquipmentVo")

    int32_t userId = 0;
    Json obj;
    int32_t cId = 0;
    int32_t id = 0;
    int32_t eqTypeId = 0;
    std::optional<std::string> name;
    std::optional<std::string> description;
    int32_t level = 0;
    std::optional<std::string> rarity;
    std::optional<std::string> rarity_n;
    int32_t type = 0;
    int32_t improve = 0;
    int32_t nextImprove = 0;
    int32_t money = 0;
    Json property;
    int32_t salePrice = 0;
    int32_t upgradePrice = 0;
    int32_t belonging = 0;
    int32_t updatedAt = 0;
    int32_t createdAt = 0;
    int32_t num = 0;
};

}  // namespace game::model
