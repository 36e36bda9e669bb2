#include "game/tools/IAlertManager.h"

#include "platform/Trace.h"

namespace game::tools {
namespace {

class TraceAlerts : public IAlertManager {
public:
    void alertFlySentence(const std::string& text) override {
        platform::trace("alertFlySentence: " + text);
    }
};

IAlertManager*& installed() {
    static IAlertManager* manager = nullptr;
    return manager;
}

}  // namespace

IAlertManager& IAlertManager::gi() {
    static TraceAlerts traceOnly;
    return installed() ? *installed() : traceOnly;
}

void IAlertManager::install(IAlertManager* manager) {
    installed() = manager;
}

}  // namespace game::tools
