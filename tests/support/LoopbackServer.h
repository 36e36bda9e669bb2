#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace testing_support {

// An HTTP server on 127.0.0.1 (a free port) in its own thread, serving fixed replies.
class LoopbackServer {
public:
    struct Reply {
        Reply(int status = 200, std::string contentType = "", std::string body = "",
              std::string headerName = "", std::string headerValue = "")
            : status(status),
              contentType(std::move(contentType)),
              body(std::move(body)),
              headerName(std::move(headerName)),
              headerValue(std::move(headerValue)) {}
        int status;
        std::string contentType;  // no Content-Type header when empty
        std::string body;
        std::string headerName;  // one extra header, when not empty
        std::string headerValue;
    };

    LoopbackServer();
    ~LoopbackServer();

    // GET `path` answers `reply`.
    void serve(const std::string& path, Reply reply);
    // GET `path` sends the first half of `body`, then holds the rest back until release().
    void serveHeld(const std::string& path, std::string body);
    void release();
    // POST `path` answers with its request's Content-Type, "|" and body.
    void serveEcho(const std::string& path);
    // GET `path` answers with its request's Cookie header.
    void serveCookies(const std::string& path);
    std::string url(const std::string& path) const;

private:
    std::unique_ptr<httplib::Server> mServer;
    std::thread mThread;
    int mPort = 0;
    std::mutex mMutex;
    std::condition_variable mReleased;
    bool mRelease = false;
};

}  // namespace testing_support
