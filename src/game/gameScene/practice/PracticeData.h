#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Value.h"

namespace game::gameScene::practice {

// Reading what practice gets from outside: the server's attribute records and the "annex"
// table. Every number goes through `tools::Record`, so a damaged reply or table reads as zeros,
// never as a fault or a loop.
class PracticeData {
public:
    using Json = platform::Json;

    // The attribute keys in their fixed order; an attribute's type is its position plus one.
    static constexpr std::array<const char*, 4> TYPES{"hp", "wis", "def", "atk"};

    // 1 to 4 for a key of TYPES, else 0.
    static int32_t typeOf(std::string_view key);
    // The key of a type, or "" outside 1 to 4.
    static std::string keyOf(int32_t type);

    // An attribute record as the screens read it: {"status", "level", "exp", "val"}, every
    // value a number (0 when missing or not a number; counts never below 0).
    static Json readAttribute(const Json& raw);
    // The records of a "/annex/getData" reply's "list" in the order of TYPES: members that are
    // no object and keys that are no attribute are skipped.
    static std::vector<std::pair<std::string, Json>> readList(const Json& data);

    struct TypeConfig {
        int32_t growExp = 0;      // the experience step: level L needs growExp x (L + 1)
        double growAttr = 0;      // the value one level adds
        int32_t unlockLevel = 0;  // the player level that opens the attribute
    };
    // The attribute's entry of the table's "type"; zeros when the table, "type" or the entry
    // is missing.
    static TypeConfig typeConfig(const Json& annex, std::string_view key);
    // The "type" entry's member of the key (an object, or an empty object).
    static Json typeEntry(const Json& annex, std::string_view key);
    // The experience one card ("card") or one fragment ("shadow") of a rarity code gives:
    // the element at the code of the table's "exp" row, 0 outside it.
    static int32_t expOf(const Json& annex, std::string_view kind, int32_t code);
    // The requirement to leave a level: growExp x (level + 1), clamped to the 32-bit range.
    static int32_t requirement(int32_t growExp, int32_t level);
};

}  // namespace game::gameScene::practice
