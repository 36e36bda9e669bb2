#pragma once

#include "engine/display/Sprite.h"

namespace app {

// Adds child to parent at (x, y) and gives it back, for pages laid out in one place.
template <class T>
platform::Ref<T> placed(engine::display::Sprite* parent, platform::Ref<T> child, double x,
                        double y) {
    child->setX(x);
    child->setY(y);
    parent->addChild(child.get());
    return child;
}

}  // namespace app
