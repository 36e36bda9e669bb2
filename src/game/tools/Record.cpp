#include "game/tools/Record.h"

#include "platform/Convert.h"

namespace game::tools {

int32_t Record::intValue(const Json& value) {
    if (value.is_number()) return platform::toInt32(value.get<double>());
    if (value.is_string())
        return platform::toInt32(
            platform::toNumber(std::string_view(value.get_ref<const std::string&>())));
    return 0;
}

int32_t Record::intField(const Json& record, std::string_view key) {
    const Json* v = member(record, key);
    return v ? intValue(*v) : 0;
}

std::optional<std::string> Record::textValue(const Json& value) {
    if (value.is_null()) return std::nullopt;
    return platform::toString(value);
}

std::optional<std::string> Record::textField(const Json& record, std::string_view key) {
    const Json* v = member(record, key);
    return v ? textValue(*v) : std::nullopt;
}

double Record::numberField(const Json& record, std::string_view key) {
    const Json* v = member(record, key);
    return v ? platform::toNumber(*v) : platform::toNumber(platform::Value());
}

bool Record::hasOwn(const Json& record, std::string_view key) {
    return member(record, key);
}

const Record::Json* Record::member(const Json& record, std::string_view key) {
    if (!record.is_object()) return nullptr;
    auto it = record.find(key);
    return it == record.end() ? nullptr : &*it;
}

bool Record::looseEquals(const Json& a, const Json& b) {
    return platform::looseEquals(a, b);
}

bool Record::strictEquals(const Json& a, const Json& b) {
    if (a.is_number() && b.is_number()) return a.get<double>() == b.get<double>();
    if (a.is_string() && b.is_string())
        return a.get_ref<const std::string&>() == b.get_ref<const std::string&>();
    if (a.is_boolean() && b.is_boolean()) return a.get<bool>() == b.get<bool>();
    if (a.is_null() && b.is_null()) return true;
    // Objects and arrays are compared by identity.
    return &a == &b;
}

void Record::forEachRow(const Json& table,
                        const std::function<void(const std::string&, const Json&)>& fn) {
    if (!table.is_object()) return;
    for (const auto& [key, row] : table.items()) {
        if (row.is_object()) fn(key, row);
    }
}

}  // namespace game::tools
