/*
 * Traces the program's memory use at chosen frames and, at other chosen frames, opens three popups
 * for a while so that their cost shows in those figures. The frame lists come from comma-separated
 * text, and frameDrawn compares them with each frame number it is given. Opening keeps the windows
 * in mOpen, which closing walks and empties.
 */
#include "app/MemoryReport.h"

#include <cstdio>

#include "game/ui/MainPage.h"
#include "game/ui/windows/ReelWindow.h"
#include "platform/Trace.h"
#include "platform/system/System.h"

namespace app {
namespace {

using game::ui::windows::BasePopUp;

// The popups stay open this many frames (one second).
constexpr long OPEN_FRAMES = 60;

}  // namespace

// Every number must have digits and be at least 1, so "", "5,", "0" and "1, 2" fail. The result is
// handed over only at the end, so a failure leaves the caller's list as it was.
bool MemoryReport::parseFrames(const std::string& text, std::vector<long>& frames) {
    std::vector<long> parsed;
    long value = 0;
    bool digits = false;
    // Runs one step past the end, so that the last number is stored by the same branch as those
    // before a comma.
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == ',') {
            if (!digits || value < 1) return false;
            parsed.push_back(value);
            value = 0;
            digits = false;
        } else if (text[i] >= '0' && text[i] <= '9' && value < 100000000) {
            // The value was below 100000000, so it becomes at most 999999999, which fits a 32-bit
            // long.
            value = value * 10 + (text[i] - '0');
            digits = true;
        } else {
            return false;
        }
    }
    frames = std::move(parsed);
    return true;
}

// Popups are handled before the reports: with popups at frame 100, a report at 100 is taken after
// they open and one at 160 after they close.
void MemoryReport::frameDrawn(long frame) {
    for (long at : popupsFrames) {
        if (frame == at) openPopUps();
        if (frame == at + OPEN_FRAMES) closePopUps();
    }
    for (long at : reportFrames) {
        if (at != frame) continue;
        char line[80];
        std::snprintf(line, sizeof line, "resident at frame %ld: %.1f MiB", frame,
                      platform::system::System::totalMemoryNumber() / (1024.0 * 1024.0));
        platform::reportLine(line);
    }
}

void MemoryReport::openPopUps() {
    auto* page = game::ui::MainPage::current();
    if (!page) {
        platform::reportLine("memory report: no main page to open popups on");
        return;
    }
    // A scene with the window background, as the footer's scenes show it.
    page->setMainBg(false, true);
    auto big = BasePopUp::create<BasePopUp>("Big popup", BasePopUp::BIG);
    big->addPopUp();
    auto small = BasePopUp::create<BasePopUp>("Small popup", BasePopUp::SMALL);
    small->addPopUp();
    platform::Ref<BasePopUp> scroll =
        BasePopUp::create<game::ui::windows::ReelWindow>("Scroll window");
    scroll->addPopUp();
    // Listed in reverse order of opening, so that closing starts with the window opened last.
    mOpen = {scroll, small, big};
    platform::reportLine("memory report: popups open");
}

void MemoryReport::closePopUps() {
    for (const auto& window : mOpen) window->closePopUp(true);
    mOpen.clear();
    // The page is looked up again, since it may have gone while the popups were open.
    if (auto* page = game::ui::MainPage::current()) page->setMainBg(true, true);
    platform::reportLine("memory report: popups closed");
}

}  // namespace app
