#pragma once

#include <cstdint>
#include <string>

#include "platform/Object.h"
#include "platform/Value.h"

namespace game::model {

// One item as the bag shows it, built from a raw item object or an "items" configuration row.
// Every key of the source that names a field is copied (converted to the field's type); then a
// non-zero `itemId` also becomes `id`.
class ItemVo : public platform::Object {
public:
    using Json = platform::Json;

    ItemVo() = default;
    explicit ItemVo(const Json& source);

    Json obj;
    int32_t id = 0;
    int32_t userId = 0;
    int32_t itemId = 0;
    int32_t equipId = 0;
    int32_t num = 0;
    int32_t type = 0;
    std::string name;
    std::string comment;
    int32_t createdAt = 0;
    int32_t updatedAt = 0;
    int32_t inbag = 0;
    int32_t money = 0;
    platform::Value data;
};

}  // namespace game::model
