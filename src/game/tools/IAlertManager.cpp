/*
 * Sends flying texts to the manager held in a single slot, or to a trace-only object while that
 * slot is null.
 */
#include "game/tools/IAlertManager.h"

#include "game/RunState.h"
#include "platform/Trace.h"

namespace game::tools {
namespace {

class TraceAlerts : public IAlertManager {
public:
    void alertFlySentence(const std::string& text) override {
        platform::trace("alertFlySentence: " + text);
    }
};

IAlertManager*& slot() {
    static IAlertManager* manager = nullptr;
    return manager;
}

}  // namespace

// The slot is read on each call, so a reference kept across `install` still names the previous
// manager.
IAlertManager& IAlertManager::gi() {
    static TraceAlerts traceOnly;
    return slot() ? *slot() : traceOnly;
}

IAlertManager* IAlertManager::installed() {
    return slot();
}

void IAlertManager::install(IAlertManager* manager) {
    slot() = manager;
}

namespace {
// Emptying the slot deletes nothing, as it does not own the manager.
const RunState::Entry alertManagerServiceRunState{RunState::Part::Services,
                                                  [] { IAlertManager::install(nullptr); }};
}  // namespace

}  // namespace game::tools
