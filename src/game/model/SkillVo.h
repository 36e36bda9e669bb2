#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/model/IEquipmentVo.h"
#include "platform/Object.h"
#include "platform/Value.h"

namespace game::model {

// One skill as the client shows it: a skill the player owns (a raw object of the server) or a
// row of the "skill" table.
class SkillVo : public platform::Object, public IEquipmentVo {
public:
    using Json = platform::Json;

    // The row of the "skill" table under templateId (an empty record when there is none).
    explicit SkillVo(int32_t templateId);
    // A null source counts as an empty object.
    explicit SkillVo(const Json& source);
    PLATFORM_CLASS_NAME("model::SkillVo")

    // Copies the source's value under key into the field of that name when the source has it.
    void setProperty(std::string_view key);
    // `property`: the source's "property" number, the "rate" of a "property" record, or else
    // "baseProperty".
    void setUserSkillProperty();

    int32_t userId = 0;
    Json obj;
    int32_t id = 0;
    int32_t skillId = 0;
    int32_t level = 0;
    int32_t baseProperty = 0;
    double property = 0;
    int32_t attr = 0;
    std::optional<std::string> rarity;
    int32_t exp = 0;
    int32_t type = 0;
    std::optional<std::string> name;
    std::optional<std::string> description;
    int32_t rate = 0;
    int32_t belonging = 0;
    int32_t maxLevel = 0;
    int32_t money = 0;
    int32_t num = 0;

private:
    void fill();
};

}  // namespace game::model
