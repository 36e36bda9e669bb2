#include "game/model/ItemVo.h"

#include "game/tools/FieldTable.h"
#include "game/tools/Record.h"

namespace game::model {
namespace {

using game::tools::Record;
using Json = platform::Json;

template <int32_t ItemVo::*F>
void itemVoIntSetter(ItemVo& r, const Json& v) {
    r.*F = Record::intValue(v);
}

template <std::string ItemVo::*F>
void textSetter(ItemVo& r, const Json& v) {
    r.*F = Record::textValue(v).value_or("");
}

const game::tools::FieldTable<ItemVo>& itemVoFields() {
    static const game::tools::FieldTable<ItemVo> table{
        {"id", itemVoIntSetter<&ItemVo::id>},
        {"userId", itemVoIntSetter<&ItemVo::userId>},
        {"itemId", itemVoIntSetter<&ItemVo::itemId>},
        {"equipId", itemVoIntSetter<&ItemVo::equipId>},
        {"num", itemVoIntSetter<&ItemVo::num>},
        {"type", itemVoIntSetter<&ItemVo::type>},
        {"name", textSetter<&ItemVo::name>},
        {"comment", textSetter<&ItemVo::comment>},
        {"createdAt", itemVoIntSetter<&ItemVo::createdAt>},
        {"updatedAt", itemVoIntSetter<&ItemVo::updatedAt>},
        {"inbag", itemVoIntSetter<&ItemVo::inbag>},
        {"money", itemVoIntSetter<&ItemVo::money>},
        {"data", [](ItemVo& r, const Json& v) { r.data = platform::Value::fromJson(v); }},
    };
    return table;
}

}  // namespace

ItemVo::ItemVo(const Json& source) : obj(source) {
    itemVoFields().apply(*this, source);
    if (itemId != 0) id = itemId;
}

}  // namespace game::model
