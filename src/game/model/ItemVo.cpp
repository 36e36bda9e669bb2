#include "game/model/ItemVo.h"

#include "game/tools/FieldTable.h"
#include "game/tools/Record.h"

namespace game::model {
namespace {

using game::tools::Record;
using Json = platform::Json;

template <int32_t ItemVo::*F>
void intSetter(ItemVo& r, const Json& v) {
    r.*F = Record::intValue(v);
}

template <std::string ItemVo::*F>
void textSetter(ItemVo& r, const Json& v) {
    r.*F = Record::textValue(v).value_or("");
}

const game::tools::FieldTable<ItemVo>& fields() {
    static const game::tools::FieldTable<ItemVo> table{
        {"id", intSetter<&ItemVo::id>},
        {"userId", intSetter<&ItemVo::userId>},
        {"itemId", intSetter<&ItemVo::itemId>},
        {"equipId", intSetter<&ItemVo::equipId>},
        {"num", intSetter<&ItemVo::num>},
        {"type", intSetter<&ItemVo::type>},
        {"name", textSetter<&ItemVo::name>},
        {"comment", textSetter<&ItemVo::comment>},
        {"createdAt", intSetter<&ItemVo::createdAt>},
        {"updatedAt", intSetter<&ItemVo::updatedAt>},
        {"inbag", intSetter<&ItemVo::inbag>},
        {"money", intSetter<&ItemVo::money>},
        {"data", [](ItemVo& r, const Json& v) { r.data = platform::Value::fromJson(v); }},
    };
    return table;
}

}  // namespace

ItemVo::ItemVo(const Json& source) : obj(source) {
    fields().apply(*this, source);
    if (itemId != 0) id = itemId;
}

}  // namespace game::model
