#pragma once

#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/core/Engine.h"
#include "platform/display/BitmapData.h"
#include "platform/gpu/GpuContext.h"
#include "support/PictureFiles.h"

namespace game_test {

// A developer's look at a screen a test reaches: with GAME_SHOT_DIR set (and a driver that
// draws, so not under ctest), validates what waits for a frame (lists make their rows then),
// draws the stage once as it stands and writes the back buffer to GAME_SHOT_DIR/NAME.png.
// Without it, does nothing. `expectLayoutOk` takes one of every screen a flow checks.
inline void saveShot(engine::core::Engine* engine, const std::string& name) {
    const char* dir = std::getenv("GAME_SHOT_DIR");
    if (!dir || !*dir || !engine) return;
    engine->advanceTime(0);
    const platform::gpu::GpuContext::BackBufferDrawn drawn(engine->context());
    engine->render();
    auto bitmap = platform::make<platform::display::BitmapData>(engine->backBufferWidth(),
                                                                engine->backBufferHeight(), false);
    engine->context()->drawToBitmapData(bitmap.get());
    const auto pixels = bitmap->getVector(bitmap->rect());
    std::ofstream(std::string(dir) + "/" + name + ".png", std::ios::binary)
        << testing_support::encodePng(bitmap->width(), bitmap->height(), pixels);
}

}  // namespace game_test
