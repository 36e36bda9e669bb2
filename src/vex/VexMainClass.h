#pragma once

#include "engine/display/Sprite.h"

namespace vex {

// The base of the game's main object (its animation manager), which the root starts.
class VexMainClass : public engine::display::Sprite {
public:
    VexMainClass();
    ~VexMainClass() override;
    PLATFORM_CLASS_NAME("vex::VexMainClass")
};

}  // namespace vex
