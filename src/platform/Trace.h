#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace platform {

// The trace output: one line per call, on stderr unless a sink is installed (tests capture it).
void trace(std::string_view line);

using TraceSink = std::function<void(std::string_view)>;
// Replaces the sink; returns the previous one. An empty sink restores stderr.
TraceSink setTraceSink(TraceSink sink);

// Captures trace lines for the scope of the object.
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
};

}  // namespace platform
