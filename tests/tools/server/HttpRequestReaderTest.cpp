/*
 * Drives an incremental HTTP request parser with bytes cut at various places and checks what it
 * makes of them. readAll is the shared driver: it feeds a piece, then calls next() until the
 * reader wants more, taking a request whenever one is ready and stopping at a refusal. The test of
 * the awaited body and the end of the last test hold a reader directly, because they look at its
 * state between feeds.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/MutatedTexts.h"
#include "tools/server/HttpRequestReader.h"

namespace tools_testing {
namespace {

using tools::server::HttpLimits;
using tools::server::HttpRequest;
using tools::server::HttpRequestReader;
using State = HttpRequestReader::State;

// Every request the bytes hold, fed in pieces of `step` bytes; failure is the refusal's status
// (0 when none).
struct Outcome {
    std::vector<HttpRequest> requests;
    int failure = 0;
};

Outcome readAll(const std::string& bytes, size_t step, HttpLimits limits = {}) {
    HttpRequestReader reader(limits);
    Outcome out;
    // The bound is inclusive, so input whose length is a multiple of step ends with one empty
    // piece: 10 bytes at step 5 are fed at 0, 5 and 10. substr accepts a position equal to the
    // size. A step of 0 would loop without advancing.
    for (size_t at = 0; at <= bytes.size(); at += step) {
        reader.feed(std::string_view(bytes).substr(at, step));
        // One piece may complete several pipelined requests, so the reader is drained before the
        // next piece. Requests taken before a failure stay in the result.
        for (State s = reader.next(); s != State::NeedMore; s = reader.next()) {
            if (s == State::Failed) {
                out.failure = reader.failureStatus();
                return out;
            }
            out.requests.push_back(reader.take());
        }
    }
    return out;
}

// Stops short of the blank line that ends a head, so that a case can append further headers and
// the ending itself.
const std::string post = "POST /qz/index.php?c=user&m=login HTTP/1.1\r\nHost: a\r\n";

TEST(HttpRequestReader, ReadsRequestsWholeInAnyPiecesAndInOrder) {
    // The chunks of 3 and 2 bytes join to "abcde"; the chunk extension (x=1) and the trailer (T:
    // v) must not reach the body. The GET ends its lines with a bare line feed.
    const std::string pipelined = post + "Content-Length: 5\r\n\r\nhello" + post +
                                  "Transfer-Encoding: chunked\r\n\r\n3;x=1\r\nabc\r\n2\r\nde\r\n0\r\n"
                                  "T: v\r\n\r\n" +
                                  "GET /cdn/a.png HTTP/1.0\nConnection: keep-alive\n\n" + post +
                                  "Connection: close\r\n\r\n";
    for (size_t step : {size_t(1), size_t(7), pipelined.size()}) {
        const Outcome out = readAll(pipelined, step);
        ASSERT_EQ(out.failure, 0) << step;
        ASSERT_EQ(out.requests.size(), 4u) << step;
        EXPECT_EQ(out.requests[0].body, "hello");
        EXPECT_EQ(out.requests[0].target, "/qz/index.php?c=user&m=login");
        EXPECT_EQ(*out.requests[0].header("host"), "a");
        EXPECT_TRUE(out.requests[0].keepAlive);
        EXPECT_EQ(out.requests[1].body, "abcde");
        EXPECT_EQ(out.requests[2].method, "GET");
        // HTTP/1.0 closes by default, so this comes from the Connection header.
        EXPECT_TRUE(out.requests[2].keepAlive);
        // A POST with neither length nor coding has an empty body, at once.
        EXPECT_EQ(out.requests[3].body, "");
        EXPECT_FALSE(out.requests[3].keepAlive);
    }
}

TEST(HttpRequestReader, RefusesWhatIsMalformedOrTooLargeAsSoonAsItShows) {
    HttpLimits limits;
    limits.maxHeadBytes = 512;
    limits.maxHeaders = 4;
    limits.maxBodyBytes = 64;
    struct Case {
        std::string bytes;
        int status;
    };
    // Chunk sizes are hexadecimal: 41 is 65, one over the body limit of 64, and 20 followed by 21
    // is 32 + 33 = 65, so the limit holds for the sum too. The explicit length 21 keeps the NUL
    // inside its string, and the literal split after \x01 keeps the b out of the escape.
    const Case cases[] = {
        {"GET /a HTTP/1.1\r\nX: " + std::string(600, 'x'), 431},
        {"GET /a HTTP/1.1\r\nA: 1\r\nB: 1\r\nC: 1\r\nD: 1\r\nE: 1\r\n\r\n", 431},
        {post + "Content-Length: 65\r\n\r\n", 413},
        {post + "Transfer-Encoding: chunked\r\n\r\n41\r\n", 413},
        {post + "Transfer-Encoding: chunked\r\n\r\n20\r\n" + std::string(32, 'a') + "\r\n21\r\n",
         413},
        {post + "Transfer-Encoding: chunked\r\n\r\n" + std::string(300, '0'), 400},
        {post + "Transfer-Encoding: chunked\r\n\r\n2\r\nabXYZ", 400},
        {post + "Transfer-Encoding: chunked\r\n\r\nzz\r\n", 400},
        {post + "Transfer-Encoding: chunked\r\n\r\n0\r\n" + std::string(600, 't'), 431},
        {post + "Transfer-Encoding: gzip\r\n\r\n", 501},
        {post + "Transfer-Encoding: chunked\r\nContent-Length: 3\r\n\r\n", 400},
        {post + "Content-Length: 3\r\nContent-Length: 4\r\n\r\n", 400},
        {post + "Content-Length: -3\r\n\r\n", 400},
        {post + "Content-Length: 99999999999999999999999\r\n\r\n", 400},
        {post + " folded\r\n\r\n", 400},
        {post + "X: a\x01" "b\r\n\r\n", 400},
        {post + "Bad Name: v\r\n\r\n", 400},
        {std::string("GET /a\0b HTTP/1.1\r\n\r\n", 21), 400},
        {"GET a HTTP/1.1\r\n\r\n", 400},
        {"GET /a HTTP/2.0\r\n\r\n", 505},
        {"GET /a HTTP/1.1 x\r\n\r\n", 400},
        {"G(T /a HTTP/1.1\r\n\r\n", 400},
    };
    for (const Case& c : cases) {
        const Outcome out = readAll(c.bytes, c.bytes.size(), limits);
        EXPECT_EQ(out.failure, c.status) << c.bytes.substr(0, 120);
        EXPECT_TRUE(out.requests.empty()) << c.bytes.substr(0, 120);
    }
}

TEST(HttpRequestReader, AsksForTheBodyOnceWhenTheClientWaitsToSendIt) {
    HttpRequestReader reader;
    reader.feed(post + "Expect: 100-continue\r\nContent-Length: 2\r\n\r\n");
    // The head is complete but the body is still due, which is when the go-ahead can be collected,
    // once.
    EXPECT_EQ(reader.next(), State::NeedMore);
    EXPECT_TRUE(reader.takeContinue());
    EXPECT_FALSE(reader.takeContinue());
    EXPECT_TRUE(reader.started());
    reader.feed("ok");
    ASSERT_EQ(reader.next(), State::Ready);
    EXPECT_EQ(reader.take().body, "ok");
    EXPECT_FALSE(reader.started());
}

// Mutated requests, pipelined and fed in odd pieces, are read or refused, never more than the
// limits hold; huge ones are refused with the buffered bytes bounded.
TEST(HttpRequestReader, MutatedAndHugeRequestsAreReadOrRefused) {
    const std::string valid = post + "Cookie: session=ab\r\nContent-Length: 9\r\n\r\nopenId=10" +
                              post + "Transfer-Encoding: chunked\r\n\r\n4\r\nc=co\r\n0\r\n\r\n";
    HttpLimits limits;
    int read = 0;
    int refused = 0;
    for (const std::string& text : testing_support::mutatedTexts(valid, 5000, 46)) {
        // The step runs from 1 to 13 bytes with the length of the text.
        const Outcome out = readAll(text, 1 + text.size() % 13, limits);
        for (const auto& request : out.requests) {
            EXPECT_LE(request.body.size(), limits.maxBodyBytes);
            EXPECT_LE(request.headers.size(), limits.maxHeaders);
            EXPECT_EQ(request.target.front(), '/');
        }
        read += static_cast<int>(out.requests.size());
        refused += out.failure != 0;
        if (out.failure != 0) {
            EXPECT_TRUE(out.failure == 400 || out.failure == 413 || out.failure == 431 ||
                        out.failure == 501 || out.failure == 505)
                << out.failure;
        }
    }
    EXPECT_GT(read, 1000);
    EXPECT_GT(refused, 100);

    HttpRequestReader reader(limits);
    reader.feed(post);
    const std::string block(64 * 1024, 'h');
    State state = State::NeedMore;
    size_t fed = 0;
    // The head gets no blank line, so the cap of 32 MiB ends the loop should the reader keep
    // asking for more. Refusal has to come by the second 64 KiB block, which gives the 128 KiB
    // below.
    while (state == State::NeedMore && fed < 32u * 1024 * 1024) {
        reader.feed("X-Many: " + block + "\r\n");
        fed += block.size();
        state = reader.next();
    }
    EXPECT_EQ(state, State::Failed);
    EXPECT_EQ(reader.failureStatus(), 431);
    EXPECT_LE(fed, 128u * 1024);
}

}  // namespace
}  // namespace tools_testing
