/*
 * Builds a skill record from either a table row or an owned skill. Both constructors only settle
 * obj and then share fill, which reads the fields from it and bridges the key names that differ
 * between the two sources. obj must therefore be set before fill runs, and setProperty and
 * setUserSkillProperty read it again when called later.
 */
#include "game/model/SkillVo.h"

#include <string>

#include "game/tools/Config.h"
#include "game/tools/Record.h"
#include "platform/Convert.h"

namespace game::model {
namespace {

using tools::Record;

platform::Json templateRow(int32_t templateId) {
    const platform::Json* row =
        Record::member(tools::Config::gi().skill, std::to_string(templateId));
    // Returns a copy, so the record does not depend on the configuration afterwards. A missing or
    // non-object row becomes an empty object.
    return row && row->is_object() ? *row : platform::Json::object();
}

}  // namespace

SkillVo::SkillVo(int32_t templateId) : obj(templateRow(templateId)) {
    fill();
}

SkillVo::SkillVo(const Json& source) : obj(source.is_null() ? Json::object() : source) {
    fill();
}

void SkillVo::fill() {
    id = Record::intField(obj, "id");
    const int32_t templateId = Record::intField(obj, "skillId");
    // An owned skill with id 40 and skillId 7 refers to template 7. A source with id 7 and no
    // positive skillId uses 7 itself.
    skillId = templateId > 0 ? templateId : id;
    level = Record::intField(obj, "level");
    baseProperty = Record::intField(obj, "baseProperty");
    attr = Record::intField(obj, "attr");
    rarity = Record::textField(obj, "rarity");
    setProperty("exp");
    type = Record::intField(obj, "type");
    name = Record::textField(obj, "name");
    // The choice goes by presence: once "comment" exists, "description" is not consulted.
    description = Record::hasOwn(obj, "comment") ? Record::textField(obj, "comment")
                                                 : Record::textField(obj, "description");
    belonging = Record::intField(obj, "belonging");
    money = Record::intField(obj, "money");
    // A "money" of 0 is treated like a missing one and falls back to "money_base".
    if (money == 0) money = Record::intField(obj, "money_base");
    setUserSkillProperty();
}

void SkillVo::setProperty(std::string_view key) {
    const Json* value = Record::member(obj, key);
    if (!value) return;
    // Keys outside this chain are ignored. fill does not set num, rate, maxLevel or userId, so
    // they stay 0 until requested here.
    if (key == "exp")
        exp = Record::intValue(*value);
    else if (key == "level")
        level = Record::intValue(*value);
    else if (key == "belonging")
        belonging = Record::intValue(*value);
    else if (key == "money")
        money = Record::intValue(*value);
    else if (key == "num")
        num = Record::intValue(*value);
    else if (key == "rate")
        rate = Record::intValue(*value);
    else if (key == "maxLevel")
        maxLevel = Record::intValue(*value);
    else if (key == "userId")
        userId = Record::intValue(*value);
}

void SkillVo::setUserSkillProperty() {
    const Json* value = Record::member(obj, "property");
    if (!value) {
        property = Record::numberField(obj, "baseProperty");
    } else if (value->is_number()) {
        // property is a double, so a fraction such as 2.5 is kept.
        property = value->get<double>();
    } else {
        property = Record::numberField(*value, "rate");
    }
}

}  // namespace game::model
