#pragma once

#include <string>

namespace platform::system {

// Facts about the runtime the program runs in.
class Capabilities {
public:
    Capabilities() = delete;

    // The runtime's version string; its first three letters name the platform ("LNX 1,0,0,0").
    static const std::string& version();
    // True in builds with assertions, which stand for the runtime's debugging version.
    static bool isDebugger();
    static std::string playerType() { return "Desktop"; }
    // The screen's resolution in dots per inch: 326 unless the host sets the real one.
    static double screenDPI();
    static void setScreenDPI(double dpi);

    // Test hooks: pretend to run on another platform or runtime version; reset restores the facts
    // (the screen resolution included).
    static void setVersionForTesting(std::string version);
    static void setDebuggerForTesting(bool isDebugger);
    static void resetForTesting();
};

}  // namespace platform::system
