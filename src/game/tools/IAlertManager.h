#pragma once

#include <string>

namespace game::tools {

// What the client asks of the alert manager: a short flying text on top of the current screen
// that goes away by itself. The real manager installs itself; until one is installed the text
// goes to the trace output as "alertFlySentence: " + text, so nothing is lost.
class IAlertManager {
public:
    virtual ~IAlertManager() = default;
    virtual void alertFlySentence(const std::string& text) = 0;

    // The installed manager, or the trace-only one.
    static IAlertManager& gi();
    // The installed manager; null while texts only go to the trace output.
    static IAlertManager* installed();
    // The caller keeps manager alive until it installs another one or nullptr.
    static void install(IAlertManager* manager);
};

}  // namespace game::tools
