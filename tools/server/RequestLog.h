#pragma once

#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>

namespace tools::server {

// One line a request: time, route, player, errno and how long the answer took. Never the
// sign-in token or other parameter values.
class RequestLog {
public:
    // Writes to standard output, or appends to the file when a path is given.
    explicit RequestLog(const std::filesystem::path& file = {});
    ~RequestLog();
    RequestLog(const RequestLog&) = delete;
    RequestLog& operator=(const RequestLog&) = delete;

    void write(const std::string& route, const std::string& player, int errnoValue,
               double milliseconds);
    void note(const std::string& text);

private:
    std::mutex _mutex;
    std::FILE* _out = nullptr;
    bool _owned = false;
};

}  // namespace tools::server
