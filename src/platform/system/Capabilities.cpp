/*
 * Keeps three changeable facts about the runtime, each in a function-local static that starts from
 * a constant on first use. The private accessors return references, so the public getters, the
 * setters and the reset all work on the same value.
 */
#include "platform/system/Capabilities.h"

namespace platform::system {

namespace {

constexpr const char* kVersion = "LNX 1,0,0,0";
constexpr double kScreenDPI = 326;
#ifdef NDEBUG
// Follows NDEBUG, the macro that also turns assert() off.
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

double& screenDpi() {
    static double value = kScreenDPI;
    return value;
}

}  // namespace

const std::string& Capabilities::version() {
    return versionText();
}

bool Capabilities::isDebugger() {
    return debugger();
}

double Capabilities::screenDPI() {
    return screenDpi();
}

void Capabilities::setScreenDPI(double dpi) {
    screenDpi() = dpi;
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
    screenDpi() = kScreenDPI;
}

}  // namespace platform::system
