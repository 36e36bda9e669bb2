#pragma once

#include <cstdint>
#include <string>

#include "platform/Object.h"
#include "platform/Value.h"

namespace game::model {

// One story mission as the player sees it: its "mission" row, its day's pass values and its
// status among the passed, current and shown missions.
class DuplicateVO : public platform::Object {
public:
    using Json = platform::Json;

    // Values of `type`.
    static constexpr int32_t COMMON = 1;
    static constexpr int32_t AWARD = 2;
    static constexpr int32_t FINAL = 3;
    // Values of `status`.
    static constexpr int32_t BOVER = 1;
    static constexpr int32_t CURR = 2;
    static constexpr int32_t SHOW = 3;

    // Fills the row's fields; a null row gives zeros, empty texts and a null award list.
    explicit DuplicateVO(const Json& row = Json());
    // "times", "star" and "limit_times" of a pass record.
    void setPassData(const Json& pass);

    int32_t id = 0;
    int32_t area = 0;
    int32_t type = 0;
    std::string name;
    std::string level_notice;
    int32_t monster_head = 0;
    std::string desc;
    int32_t exp = 0;
    int32_t coin = 0;
    Json award;
    int32_t times = 0;
    int32_t star = 0;
    int32_t limit_time = 0;
    int32_t status = 0;
};

}  // namespace game::model
