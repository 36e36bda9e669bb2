#include "platform/system/Capabilities.h"

namespace platform::system {

namespace {

constexpr const char* kVersion = "LNX 1,0,0,0";
#ifdef NDEBUG
constexpr bool kDebugger = false;
#else
constexpr bool kDebugger = true;
#endif

std::string& versionText() {
    static std::string text = kVersion;
    return text;
}

bool& debugger() {
    static bool value = kDebugger;
    return value;
}

}  // namespace

const std::string& Capabilities::version() {
    return versionText();
}

bool Capabilities::isDebugger() {
    return debugger();
}

void Capabilities::setVersionForTesting(std::string version) {
    versionText() = std::move(version);
}

void Capabilities::setDebuggerForTesting(bool isDebugger) {
    debugger() = isDebugger;
}

void Capabilities::resetForTesting() {
    versionText() = kVersion;
    debugger() = kDebugger;
}

}  // namespace platform::system
