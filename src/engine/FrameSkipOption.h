#pragma once

#include "platform/Object.h"

namespace engine {

// A hook the engine asks before drawing each frame. The answer is not used yet: every frame is
// drawn.
class FrameSkipOption : public platform::Object {
public:
    PLATFORM_CLASS_NAME("engine::FrameSkipOption")

    virtual bool requestFrameSkip() { return false; }
};

}  // namespace engine
