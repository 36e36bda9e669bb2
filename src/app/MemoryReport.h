#pragma once

#include <string>
#include <vector>

#include "game/ui/windows/BasePopUp.h"
#include "platform/Object.h"

namespace app {

// The program options "--memory-at F1,F2,..." and "--popups-at F1,F2,..." (with "--home"), for
// the memory benchmark (bench/home_memory.sh): on each frame of "--memory-at" the program traces
// "resident at frame F: X MiB" (the process's resident set); on each frame of "--popups-at" it
// opens the big and the small popup, a scroll window and the page's window background, and
// closes them all again a second later.
class MemoryReport : public platform::Object {
public:
    PLATFORM_CLASS_NAME("app::MemoryReport")

    // The frames of "--memory-at": whole numbers above 0 separated by commas; false (and nothing
    // kept) for anything else.
    static bool parseFrames(const std::string& text, std::vector<long>& frames);

    std::vector<long> reportFrames;
    std::vector<long> popupsFrames;

    // Called once a frame has been drawn, with the count of frames drawn so far.
    void frameDrawn(long frame);
    bool active() const { return !reportFrames.empty() || !popupsFrames.empty(); }

private:
    void openPopUps();
    void closePopUps();

    std::vector<platform::Ref<game::ui::windows::BasePopUp>> mOpen;
};

}  // namespace app
