#pragma once

#include <cstdint>

#include "platform/Object.h"

namespace platform::display {
class Stage;
}

namespace vex {

class VexRootClass;

// Class-level settings that the game's start-up fills in; nothing in the library reads them.
class VexConstant {
public:
    VexConstant() = default;

    static inline platform::Ref<platform::display::Stage> nativeStage;
    static inline platform::WeakRef<VexRootClass> currnetAppRoot;
    static inline int32_t StageWidth = 480;
    static inline int32_t StageHeight = 320;
    static inline int32_t scale = 1;
    static inline bool useMipMaps = false;
};

}  // namespace vex
