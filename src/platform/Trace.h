#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace platform {

// The program's development traces: one line per call, on stderr only when asked for, with
// GAME_TRACE=1 in the environment (or setTrace(true)); a player's run prints none of them. An
// installed sink (the in-process tests capture the output) receives them whatever the setting.
void trace(std::string_view line);
bool traceOn();
// Switches the development traces on or off whatever the environment says; returns the
// previous state.
bool setTrace(bool on);

// A line the user asked for: an option's report ("layout ok", the frame report, "sync N"), or
// why the program cannot do what an option or its start asked. Always written, on stderr
// unless a sink is installed.
void reportLine(std::string_view line);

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
