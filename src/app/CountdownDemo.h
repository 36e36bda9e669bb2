#pragma once

#include <cstdint>

#include "engine/display/Sprite.h"
#include "engine/text/TextField.h"
#include "game/tools/CDTime.h"

namespace app {

// The program option "--countdown N": a countdown of N seconds in the middle of the stage,
// counted against a server clock that the shared 1-second timer moves on. When it ends it writes
// "countdown ended at server time T" once, and the program quits two ticks later.
class CountdownDemo : public engine::display::Sprite {
public:
    // The seconds to count, set before the engine creates the root.
    static inline double seconds = 0;

    CountdownDemo();
    ~CountdownDemo() override;
    PLATFORM_CLASS_NAME("app::CountdownDemo")

private:
    void onClock();
    void onOver();

    platform::Ref<engine::text::TextField> mField;
    platform::Ref<game::tools::CDTime> mCountdown;
    int32_t mTicksAfterEnd = -1;
};

}  // namespace app
