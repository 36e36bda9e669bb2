#pragma once

#include <ostream>

#include "platform/Value.h"

namespace app {

// The program option "--state" (with "--server URL"): after the configuration sync it signs in,
// sends "/user/login", takes the login data over as the game's start-up does and prints the
// cards, fragments, skills and equipment as the screens would list them.
class StateOption {
public:
    StateOption() = delete;

    // Takes a login reply's data over in the start-up order: the line-up, the main card and the
    // cards, the fragments, the equipment, the skills and the skill counts.
    static void takeOver(const platform::Json& login);
    // Writes the managers' state: the cards with their line-up flag, the fragments with their
    // recruit and breakthrough state, the skill and equipment lists as their offices sort them.
    static void print(std::ostream& out);
};

}  // namespace app
