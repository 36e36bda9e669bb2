#include "RequestLog.h"

#include <chrono>
#include <ctime>
#include <stdexcept>

namespace tools::server {
namespace {

std::string timestamp() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

// Keeps a log line on one line whatever the route text holds.
std::string printable(const std::string& text) {
    std::string out;
    for (char c : text.substr(0, 120))
        out.push_back(static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? '?' : c);
    return out;
}

}  // namespace

RequestLog::RequestLog(const std::filesystem::path& file) {
    if (file.empty()) {
        _out = stdout;
        return;
    }
    _out = std::fopen(file.string().c_str(), "a");
    if (!_out) throw std::runtime_error("cannot open the log " + file.string());
    _owned = true;
}

RequestLog::~RequestLog() {
    if (_owned) std::fclose(_out);
}

void RequestLog::write(const std::string& route, const std::string& player, int errnoValue,
                       double milliseconds) {
    std::lock_guard<std::mutex> lock(_mutex);
    std::fprintf(_out, "%s %s player=%s errno=%d %.1fms\n", timestamp().c_str(),
                 printable(route).c_str(), player.empty() ? "-" : "***", errnoValue, milliseconds);
    std::fflush(_out);
}

void RequestLog::note(const std::string& text) {
    std::lock_guard<std::mutex> lock(_mutex);
    std::fprintf(_out, "%s %s\n", timestamp().c_str(), printable(text).c_str());
    std::fflush(_out);
}

}  // namespace tools::server
