#pragma once

#include <string>
#include <vector>

#include "engine/display/DisplayObject.h"
#include "engine/display/Button.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Image.h"
#include "engine/text/TextField.h"
#include "platform/geom/Rectangle.h"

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

// Where a text field's glyphs are drawn, in the coordinates of `space` (no rotation between).
inline platform::geom::Rectangle glyphBounds(engine::text::TextField* field,
                                             engine::display::DisplayObject* space) {
    platform::geom::Rectangle glyphs = field->textBounds();
    const auto box = field->getBounds(space);
    const auto own = field->getBounds(field);
    const double sx = own.width > 0 ? box.width / own.width : 1;
    const double sy = own.height > 0 ? box.height / own.height : 1;
    return platform::geom::Rectangle(box.x + (glyphs.x - own.x) * sx,
                                     box.y + (glyphs.y - own.y) * sy, glyphs.width * sx,
                                     glyphs.height * sy);
}

// The shown texts under root whose glyphs touch a picture beside them (a sibling image; a
// button's caption on its face is not counted): one line each, naming the text.
inline std::vector<std::string> textsOnSiblingPictures(engine::display::DisplayObject* root) {
    std::vector<std::string> faults;
    for (auto* field : shownParts<engine::text::TextField>(root)) {
        if (field->text().empty() || !field->parent()) continue;
        bool onButton = false;  // a caption lies on its face by design
        for (auto* up = field->parent(); up && !onButton; up = up->parent())
            onButton = dynamic_cast<engine::display::Button*>(up) != nullptr;
        if (onButton) continue;
        const auto glyphs = glyphBounds(field, root);
        auto* parent = field->parent();
        for (int i = 0; i < parent->numChildren(); ++i) {
            auto* image = dynamic_cast<engine::display::Image*>(parent->getChildAt(i));
            if (!image || !image->visible()) continue;
            if (glyphs.intersects(image->getBounds(root)))
                faults.push_back("\"" + field->text() + "\" on a picture");
        }
    }
    return faults;
}

}  // namespace game_test
