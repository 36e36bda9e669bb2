/*
 * Turns a termination signal into an ordinary quit of the main loop: the handler stores the
 * signal's number, and a repeating timer reads it.
 */
#include "app/QuitSignals.h"

#include <csignal>
#include <string>

#include "platform/MainLoop.h"
#include "platform/Trace.h"

namespace app {
namespace {

// A sig_atomic_t is written whole even from a handler, and volatile makes each check read it
// afresh.
volatile std::sig_atomic_t noted = 0;

extern "C" void onQuitSignal(int signal) {
    noted = signal;
}

}  // namespace

void QuitSignals::install() {
    struct sigaction action = {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

void QuitSignals::watch() {
    platform::MainLoop::current().schedule(CHECK_INTERVAL_MS, CHECK_INTERVAL_MS, [] {
        // The note is never cleared, so the second test keeps later ticks from tracing and
        // quitting again.
        if (noted == 0 || platform::MainLoop::current().quitting()) return;
        platform::trace("signal " + std::to_string(noted) + ": the program ends");
        platform::MainLoop::current().quit();
    });
}

int QuitSignals::received() {
    return noted;
}

}  // namespace app
