#pragma once

namespace toolkit::data {
class ListCollection;
}

namespace toolkit::controls {

class List;

// Takes a screen's list apart when the screen goes away. For each item of `data` in order, the
// display object under the first of its own keys "icon", "content", "iconField" (where the game's
// records keep the widgets their rows show) is removed from its parent and disposed; then `data`
// is emptied. Then the list's children are taken off without events and the list is disposed.
// Either argument may be null. An item with none of those keys is left alone.
void disposeList(data::ListCollection* data, List* list);

}  // namespace toolkit::controls
