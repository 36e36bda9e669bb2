#pragma once

#include <gtest/gtest.h>

#include "platform/geom/Point.h"

namespace engine::display {
class DisplayObject;
}

namespace game_test {

// Where a finger presses a control as it is drawn: `fx` across and halfway down the part of it
// that its clips and the stage let show. Fails, naming the control, when nothing of it shows or
// when what the stage hit-tests for a touch there is neither the control nor inside it (a
// covered, hidden or off-stage control).
::testing::AssertionResult tapPoint(engine::display::DisplayObject* object,
                                    platform::geom::Point& at, double fx = 0.5);

}  // namespace game_test
