#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/display/Button.h"
#include "engine/display/Sprite.h"
#include "platform/Function.h"

namespace app {

// The demos' buttons: 260 x 70 faces of one colour, in a column 82 apart from y 20 at x. A
// button traces "button: LABEL" when triggered, then runs its action.
constexpr double DEMO_BUTTON_WIDTH = 260;
constexpr double DEMO_BUTTON_HEIGHT = 70;
// The name of a demo's own button (the layout report leaves them out).
constexpr const char* DEMO_BUTTON_NAME = "demo";
platform::Ref<engine::display::Button> addDemoButton(engine::display::Sprite& parent, size_t index,
                                                     double x, uint32_t colour,
                                                     const std::string& label,
                                                     platform::Function action);

}  // namespace app
