#pragma once

#include "HttpRequestReader.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace tools::server {

struct HttpResponse {
    int status = 200;
    std::string contentType;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
};

// The server's HTTP/1.1 side: one listening socket (its port is its own: no SO_REUSEPORT, so a
// second server on a port in use is refused at bind) and one thread a connection, up to a cap.
// A connection waits idle for a request at most idleSeconds; once a request has begun, all of
// it must arrive within requestSeconds; answers are written within writeSeconds. Pipelined
// requests are answered in order; a refused request (see HttpRequestReader) is answered with
// its status and the connection is closed at once, as is one the client asked to close.
class HttpListener {
public:
    struct Options {
        std::string host = "127.0.0.1";
        int port = 0;  // 0: any free port
        HttpLimits limits;
        int idleSeconds = 5;
        int requestSeconds = 5;
        int writeSeconds = 10;
        size_t maxConnections = 512;
    };
    using Handler = std::function<HttpResponse(const HttpRequest&)>;
    // A request refused before it reached the handler, with the answer it got.
    using Refusal = std::function<void(int status, const std::string& text, HttpResponse&)>;

    HttpListener(Options options, Handler handler, Refusal refusal);
    ~HttpListener();
    HttpListener(const HttpListener&) = delete;
    HttpListener& operator=(const HttpListener&) = delete;

    // Binds and listens; returns the port. Throws std::runtime_error naming the address.
    int bind();
    // Accepts connections on the calling thread until stop(); returns once every connection
    // has ended.
    void serve();
    // Ends serve() and every connection (from any thread); idempotent.
    void stop();

private:
    void connection(int fd);
    bool writeAll(int fd, const std::string& bytes);

    Options _options;
    Handler _handler;
    Refusal _refusal;
    int _listenFd = -1;
    int _wakeFds[2] = {-1, -1};
    std::atomic<bool> _stopping{false};
    std::mutex _mutex;
    std::condition_variable _ended;
    std::set<int> _open;  // connections being served
};

}  // namespace tools::server
