#pragma once

#include "ConfigFiles.h"
#include "FormParams.h"
#include "Routes.h"
#include "json/Json.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tools::server {

// Practice: four attributes of the account ("hp", "wis", "def", "atk") raised by feeding them
// cards outside the line-up and card fragments. The state keeps each attribute's level and the
// experience gathered within it under "annex"; the value is the level times the table's
// "grow_attr". An attribute is open once the player's level reaches its "unlock_level".
class AnnexRoutes {
public:
    using Json = nlohmann::ordered_json;
    static constexpr size_t maxCards = 50;
    static constexpr size_t maxFragmentKinds = 50;
    static constexpr size_t maxListBytes = 2048;

    // "/annex/getData": {"list": {key: {"status", "level", "exp", "val"}}}.
    static Routes::Reply getData(const ConfigFiles& config, const Json& state);
    // "/annex/absorb" ("type", "card_list" and/or "shadow_list"): the attribute's new record.
    static Routes::Reply absorb(const ConfigFiles& config, const FormParams& params, Json& state);

    // What an attribute ("hp", "wis", "def", "atk") adds to each of the player's fighters: its
    // value while it is open, else 0.
    static int64_t fighterBonus(const ConfigFiles& config, const Json& state, const char* key);

    // "[17,23]": decimal instance ids from 1, at most maxCards, none twice; nothing otherwise.
    static std::optional<std::vector<int64_t>> parseCardList(const std::string& text);
    // {"1005":3}: decimal template ids to counts from 1, at most maxFragmentKinds; nothing
    // otherwise.
    static std::optional<std::map<int64_t, int64_t>> parseShadowList(const std::string& text);
};

}  // namespace tools::server
