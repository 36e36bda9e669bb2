#pragma once

#include "game/RunState.h"
#include "platform/utils/EmbeddedAssetLibrary.h"
#include "toolkit/controls/text/BitmapFontTextRenderer.h"
#include "toolkit/display/Scale9Image.h"

namespace game_test {

// A clean game for a case: the game's per-run state, and the few class-level images and the
// embedded-asset folder of the layers below that a case before may have left with its own
// graphics context or folder.
inline void cleanGame() {
    game::resetGame();
    platform::utils::EmbeddedAssetLibrary::resetForTesting();
    toolkit::display::Scale9Image::resetForTesting();
    toolkit::controls::text::BitmapFontTextRenderer::resetForTesting();
}

}  // namespace game_test
