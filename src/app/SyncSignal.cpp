#include "app/SyncSignal.h"

#include <csignal>
#include <cstdlib>
#include <string>

#include "platform/Function.h"
#include "platform/MainLoop.h"
#include "platform/Trace.h"
#include "platform/net/HttpTransfers.h"

namespace app {
namespace {

volatile std::sig_atomic_t syncRequests = 0;

extern "C" void onSyncSignal(int) {
    syncRequests = syncRequests + 1;
}

struct SyncState {
    std::sig_atomic_t seen = 0;
    bool pending = false;
    bool posted = false;
    unsigned answers = 0;
};

SyncState& syncState() {
    static SyncState state;
    return state;
}

// Runs after the frame that noticed the request has been drawn: the loop runs what was posted
// during a frame once all the frame's listeners, the drawing among them, are done.
void answerSync() {
    SyncState& s = syncState();
    s.posted = false;
    // An open transfer means the program is still waiting for a reply; the next frame asks again.
    if (platform::net::HttpTransfers::activeCount() != 0) return;
    s.pending = false;
    platform::trace("sync " + std::to_string(++s.answers));
}

void onSyncFrame() {
    SyncState& s = syncState();
    if (syncRequests != s.seen) {
        s.seen = syncRequests;
        s.pending = true;
    }
    if (s.pending && !s.posted) {
        s.posted = true;
        platform::MainLoop::current().post(answerSync);
    }
}

}  // namespace

void SyncSignal::watch() {
    const char* wanted = std::getenv("GAME_SYNC_SIGNAL");
    if (!wanted || !*wanted) return;
    struct sigaction action = {};
    action.sa_handler = onSyncSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGUSR1, &action, nullptr);
    static const platform::Function listener(onSyncFrame);
    platform::MainLoop::current().addFrameListener(listener);
    platform::trace("sync ready");
}

}  // namespace app
