#pragma once

#include <string>

namespace game::ui::windows {

// The worded caption of a button key that an opener hands to an info window ("trainning",
// "equipupgrade", "cancel", "continue", ...). Each is looked up by its literal key; a key outside the
// list is traced and shows no text rather than the raw key.
std::string windowCaption(const std::string& key);

}  // namespace game::ui::windows
