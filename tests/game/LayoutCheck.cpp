#include "game/LayoutCheck.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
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

LayoutCheck flowLayoutCheck() {
    LayoutCheck check;
    check.everyReport();
    const char* wanted = std::getenv("GAME_LAYOUT_REPORTS");
    if (!wanted) return check;
    std::stringstream names(wanted);
    for (std::string name; std::getline(names, name, ',');) {
        if (name == "all") check.everyReport();
        if (name == "contrast") check.contrast = true;
        if (name == "opacity") check.opacity = true;
        if (name == "outside") check.outside = true;
        if (name == "droppedPlaceholders") check.droppedPlaceholders = true;
        if (name == "crossed") check.crossed = true;
    }
    return check;
}

void expectLayoutOk(engine::display::DisplayObject* screen, const std::string& where,
                    const LayoutCheck& given) {
    // With GAME_SHOT_DIR set, every screen a flow checks is also kept as a picture to look at.
    if (std::getenv("GAME_SHOT_DIR")) saveShot(engine::core::Engine::current(), shotName(where));
    const std::vector<std::string> reports = given.run(screen);
    if (reports.empty()) return;
    if (const char* faults = std::getenv("GAME_LAYOUT_FAULTS"); faults && *faults) {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::ofstream out(faults, std::ios::app);
        // One line a report: the line breaks of a text are written as "\\n".
        auto oneLine = [](std::string text) {
            for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at))
                text.replace(at, 1, "\\n");
            return text;
        };
        for (const std::string& line : reports)
            out << (test ? std::string(test->test_suite_name()) + "." + test->name() : "") << '\t'
                << oneLine(where) << '\t' << oneLine(line) << '\n';
    }
    std::string text;
    for (const std::string& line : reports) text += "\n  " + line;
    ADD_FAILURE() << "the layout of " << where << " has " << reports.size() << " fault(s):" << text;
}

}  // namespace game_test
