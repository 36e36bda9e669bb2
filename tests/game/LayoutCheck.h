#pragma once

#include <string>

#include "game/tools/LayoutCheck.h"

namespace engine::display {
class DisplayObject;
}

namespace game_test {

// The program's layout check (game::tools::LayoutCheck), for the tests.
using LayoutCheck = game::tools::LayoutCheck;

// The check as the flows run it on every screen they reach and after every tap: with the
// reports that look at the screen as it is drawn (the check's default) and every report behind
// a field of their own (contrast, opacity, outside, dropped placeholders, crossed), which read
// the frame as drawn: the flows run on the driver that draws. GAME_LAYOUT_REPORTS in the
// environment is still read ("all", or names of fields joined by commas) for a report added
// later.
LayoutCheck flowLayoutCheck();
inline const LayoutCheck kStrictLayout = flowLayoutCheck();

// The check without those reports. Made field by field: a designated initializer that leaves the
// other fields to their defaults draws GCC's -Wmissing-field-initializers.
inline LayoutCheck looseLayoutCheck() {
    LayoutCheck check;
    check.strict = false;
    return check;
}

// Fails the current test with every report of `LayoutCheck` on the screen, naming where. With
// GAME_LAYOUT_FAULTS=FILE in the environment, each report is also added to FILE as a line
// "TEST<tab>WHERE<tab>REPORT".
void expectLayoutOk(engine::display::DisplayObject* screen, const std::string& where,
                    const LayoutCheck& check = {});

}  // namespace game_test
