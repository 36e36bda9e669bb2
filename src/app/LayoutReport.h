#pragma once

namespace app {

// The development option "--layout-report [strict|loose]": SIGUSR2 asks the program for the
// layout check's report of the whole stage (the scene, window and system layers: what the player
// sees), made once the program has caught up (see SyncSignal). Each fault is one line
// "layout: ...", and a closing line "layout ok" or "layout N faults" ends the report. The report
// holds the reports that look at the screen as drawn (game::tools::LayoutCheck::strict) but with
// "loose". The textures keep their pictures for the check from the start.
class LayoutReport {
public:
    LayoutReport() = delete;

    static inline bool wanted = false;
    static inline bool strict = true;

    // Keeps the pictures and answers SIGUSR2 (when wanted); traces "layout ready".
    static void watch();
    // Traces the report of what the engine's stage shows now.
    static void print();
};

}  // namespace app
