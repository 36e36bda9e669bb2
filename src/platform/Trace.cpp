#include "platform/Trace.h"

#include <cstdio>

namespace platform {

namespace {
TraceSink& sink() {
    static TraceSink s;
    return s;
}
}  // namespace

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
    mPrevious = setTraceSink([this](std::string_view line) {
        mText.append(line);
        mText.push_back('\n');
    });
}

TraceCapture::~TraceCapture() { setTraceSink(std::move(mPrevious)); }

}  // namespace platform
