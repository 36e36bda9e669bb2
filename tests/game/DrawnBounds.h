#pragma once

#include <string>
#include <vector>

#include "platform/geom/Rectangle.h"

namespace engine::display {
class DisplayObject;
}

namespace game_test {

// Where a shown object draws, in stage coordinates: a text field's placed glyphs (empty when it
// places none), any other object's bounds.
platform::geom::Rectangle drawnBounds(engine::display::DisplayObject* object);

// The shown text fields with a text inside `object` (itself included), in drawing order.
std::vector<engine::display::DisplayObject*> shownTexts(engine::display::DisplayObject* object);

// Fails unless `a` and `b` are drawn apart; they may touch (an overlap of up to one unit).
void expectDrawnApart(engine::display::DisplayObject* a, engine::display::DisplayObject* b,
                      const std::string& what);

}  // namespace game_test
