#pragma once

#include <functional>

namespace app {

// Lets a script that drives the program in a window wait until the program has caught up with
// what it was sent, instead of sleeping for a time that must allow for the slowest machine.
// With GAME_SYNC_SIGNAL set, the program traces "sync ready" as its loop starts; from then on
// SIGUSR1 asks it to catch up, and it answers "sync N" (N counts its answers) once a frame has
// been drawn after it noticed the request and no HTTP transfer is open. Input that reached the
// window before the signal has been handled by then, and the frame shows it. Without the
// variable, SIGUSR1 keeps its default action.
class SyncSignal {
public:
    SyncSignal() = delete;
    // Sets the handler and the loop's frame listener when GAME_SYNC_SIGNAL is set.
    static void watch();
    // SIGUSR2 asks for a report (a development option's): it is made at the moment a sync
    // request would be answered, on the screen the player then sees. Sets the handler and the
    // frame listener whatever the environment says.
    static void watchReports(std::function<void()> report);
};

}  // namespace app
