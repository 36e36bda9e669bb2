#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace testing_support {

using HttpHeaders = std::multimap<std::string, std::string>;

// A reply as the test client received it.
struct HttpReply {
    int status = 0;
    std::string body;
    HttpHeaders headers;

    // The first value of the header, by a name of any case; empty when it is absent.
    std::string get_header_value(const std::string& name) const;
    bool has_header(const std::string& name) const;
};

// What a request gave: a reply, or nothing when the connection failed.
class HttpResult {
public:
    HttpResult() = default;
    explicit HttpResult(HttpReply reply) : mReply(std::move(reply)) {}
    explicit operator bool() const { return mReply.has_value(); }
    const HttpReply* operator->() const { return &*mReply; }
    const HttpReply& operator*() const { return *mReply; }

private:
    std::optional<HttpReply> mReply;
};

// A client of a server on 127.0.0.1. It keeps the HTTP library in its source: the many tests
// that talk to the local server then compile in batches with the other tests of their folder.
class TestHttpClient {
public:
    TestHttpClient(const std::string& host, int port);
    ~TestHttpClient();
    TestHttpClient(const TestHttpClient&) = delete;
    TestHttpClient& operator=(const TestHttpClient&) = delete;

    HttpResult Get(const std::string& target);
    HttpResult Post(const std::string& target, const std::string& body,
                    const std::string& contentType);
    HttpResult Post(const std::string& target, const HttpHeaders& headers,
                    const std::string& body, const std::string& contentType);
    void set_read_timeout(int seconds, int microseconds);
    void set_connection_timeout(int seconds, int microseconds);
    void set_tcp_nodelay(bool on);

private:
    struct State;
    std::unique_ptr<State> mState;
};

}  // namespace testing_support
