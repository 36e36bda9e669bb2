#pragma once

#include <string>

#include "game/tools/LayoutCheck.h"

namespace engine::display {
class DisplayObject;
}

namespace game_test {

// The program's layout check (game::tools::LayoutCheck), for the tests.
using LayoutCheck = game::tools::LayoutCheck;

// The check as the flows run it on every screen they reach: with the reports that look at the
// screen as it is drawn (the check's default).
inline const LayoutCheck kStrictLayout{};

// The check without those reports. Made field by field: a designated initializer that leaves the
// other fields to their defaults draws GCC's -Wmissing-field-initializers.
inline LayoutCheck looseLayoutCheck() {
    LayoutCheck check;
    check.strict = false;
    return check;
}

// Fails the current test with every report of `LayoutCheck` on the screen, naming where.
void expectLayoutOk(engine::display::DisplayObject* screen, const std::string& where,
                    const LayoutCheck& check = {});

}  // namespace game_test
