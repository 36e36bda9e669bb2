/*
 * Turns the layout check of the current stage into trace lines on request. Watching is set up once
 * at the start, and each later signal runs the check anew, drops faults of the demos' own buttons
 * and traces the rest with a closing count.
 */
#include "app/LayoutReport.h"

#include <string>
#include <vector>

#include "app/DemoColumn.h"
#include "app/SyncSignal.h"
#include "engine/core/Engine.h"
#include "engine/display/Stage.h"
#include "game/tools/LayoutCheck.h"
#include "platform/Trace.h"
#include "platform/gpu/textures/TextureBase.h"

namespace app {

void LayoutReport::watch() {
    if (!wanted) return;
    platform::gpu::textures::TextureBase::setKeepPictures(true);
    SyncSignal::watchReports(print);
    platform::reportLine("layout ready");
}

void LayoutReport::print() {
    engine::core::Engine* engine = engine::core::Engine::current();
    std::vector<std::string> faults;
    if (engine && engine->stage()) {
        game::tools::LayoutCheck check;
        check.strict = strict;
        // The demos' own buttons (DemoColumn) open the game's windows for the window tests;
        // they are no screen of the game.
        const std::string demo = std::string("Button\"") + DEMO_BUTTON_NAME + "\"";
        // Only the text before the first ": " is searched, so a fault that mentions a demo button
        // after it is kept. Without a ": " the whole line is searched.
        for (std::string& fault : check.run(engine->stage()))
            if (fault.substr(0, fault.find(": ")).find(demo) == std::string::npos)
                faults.push_back(std::move(fault));
    } else {
        // Counts as a fault, so the report closes with "layout 1 faults" and cannot pass as ok.
        faults.push_back("no stage");
    }
    for (const std::string& fault : faults) platform::reportLine("layout: " + fault);
    platform::reportLine(faults.empty() ? std::string("layout ok")
                                        : "layout " + std::to_string(faults.size()) + " faults");
}

}  // namespace app
