#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace platform {

// The trace output: one line per call, on stderr unless a sink is installed (tests capture it).
void trace(std::string_view line);

// The tests' own channel: the events a test waits for (a screen shown, a list filled, where a
// control stands), written as trace lines "test: " + line, and only when asked: with
// GAME_TEST_TRACE=1 in the environment (the window tests set it), or while a TraceCapture
// exists (the in-process tests). The program's own prints are never on it, so a test that reads
// the channel depends on nothing they say.
inline constexpr std::string_view TEST_TRACE_PREFIX = "test: ";
void testTrace(std::string_view line);
bool testTraceOn();
// Switches the channel on or off whatever the environment says; returns the previous state.
bool setTestTrace(bool on);

using TraceSink = std::function<void(std::string_view)>;
// Replaces the sink; returns the previous one. An empty sink restores stderr.
TraceSink setTraceSink(TraceSink sink);

// Captures trace lines for the scope of the object, the test channel's among them.
class TraceCapture {
public:
    TraceCapture();
    ~TraceCapture();
    TraceCapture(const TraceCapture&) = delete;
    TraceCapture& operator=(const TraceCapture&) = delete;
    const std::string& text() const { return mText; }
    bool contains(std::string_view s) const { return mText.find(s) != std::string::npos; }

private:
    std::string mText;
    TraceSink mPrevious;
    bool mChannelWas = false;
};

}  // namespace platform
