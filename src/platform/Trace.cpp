/*
 * Sends lines to the installed sink, or to stderr when there is none. Two switches, read from the
 * environment on first use and kept afterwards, gate the development traces and the test channel.
 * The setters return the old state, which TraceCapture saves and puts back.
 */
#include "platform/Trace.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

namespace platform {

namespace {
TraceSink& sink() {
    static TraceSink s;
    return s;
}

// Unset, empty and exactly "0" count as off; any other text counts as on.
bool asked(const char* variable) {
    const char* wanted = std::getenv(variable);
    return wanted && *wanted && std::strcmp(wanted, "0") != 0;
}

bool& channelOn() {
    static bool on = asked("GAME_TEST_TRACE");
    return on;
}

bool& tracesOn() {
    static bool on = asked("GAME_TRACE");
    return on;
}

void write(std::string_view line) {
    if (sink()) {
        sink()(line);
        return;
    }
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
}
}  // namespace

void testTrace(std::string_view line) {
    if (!channelOn()) return;
    std::string text;
    text.reserve(TEST_TRACE_PREFIX.size() + line.size());
    text.append(TEST_TRACE_PREFIX).append(line);
    write(text);
}

bool testTraceOn() {
    return channelOn();
}

bool setTestTrace(bool on) {
    return std::exchange(channelOn(), on);
}

void trace(std::string_view line) {
    if (tracesOn() || sink()) write(line);
}

bool traceOn() {
    return tracesOn();
}

bool setTrace(bool on) {
    return std::exchange(tracesOn(), on);
}

void reportLine(std::string_view line) {
    write(line);
}

TraceSink setTraceSink(TraceSink s) {
    TraceSink previous = std::move(sink());
    sink() = std::move(s);
    return previous;
}

TraceCapture::TraceCapture() {
    mChannelWas = setTestTrace(true);
    // The sink holds this object's address, so the object must stay in place until its destructor
    // removes the sink. Nested captures must end in reverse order, or an older sink is restored
    // too early.
    mPrevious = setTraceSink([this](std::string_view line) {
        mText.append(line);
        mText.push_back('\n');
    });
}

TraceCapture::~TraceCapture() {
    setTraceSink(std::move(mPrevious));
    setTestTrace(mChannelWas);
}

}  // namespace platform
