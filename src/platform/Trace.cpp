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

bool& channelOn() {
    static bool on = [] {
        const char* wanted = std::getenv("GAME_TEST_TRACE");
        return wanted && *wanted && std::strcmp(wanted, "0") != 0;
    }();
    return on;
}
}  // namespace

void testTrace(std::string_view line) {
    if (!channelOn()) return;
    std::string text;
    text.reserve(TEST_TRACE_PREFIX.size() + line.size());
    text.append(TEST_TRACE_PREFIX).append(line);
    trace(text);
}

bool testTraceOn() {
    return channelOn();
}

bool setTestTrace(bool on) {
    return std::exchange(channelOn(), on);
}

void trace(std::string_view line) {
    if (sink()) {
        sink()(line);
        return;
    }
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
}

TraceSink setTraceSink(TraceSink s) {
    TraceSink previous = std::move(sink());
    sink() = std::move(s);
    return previous;
}

TraceCapture::TraceCapture() {
    mChannelWas = setTestTrace(true);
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
