#include "app/SyncSignal.h"

#include <csignal>
#include <cstdlib>
#include <functional>
#include <string>

#include "platform/Function.h"
#include "platform/MainLoop.h"
#include "platform/Trace.h"
#include "platform/net/HttpTransfers.h"

namespace app {
namespace {

volatile std::sig_atomic_t syncRequests = 0;
volatile std::sig_atomic_t reportRequests = 0;

extern "C" void onSyncSignal(int) {
    syncRequests = syncRequests + 1;
}

extern "C" void onReportSignal(int) {
    reportRequests = reportRequests + 1;
}

struct SyncState {
    std::sig_atomic_t seen = 0;
    std::sig_atomic_t reportsSeen = 0;
    bool pending = false;
    bool reportPending = false;
    bool posted = false;
    bool listening = false;
    unsigned answers = 0;
    std::function<void()> report;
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
    if (s.reportPending) {
        s.reportPending = false;
        if (s.report) s.report();
    }
    if (!s.pending) return;
    s.pending = false;
    platform::reportLine("sync " + std::to_string(++s.answers));
}

void onSyncFrame() {
    SyncState& s = syncState();
    if (syncRequests != s.seen) {
        s.seen = syncRequests;
        s.pending = true;
    }
    if (reportRequests != s.reportsSeen) {
        s.reportsSeen = reportRequests;
        s.reportPending = true;
    }
    if ((s.pending || s.reportPending) && !s.posted) {
        s.posted = true;
        platform::MainLoop::current().post(answerSync);
    }
}

void catchSignal(int signal, void (*handler)(int)) {
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(signal, &action, nullptr);
    SyncState& s = syncState();
    if (s.listening) return;
    s.listening = true;
    static const platform::Function listener(onSyncFrame);
    platform::MainLoop::current().addFrameListener(listener);
}

}  // namespace

void SyncSignal::watch() {
    const char* wanted = std::getenv("GAME_SYNC_SIGNAL");
    if (!wanted || !*wanted) return;
    catchSignal(SIGUSR1, onSyncSignal);
    platform::reportLine("sync ready");
}

void SyncSignal::watchReports(std::function<void()> report) {
    syncState().report = std::move(report);
    catchSignal(SIGUSR2, onReportSignal);
}

}  // namespace app
