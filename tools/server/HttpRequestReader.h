#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tools::server {

// One HTTP/1.x request as the server reads it. Header names are lower-cased.
struct HttpRequest {
    std::string method;
    std::string target;
    std::string version;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    bool keepAlive = true;

    // The first value of the header, or nothing.
    const std::string* header(std::string_view lowerName) const;
};

// What one request may hold; anything beyond is refused before it is read whole.
struct HttpLimits {
    size_t maxHeadBytes = 16 * 1024;  // request line, headers and chunk trailers
    size_t maxHeaders = 64;
    size_t maxBodyBytes = 8 * 1024;
};

// Reads requests out of the bytes of one connection, in order (pipelined ones included). It
// never buffers more than the limits allow for the request it is reading: a head or body too
// large is refused as soon as that shows (431 or 413), so is a malformed one (400), a transfer
// coding other than chunked (501) or another HTTP version (505). A POST with neither
// Content-Length nor Transfer-Encoding has an empty body. Content-Length beside
// Transfer-Encoding is refused: the two would let a proxy and the server see different requests.
class HttpRequestReader {
public:
    enum class State { NeedMore, Ready, Failed };

    explicit HttpRequestReader(HttpLimits limits = {});

    void feed(std::string_view bytes);
    // Reads on in what was fed: Ready once a whole request is there (take it), Failed for good.
    State next();
    HttpRequest take();

    // Bytes of a request that has not been taken yet are buffered.
    bool started() const;
    // True once for a request whose head asks "Expect: 100-continue" and whose body is to come.
    bool takeContinue();
    int failureStatus() const { return _failure; }
    const std::string& failureText() const { return _failureText; }

private:
    enum class Phase { Head, Length, ChunkSize, ChunkData, ChunkEnd, Trailer, Done };

    State fail(int status, std::string text);
    State readHead();
    State readBody();
    // Moves what has arrived of the body part now being read into the body; true once it is whole.
    bool takeBodyBytes();
    // The next line from _pos (without its CR LF), or false when it has not arrived; fails
    // the request when the line grows beyond limit.
    bool line(std::string_view& out, size_t limit, bool& tooLong);

    HttpLimits _limits;
    std::string _in;
    size_t _pos = 0;
    Phase _phase = Phase::Head;
    HttpRequest _request;
    size_t _remaining = 0;
    size_t _headBytes = 0;
    bool _continue = false;
    int _failure = 0;
    std::string _failureText;
};

}  // namespace tools::server
