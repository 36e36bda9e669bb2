/*
 * Builds a bag item from JSON by applying a table of key setters, then settles which id the item
 * goes by. The raw source stays in obj.
 */
#include "game/model/ItemVo.h"

#include "game/tools/FieldTable.h"
#include "game/tools/Record.h"

namespace game::model {
namespace {

using game::tools::Record;
using Json = platform::Json;

template <std::string ItemVo::*F>
void textSetter(ItemVo& r, const Json& v) {
    // The text fields are not optional, so an unreadable text becomes an empty string.
    r.*F = Record::textValue(v).value_or("");
}

const game::tools::FieldTable<ItemVo>& itemVoFields() {
    static const game::tools::FieldTable<ItemVo> table{
        {"id", tools::intSetter<&ItemVo::id>},
        {"userId", tools::intSetter<&ItemVo::userId>},
        {"itemId", tools::intSetter<&ItemVo::itemId>},
        {"equipId", tools::intSetter<&ItemVo::equipId>},
        {"num", tools::intSetter<&ItemVo::num>},
        {"type", tools::intSetter<&ItemVo::type>},
        {"name", textSetter<&ItemVo::name>},
        {"comment", textSetter<&ItemVo::comment>},
        {"createdAt", tools::intSetter<&ItemVo::createdAt>},
        {"updatedAt", tools::intSetter<&ItemVo::updatedAt>},
        {"inbag", tools::intSetter<&ItemVo::inbag>},
        {"money", tools::intSetter<&ItemVo::money>},
        {"data", [](ItemVo& r, const Json& v) { r.data = platform::Value::fromJson(v); }},
    };
    return table;
}

}  // namespace

ItemVo::ItemVo(const Json& source) : obj(source) {
    itemVoFields().apply(*this, source);
    // Must follow apply, which sets both ids. With id 900 and itemId 12, id ends as 12 and the 900
    // remains only in obj; with itemId 0, id stays 900.
    if (itemId != 0) id = itemId;
}

}  // namespace game::model
