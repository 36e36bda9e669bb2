#include "game/LayoutCheck.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/gpu/textures/TextureBase.h"

namespace game_test {
namespace {

// The check reads the texels of what is drawn; the game's tests run on a driver that reads
// nothing back, so every texture keeps its pictures from the start.
const bool keepPictures = [] {
    platform::gpu::textures::TextureBase::setKeepPictures(true);
    return true;
}();

}  // namespace

void expectLayoutOk(engine::display::DisplayObject* screen, const std::string& where,
                    const LayoutCheck& given) {
    const std::vector<std::string> reports = given.run(screen);
    if (reports.empty()) return;
    std::string text;
    for (const std::string& line : reports) text += "\n  " + line;
    ADD_FAILURE() << "the layout of " << where << " has " << reports.size() << " fault(s):" << text;
}

}  // namespace game_test
