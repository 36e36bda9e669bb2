#pragma once

#include <vector>

#include "engine/display/DisplayObject.h"
#include "engine/display/DisplayObjectContainer.h"

namespace game_test {

// The visible objects of type T under root (root included), in drawing order; hidden objects
// and everything under them are left out.
template <class T>
void collectShown(engine::display::DisplayObject* root, std::vector<T*>& out) {
    if (!root || !root->visible()) return;
    if (auto* found = dynamic_cast<T*>(root)) out.push_back(found);
    if (auto* container = dynamic_cast<engine::display::DisplayObjectContainer*>(root))
        for (int i = 0; i < container->numChildren(); ++i)
            collectShown(container->getChildAt(i), out);
}

template <class T>
std::vector<T*> shownParts(engine::display::DisplayObject* root) {
    std::vector<T*> out;
    collectShown(root, out);
    return out;
}

}  // namespace game_test
