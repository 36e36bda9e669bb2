/*
 * Tests how the server treats connections and paths that an ordinary client would not produce:
 * idle or half-sent requests, pipelining, oversized input and picture paths that lead outside
 * their folder. The connection tests write exact bytes through a raw socket whose waits are
 * bounded by poll, so a silent server ends in a failed check instead of a hang. Their server runs
 * with time-outs of 60 seconds, far above the 5 seconds a test waits, except where the request
 * time-out itself is tested. The picture test lays out its files first, then starts the server and
 * asks through the fixture's HTTP client.
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gmock/gmock.h>

#include "ServerFixture.h"

namespace tools_testing {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// A raw connection to the server, for what a well-behaved client never sends.
class RawConnection {
public:
    explicit RawConnection(int port) {
        _fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // A constructor cannot use the ASSERT macros, which return from the function with a value,
        // so a failed connect is recorded and the test goes on to fail.
        if (::connect(_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
            ADD_FAILURE() << "cannot connect";
    }
    ~RawConnection() { ::close(_fd); }

    // Sends what it can of bytes without blocking for long; the number of bytes sent.
    size_t send(const std::string& bytes) {
        size_t sent = 0;
        while (sent < bytes.size()) {
            // Waits at most 2 seconds for room in the socket buffer; a peer that stops reading or
            // closes ends the loop, and the caller sees a count below bytes.size().
            pollfd p{_fd, POLLOUT, 0};
            if (::poll(&p, 1, 2000) <= 0 || !(p.revents & POLLOUT)) break;
            // MSG_NOSIGNAL keeps a connection closed by the server from killing the test process
            // with SIGPIPE. MSG_DONTWAIT makes a large piece go out in part when only part of it
            // fits.
            const ssize_t n = ::send(_fd, bytes.data() + sent, bytes.size() - sent,
                                     MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n <= 0) break;
            sent += static_cast<size_t>(n);
        }
        return sent;
    }
    // Looks without waiting. It is also true when the server has closed or reset the connection,
    // since revents is not examined, so a sending loop stops then too.
    bool readable() {
        pollfd p{_fd, POLLIN, 0};
        return ::poll(&p, 1, 0) > 0;
    }
    // Reads until the server closes or nothing comes for `seconds`.
    std::string receive(int seconds = 10) {
        std::string out;
        char buffer[4096];
        for (;;) {
            // The time-out covers one silence, not the whole read: each arriving piece starts it
            // anew.
            pollfd p{_fd, POLLIN, 0};
            if (::poll(&p, 1, seconds * 1000) <= 0) break;
            const ssize_t n = ::recv(_fd, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            out.append(buffer, static_cast<size_t>(n));
        }
        return out;
    }
    // Reads one whole answer (head and Content-Length body).
    std::string answer(int seconds = 10) {
        std::string out;
        char buffer[4096];
        for (;;) {
            // The answer is complete once the head, its 4-byte blank-line mark and the body are
            // there: with the mark at 80 and a length of 20, at 104 bytes. The number begins 16
            // characters after the start of the header's name, and a missing header counts as
            // length 0.
            const size_t head = out.find("\r\n\r\n");
            if (head != std::string::npos) {
                const size_t at = out.find("Content-Length: ");
                const size_t length = at == std::string::npos ? 0 : std::stoul(out.substr(at + 16));
                if (out.size() >= head + 4 + length) return out;
            }
            pollfd p{_fd, POLLIN, 0};
            // On silence or close the incomplete text is returned, so that the caller's check
            // fails and prints it.
            if (::poll(&p, 1, seconds * 1000) <= 0) return out;
            const ssize_t n = ::recv(_fd, buffer, sizeof buffer, 0);
            if (n <= 0) return out;
            out.append(buffer, static_cast<size_t>(n));
        }
    }

private:
    int _fd = -1;
};

// The head is left open, without its closing blank line, so a test can add headers, end it with
// one more CRLF or stop there.
const std::string versionRequest =
    "POST /qz/index.php?c=config&m=versionConfig HTTP/1.1\r\nHost: x\r\n";

class ConnectionTest : public ServerFixture {
protected:
    // Time-outs far beyond what a test waits: a request that waited on them would fail.
    void SetUp() override {
        auto o = options();
        o.keepAliveSeconds = 60;
        o.requestSeconds = 60;
        startServer(o);
    }
};

TEST_F(ConnectionTest, IdleConnectionsDoNotKeepOthersWaiting) {
    // Held by pointer because each object closes its descriptor when destroyed; copies made by a
    // growing vector would close it early.
    std::vector<std::unique_ptr<RawConnection>> idle;
    for (int i = 0; i < 64; ++i) idle.push_back(std::make_unique<RawConnection>(_port));
    // Half of them have begun a request and stopped.
    for (int i = 0; i < 32; ++i) idle[static_cast<size_t>(i)]->send(versionRequest);
    // Well under the server's 60 seconds, so a sign-in stuck behind the idle connections fails
    // here instead of succeeding late.
    _client->set_read_timeout(5, 0);
    _client->set_connection_timeout(5, 0);
    for (int i = 0; i < 10; ++i) {
        const std::string id = signIn("busy" + std::to_string(i));
        ASSERT_FALSE(id.empty()) << i;
    }
}

TEST_F(ConnectionTest, PostsWithoutBodyAndPipelinedRequestsAreAnsweredAtOnceInOrder) {
    RawConnection empty(_port);
    // With neither Content-Length nor Transfer-Encoding the request has no body, so the answer
    // must not wait for one.
    empty.send(versionRequest + "\r\n");
    const std::string answer = empty.answer(5);
    EXPECT_THAT(answer, StartsWith("HTTP/1.1 200"));
    EXPECT_THAT(answer, HasSubstr("versionConfig"));

    RawConnection pipelined(_port);
    // All three go out together. The last asks for a close, which lets receive() end without
    // sitting out its time-out.
    pipelined.send(versionRequest + "\r\n" +
                   "POST /qz/index.php?c=config&m=nothing HTTP/1.1\r\nContent-Length: 0\r\n\r\n" +
                   "GET /elsewhere HTTP/1.1\r\nConnection: close\r\n\r\n");
    const std::string all = pipelined.receive(5);
    // Each answer has a mark of its own, and the positions of the marks give the order.
    const size_t first = all.find("versionConfig");
    const size_t second = all.find(refusalText(Refusal::notFound));
    const size_t third = all.find("HTTP/1.1 404");
    ASSERT_NE(first, std::string::npos) << all;
    ASSERT_NE(second, std::string::npos) << all;
    ASSERT_NE(third, std::string::npos) << all;
    EXPECT_LT(first, second);
    EXPECT_LT(second, third);
}

// Oversized heads and bodies are refused when the excess shows, not after reading them.
TEST_F(ConnectionTest, HugeHeadersAndBodiesAreRefusedWithoutReadingThemWhole) {
    struct Case {
        std::string head;
        std::string filler;  // sent over and over, up to 32 MB
        const char* status;
    };
    // In turn: headers without end, many chunks of 400 hex (1024) bytes, a single chunk announced
    // as 268435455 bytes, and a body announced as 32 MB. The last two show their excess before the
    // body arrives.
    const Case cases[] = {
        {versionRequest, "X-Filler: " + std::string(1000, 'h') + "\r\n", "HTTP/1.1 431"},
        {versionRequest + "Transfer-Encoding: chunked\r\n\r\n",
         "400\r\n" + std::string(1024, 'b') + "\r\n", "HTTP/1.1 413"},
        {versionRequest + "Transfer-Encoding: chunked\r\n\r\nFFFFFFF\r\n", std::string(4096, 'c'),
         "HTTP/1.1 413"},
        {versionRequest + "Content-Length: 33554432\r\n\r\n", std::string(4096, 'd'),
         "HTTP/1.1 413"},
    };
    for (const Case& c : cases) {
        RawConnection connection(_port);
        size_t sent = connection.send(c.head);
        while (sent < 32u * 1024 * 1024 && !connection.readable()) {
            const size_t n = connection.send(c.filler);
            if (n == 0) break;
            sent += n;
        }
        const std::string answer = connection.answer(5);
        EXPECT_THAT(answer, StartsWith(c.status)) << c.head;
        EXPECT_THAT(answer, HasSubstr("\"errno\":-1"));
        // The count includes bytes that only reached socket buffers, so the bound is loose, yet
        // still half of what the loop would send unanswered.
        EXPECT_LT(sent, 16u * 1024 * 1024) << c.head;
    }
}

TEST_F(ConnectionTest, ARequestThatStopsHalfwayIsAnswered408) {
    stopServer();
    auto o = options();
    o.requestSeconds = 1;
    startServer(o);
    RawConnection connection(_port);
    // Ten bytes are announced and three sent, so only the one-second request time-out can end the
    // wait.
    connection.send(versionRequest + "Content-Length: 10\r\n\r\nabc");
    EXPECT_THAT(connection.answer(10), StartsWith("HTTP/1.1 408"));
    // The server goes on.
    EXPECT_FALSE(signIn("after").empty());
}

class CdnTest : public ServerFixture {
protected:
    // Starts nothing: the test starts the server itself once the files exist and contentDir is
    // set.
    void SetUp() override {}
};

TEST_F(CdnTest, OnlyRegularFilesInsideThePicturesAreServed) {
    const auto content = _folder.path() / "content";
    const auto cdn = content / "cdn";
    std::filesystem::create_directories(cdn / "cards");
    std::filesystem::create_directories(_folder.path() / "outside");
    // The temporary stream closes at the end of the statement, so the content is on disk before
    // the server starts.
    std::ofstream(cdn / "cards" / "a.png") << "inside";
    std::ofstream(_folder.path() / "outside" / "secret.png") << "secret";
    // Two links lead outside, one to a file and one to a folder; the third stays inside and must
    // still be served.
    std::filesystem::create_symlink(_folder.path() / "outside" / "secret.png", cdn / "leak.png");
    std::filesystem::create_directory_symlink(_folder.path() / "outside", cdn / "out");
    std::filesystem::create_symlink(cdn / "cards" / "a.png", cdn / "alias.png");
    auto o = options();
    o.contentDir = content;
    startServer(o);

    for (const char* path : {"/cdn/cards/a.png", "/cdn/alias.png", "/cdn/cards%2Fa.png"}) {
        auto res = _client->Get(path);
        ASSERT_TRUE(res) << path;
        EXPECT_EQ(res->status, 200) << path;
        EXPECT_EQ(res->body, "inside") << path;
        EXPECT_EQ(res->get_header_value("Content-Type"), "image/png");
    }
    // Links to the outside, encoded NUL and newline bytes, folders, an encoded parent path, a
    // broken percent escape and a backslash all get the same 404 with a JSON error.
    for (const char* path :
         {"/cdn/leak.png", "/cdn/out/secret.png", "/cdn/cards/a.png%00.txt", "/cdn/cards%00",
          "/cdn/cards/%0Aa.png", "/cdn/cards", "/cdn/", "/cdn/%2e%2e/outside/secret.png",
          "/cdn/cards/a.png%", "/cdn/cards\\a.png"}) {
        auto res = _client->Get(path);
        ASSERT_TRUE(res) << path;
        EXPECT_EQ(res->status, 404) << path;
        EXPECT_EQ(res->body.find("secret"), std::string::npos) << path;
        EXPECT_EQ(Json::parse(res->body, nullptr, false)["errno"], -1) << path;
    }
}

}  // namespace
}  // namespace tools_testing
