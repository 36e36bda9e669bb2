#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Value.h"

namespace engine::display {
class DisplayObject;
}
namespace toolkit::controls {
class List;
}

namespace game_test {

// One row a list draws: the row index of an item renderer of the list, the record it holds and
// the display object under the record's `field` (a default renderer's icon or accessory) when
// the renderer shows it (the object stands inside the renderer), else null.
struct DrawnRow {
    int32_t index = -1;
    platform::Value record;
    engine::display::DisplayObject* shown = nullptr;
};

// The rows the list's item renderers draw now, in row order (the list laid out first).
std::vector<DrawnRow> drawnRows(toolkit::controls::List* list, const std::string& field);

// Fails the current test, naming where, unless the list draws its collection: the rows drawn
// are consecutive from the first, each holds the collection's record of its index (none stale)
// and shows that record's `field` object, and they reach the collection's last row or fill the
// list's height (none missing). Returns the objects drawn, in row order, for the caller to hold
// against its own data.
std::vector<engine::display::DisplayObject*> expectRowsFollowData(toolkit::controls::List* list,
                                                                  const std::string& field,
                                                                  const std::string& where);

}  // namespace game_test
