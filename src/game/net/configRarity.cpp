/*
 * Maps the code through an integer read, so 3 gives "B" while 0, 5 or a negative code gives the
 * empty text.
 */
#include "game/net/configRarity.h"

#include "game/tools/Record.h"

namespace game::net {

std::string configRarity(const platform::Json& code) {
    switch (tools::Record::intValue(code)) {
        case 1:
            return "D";
        case 2:
            return "C";
        case 3:
            return "B";
        case 4:
            return "A";
        default:
            return "";
    }
}

}  // namespace game::net
