#pragma once

#include <string>

#include "platform/Value.h"

namespace game::net {

// The rarity letter that a downloaded "cards" table's rarity code (read as an integer) stands
// for, as the configuration writes it: 1 "D", 2 "C", 3 "B", 4 "A", anything else the empty text.
std::string configRarity(const platform::Json& code);

}  // namespace game::net
