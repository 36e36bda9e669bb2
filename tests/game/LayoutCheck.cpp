#include "game/LayoutCheck.h"

#include <gtest/gtest.h>

#include <cctype>
#include <vector>

#include "engine/core/Engine.h"
#include "game/ScreenShot.h"
#include "platform/gpu/textures/TextureBase.h"

namespace game_test {
namespace {

// The check reads the texels of what is drawn; the game's tests run on a driver that reads
// nothing back, so every texture keeps its pictures from the start.
const bool keepPictures = [] {
    platform::gpu::textures::TextureBase::setKeepPictures(true);
    return true;
}();

// The test's name and the place, as a file name.
std::string shotName(const std::string& where) {
    const auto* test = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = (test ? std::string(test->name()) + "-" : std::string()) + where;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '-';
    return name;
}

}  // namespace

void expectLayoutOk(engine::display::DisplayObject* screen, const std::string& where,
                    const LayoutCheck& given) {
    // With GAME_SHOT_DIR set, every screen a flow checks is also kept as a picture to look at.
    if (std::getenv("GAME_SHOT_DIR")) saveShot(engine::core::Engine::current(), shotName(where));
    const std::vector<std::string> reports = given.run(screen);
    if (reports.empty()) return;
    std::string text;
    for (const std::string& line : reports) text += "\n  " + line;
    ADD_FAILURE() << "the layout of " << where << " has " << reports.size() << " fault(s):" << text;
}

}  // namespace game_test
