#include "game/LayoutCheck.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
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

LayoutCheck flowLayoutCheck() {
    LayoutCheck check;
    check.opacity = true;
    check.droppedPlaceholders = true;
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
