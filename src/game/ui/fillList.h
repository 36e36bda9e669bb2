#pragma once

#include <vector>

#include "platform/Object.h"
#include "platform/Value.h"

namespace toolkit::controls {
class List;
}
namespace toolkit::data {
class ListCollection;
}

namespace game::ui {

// Fills the list with `rows` (a falsy value: a new empty array) through the collection `held`,
// made and handed to the list when there is none. Every row is drawn again, also when `rows` is
// the container the collection already holds with other contents, or holds the same records
// changed in place: the collection is reset (the list scrolls back to its top and drops its
// selection) and each row's renderer is handed its record anew.
void fillList(toolkit::controls::List& list, platform::Ref<toolkit::data::ListCollection>& held,
              platform::Value rows = nullptr);
// The same over a new array of the records.
void fillList(toolkit::controls::List& list, platform::Ref<toolkit::data::ListCollection>& held,
              const std::vector<platform::Value>& rows);

}  // namespace game::ui
