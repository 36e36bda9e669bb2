#pragma once

namespace app {

// SIGTERM and SIGINT end the program cleanly in every mode: the handler only notes the signal,
// and a timer of the main loop sees the note and quits the loop, so that the program unwinds
// as when its window closes. A second signal of the same kind ends the program at once.
class QuitSignals {
public:
    QuitSignals() = delete;
    // Sets the handlers. Called first thing, before any library can set its own.
    static void install();
    // Starts the main loop's check for a noted signal.
    static void watch();
    // The signal that asked the program to end; 0 when none did.
    static int received();

    static constexpr double CHECK_INTERVAL_MS = 50;
};

}  // namespace app
