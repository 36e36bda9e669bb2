/*
 * Runs loaders against small local servers and temporary folders and checks which events arrive,
 * in what order and with what data. A test attaches a Recorder before load(), then turns the loop
 * until complete or ioError sets its ended flag, and only then reads the data. Transfers, folder
 * paths and relative bases are state outside the loader, so several tests also check that no
 * transfer is left active, and what they set is undone afterwards.
 */
#include "platform/net/URLLoader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/events/HTTPStatusEvent.h"
#include "platform/events/IOErrorEvent.h"
#include "platform/events/ProgressEvent.h"
#include "platform/filesystem/File.h"
#include "platform/net/HttpTransfers.h"
#include "platform/net/URLLoaderDataFormat.h"
#include "support/LoopFixture.h"
#include "support/LoopbackServer.h"
#include "support/StalledServer.h"
#include "support/TempFolder.h"

using platform::make;
using platform::Ref;
using platform::filesystem::File;
using platform::net::URLLoader;
using platform::net::URLRequest;
using testing_support::LoopbackServer;
using testing_support::TempFolder;

namespace {

// Records the events of one loader in order.
struct Recorder {
    std::vector<std::string> events;
    int status = 0;
    std::vector<platform::net::URLRequestHeader> headers;
    std::string error;
    double lastLoaded = 0, lastTotal = 0;
    bool ended = false;

    // The listeners keep a pointer to this recorder, so it must neither move nor be destroyed
    // while the loader can still send events. Attach before load() so that no event is missed.
    void attach(URLLoader* loader) {
        loader->addEventListener("httpResponseStatus", [this](platform::events::Event* e) {
            auto* s = static_cast<platform::events::HTTPStatusEvent*>(e);
            events.push_back("status");
            status = s->status();
            headers = s->responseHeaders();
        });
        loader->addEventListener("progress", [this](platform::events::Event* e) {
            auto* p = static_cast<platform::events::ProgressEvent*>(e);
            // Progress events in a row are recorded once, because their number depends on the
            // pieces the body arrives in. The byte counts still follow the latest of them.
            if (events.empty() || events.back() != "progress") events.push_back("progress");
            lastLoaded = p->bytesLoaded();
            lastTotal = p->bytesTotal();
        });
        loader->addEventListener("complete", [this](platform::events::Event*) {
            events.push_back("complete");
            // Set by complete and by ioError alike, so a wait on it ends whichever way the load
            // goes.
            ended = true;
        });
        loader->addEventListener("ioError", [this](platform::events::Event* e) {
            events.push_back("ioError");
            error = static_cast<platform::events::IOErrorEvent*>(e)->text();
            ended = true;
        });
    }
};

std::string bytesOf(const URLLoader& loader) {
    auto* bytes = dynamic_cast<platform::utils::ByteArray*>(loader.data().asObject());
    return bytes ? std::string(bytes->vector().begin(), bytes->vector().end()) : "<none>";
}

class URLLoaderTest : public testing_support::LoopFixture {
protected:
    // The base fixture is set up first and taken down last, so the loop is there for as long as
    // the folder paths are set.
    void SetUp() override {
        LoopFixture::SetUp();
        File::setApplicationDirectoryPath(app.path());
        File::setApplicationStorageDirectoryPath(storage.path());
    }
    void TearDown() override {
        File::resetForTesting();
        LoopFixture::TearDown();
    }
    TempFolder app, storage;
};

TEST_F(URLLoaderTest, DownloadsOverHttpWithStatusProgressAndCompleteInThatOrder) {
    LoopbackServer server;
    std::string body(100000, 'x');
    // The last two strings are an extra response header, looked up again in the headers that came
    // with the status event.
    server.serve("/big.bin", {200, "application/octet-stream", body, "X-Tag", "seven"});
    auto loader = make<URLLoader>();
    Recorder rec;
    rec.attach(loader.get());
    auto request = make<URLRequest>(server.url("/big.bin"));
    loader->load(request.get());
    EXPECT_TRUE(rec.events.empty()) << "nothing is delivered inside load()";
    // The transfer makes progress only while the loop runs, so the test has to turn it here;
    // ASSERT stops the test if the end never comes.
    ASSERT_TRUE(runUntil([&] { return rec.ended; }));
    EXPECT_EQ(rec.events, (std::vector<std::string>{"status", "progress", "complete"}));
    EXPECT_EQ(rec.status, 200);
    bool tagged = false;
    for (auto& h : rec.headers) tagged |= h.name == "X-Tag" && h.value == "seven";
    EXPECT_TRUE(tagged);
    EXPECT_EQ(rec.lastLoaded, 100000);
    EXPECT_EQ(rec.lastTotal, 100000);
    EXPECT_EQ(bytesOf(*loader), body);
    EXPECT_EQ(platform::net::HttpTransfers::activeCount(), 0u);
}

// An HTTP error is not an I/O error: the loader ends with complete, and a caller must look at the
// status to tell a 404 from a success.
TEST_F(URLLoaderTest, AnErrorStatusStillCompletesWithItsBodyAndStatus) {
    LoopbackServer server;
    server.serve("/missing", {404, "text/plain", "not here"});
    auto loader = make<URLLoader>();
    Recorder rec;
    rec.attach(loader.get());
    loader->load(make<URLRequest>(server.url("/missing")).get());
    ASSERT_TRUE(runUntil([&] { return rec.ended; }));
    EXPECT_EQ(rec.status, 404);
    EXPECT_EQ(rec.events.back(), "complete");
    EXPECT_EQ(bytesOf(*loader), "not here");
}

TEST_F(URLLoaderTest, RefusedConnectionsAndOtherSchemesAreIoErrors) {
    std::string closedPort;
    {
        // The server ends with this block, which leaves a URL whose port nobody listens on any
        // more.
        LoopbackServer server;
        closedPort = server.url("/gone");
    }
    for (std::string url :
         {closedPort, std::string("ftp://127.0.0.1/x"), std::string("gopher:x")}) {
        auto loader = make<URLLoader>();
        Recorder rec;
        rec.attach(loader.get());
        loader->load(make<URLRequest>(url).get());
        ASSERT_TRUE(runUntil([&] { return rec.ended; })) << url;
        // The whole list is compared, so neither a status nor a progress event may come before the
        // error.
        EXPECT_EQ(rec.events, std::vector<std::string>{"ioError"}) << url;
        EXPECT_EQ(rec.error, "Error #2032: Stream Error. URL: " + url);
    }
}

// A server that takes the connection and never answers, or stops halfway through the body,
// ends in an I/O error once the total time-out has run out.
TEST_F(URLLoaderTest, AServerThatStallsEndsInAnIoErrorAfterTheTimeOut) {
    // Bound to a name so that it lives until the test ends; an unnamed temporary would be
    // destroyed at the end of this line, before any transfer starts.
    auto limits = testing_support::ScopedTransferLimits::totalTimeOut(300);
    testing_support::StalledServer stalled;
    ASSERT_NE(stalled.port(), 0);
    LoopbackServer held;
    held.serveHeld("/held", std::string(64, 'h'));
    for (const std::string& url : {stalled.url("/silent"), held.url("/held")}) {
        auto loader = make<URLLoader>();
        Recorder rec;
        rec.attach(loader.get());
        loader->load(make<URLRequest>(url).get());
        ASSERT_TRUE(runUntil([&] { return rec.ended; })) << url;
        // The held reply has begun, so other events may come before the error; only the last one
        // is compared.
        EXPECT_EQ(rec.events.back(), "ioError") << url;
        EXPECT_EQ(rec.error, "Error #2032: Stream Error. URL: " + url);
    }
    held.release();
    EXPECT_EQ(platform::net::HttpTransfers::activeCount(), 0u);
}

// The cap is inclusive: 4096 bytes pass and 4097 are refused. A refused reply leaves no partial
// data behind.
TEST_F(URLLoaderTest, AReplyAboveTheSizeCapIsRefused) {
    auto limits = testing_support::ScopedTransferLimits::replyCap(4096);
    LoopbackServer server;
    server.serve("/at", {200, "text/plain", std::string(4096, 'a')});
    server.serve("/over", {200, "text/plain", std::string(4097, 'o')});
    for (const char* path : {"/at", "/over"}) {
        auto loader = make<URLLoader>();
        Recorder rec;
        rec.attach(loader.get());
        loader->load(make<URLRequest>(server.url(path)).get());
        ASSERT_TRUE(runUntil([&] { return rec.ended; })) << path;
        if (std::string(path) == "/at") {
            EXPECT_EQ(rec.events.back(), "complete");
            EXPECT_EQ(bytesOf(*loader).size(), 4096u);
        } else {
            EXPECT_EQ(rec.events.back(), "ioError");
            EXPECT_EQ(bytesOf(*loader), "<none>");
        }
    }
}

TEST_F(URLLoaderTest, PostsATextBodyAndReadsATextReply) {
    LoopbackServer server;
    server.serveEcho("/echo");
    auto loader = make<URLLoader>();
    // With TEXT the data is read as a string below, and not through bytesOf(), which expects a
    // byte array.
    loader->setDataFormat(platform::net::URLLoaderDataFormat::TEXT);
    Recorder rec;
    rec.attach(loader.get());
    auto request = make<URLRequest>(server.url("/echo"));
    request->setMethod("POST");
    request->setContentType("application/json");
    request->setData("{\"a\":1}");
    loader->load(request.get());
    ASSERT_TRUE(runUntil([&] { return rec.ended; }));
    // The echo server answers with the content type, a bar and the body it received, so one
    // comparison covers both.
    EXPECT_EQ(platform::toString(loader->data()), "application/json|{\"a\":1}");
    // The unsupported method is refused by the setter itself, before any load.
    EXPECT_THROW(request->setMethod("PUT"), platform::ArgumentError);
}

// A cookie a server sets comes back with the next requests to that host, and to no other.
TEST_F(URLLoaderTest, CookiesGoBackToTheHostThatSetThem) {
    LoopbackServer server;
    server.serve("/sign-in", {200, "text/plain", "ok", "Set-Cookie",
                              "session=abc123; Path=/; HttpOnly; SameSite=Strict"});
    server.serveCookies("/cookies");
    // Uses a new loader for each request, so a cookie can come back only if it is kept outside the
    // loader.
    auto fetch = [&](const std::string& url) {
        auto loader = make<URLLoader>();
        loader->setDataFormat(platform::net::URLLoaderDataFormat::TEXT);
        Recorder rec;
        rec.attach(loader.get());
        loader->load(make<URLRequest>(url).get());
        EXPECT_TRUE(runUntil([&] { return rec.ended; })) << url;
        return platform::toString(loader->data());
    };
    fetch(server.url("/sign-in"));
    // Only the name and value are sent back, without Path, HttpOnly or SameSite. The second fetch
    // shows that sending a cookie does not use it up.
    EXPECT_EQ(fetch(server.url("/cookies")), "session=abc123");
    EXPECT_EQ(fetch(server.url("/cookies")), "session=abc123");
    const std::string otherHost = "http://localhost:" + server.url("").substr(17) + "/cookies";
    EXPECT_EQ(fetch(otherHost), "");
}

TEST_F(URLLoaderTest, ClosingEndsTheDownloadWithoutEvents) {
    LoopbackServer server;
    server.serveHeld("/held", std::string(64, 'h'));
    auto loader = make<URLLoader>();
    Recorder rec;
    rec.attach(loader.get());
    loader->load(make<URLRequest>(server.url("/held")).get());
    // Waits for a first event so that close() meets a transfer already under way, not one that has
    // yet to start.
    ASSERT_TRUE(runUntil([&] { return !rec.events.empty(); }));
    loader->close();
    // Order matters here: what came before the close is forgotten, the server may then send the
    // rest, and the loop is advanced so that a late event would have its chance to show up.
    rec.events.clear();
    server.release();
    loop().advance(20);
    EXPECT_TRUE(rec.events.empty());
    EXPECT_EQ(platform::net::HttpTransfers::activeCount(), 0u);
}

TEST_F(URLLoaderTest, AResetLoopEndsTheTransfersItDrove) {
    LoopbackServer server;
    server.serveHeld("/held", std::string(64, 'h'));
    platform::WeakRef<URLLoader> weak;
    {
        auto loader = make<URLLoader>();
        weak = loader;
        loader->load(make<URLRequest>(server.url("/held")).get());
    }
    EXPECT_TRUE(weak.alive()) << "a loading loader stays alive";
    // Replacing the loop's clock through reset() must end the transfer and with it the last
    // reference to the loader.
    loop().reset(std::make_shared<platform::ManualClock>());
    EXPECT_FALSE(weak.alive());
    EXPECT_EQ(platform::net::HttpTransfers::activeCount(), 0u);
}

TEST_F(URLLoaderTest, ReadsTheApplicationAndStorageFolders) {
    app.write("assets/a b.txt", "in app");
    storage.write("saved.txt", "in storage");
    struct Case {
        std::string url;
        std::string expected;  // "" for an I/O error
    };
    // An escaped space is decoded, and a plain relative path is looked up in the application
    // folder like an app:/ one. A folder is not a readable file. The last URL uses ".." to climb
    // out of the application folder towards the storage folder and must fail, even though the file
    // it names was written there.
    std::vector<Case> cases = {
        {"app:/assets/a%20b.txt", "in app"},
        {"assets/a%20b.txt", "in app"},
        {"app-storage:/saved.txt", "in storage"},
        {"file://" + storage.path() + "/saved.txt", "in storage"},
        {"app:/assets/missing.txt", ""},
        {"app:/assets", ""},
        {"app:/../" + std::filesystem::path(storage.path()).filename().string() + "/saved.txt", ""},
    };
    for (const auto& c : cases) {
        auto loader = make<URLLoader>();
        Recorder rec;
        rec.attach(loader.get());
        loader->load(make<URLRequest>(c.url).get());
        // Local files keep the same rule as downloads: load() returns before any event is sent.
        EXPECT_TRUE(rec.events.empty());
        // One run of the posted work is enough for a local file, with no waiting on a server.
        loop().runPosted();
        if (c.expected.empty()) {
            EXPECT_EQ(rec.events, std::vector<std::string>{"ioError"}) << c.url;
        } else {
            // There is no status event, as no HTTP reply is involved.
            EXPECT_EQ(rec.events, (std::vector<std::string>{"progress", "complete"})) << c.url;
            EXPECT_EQ(bytesOf(*loader), c.expected) << c.url;
        }
    }
}

}  // namespace

namespace {

TEST_F(URLLoaderTest, RelativeUrlsWithARegisteredPrefixGoToTheirBaseOthersToTheApplication) {
    LoopbackServer server;
    server.serve("/cdn/cards/a.png", {200, "image/png", "remote"});
    // The same path exists in the application folder with other content, so the body tells which
    // of the two places answered.
    app.write("cdn/cards/a.png", "local");
    app.write("assets/b.txt", "app file");
    // The prefix stays part of the path: the base has no slash at its end, and "cdn/cards/a.png"
    // becomes the base followed by "/cdn/cards/a.png".
    URLLoader::setRelativeBase("cdn/", server.url(""));
    EXPECT_EQ(URLLoader::resolveRelative("cdn/cards/a.png"), server.url("/cdn/cards/a.png"));
    EXPECT_EQ(URLLoader::resolveRelative("assets/b.txt"), "assets/b.txt");
    // The prefix counts only at the start of a relative URL; an absolute one that contains "cdn/"
    // further on is returned unchanged.
    EXPECT_EQ(URLLoader::resolveRelative("http://x/cdn/a"), "http://x/cdn/a");

    auto remote = make<URLLoader>();
    Recorder rec;
    rec.attach(remote.get());
    remote->load(make<URLRequest>("cdn/cards/a.png").get());
    ASSERT_TRUE(runUntil([&] { return rec.ended; }));
    EXPECT_EQ(bytesOf(*remote), "remote");

    auto local = make<URLLoader>();
    Recorder localRec;
    localRec.attach(local.get());
    // Loaded while the base is still registered, to show that a path without the prefix is not
    // sent to the server.
    local->load(make<URLRequest>("assets/b.txt").get());
    ASSERT_TRUE(runUntil([&] { return localRec.ended; }));
    EXPECT_EQ(bytesOf(*local), "app file");

    // Without a base the prefix is an ordinary relative path again.
    URLLoader::setRelativeBase("cdn/", "");
    auto again = make<URLLoader>();
    Recorder againRec;
    againRec.attach(again.get());
    again->load(make<URLRequest>("cdn/cards/a.png").get());
    ASSERT_TRUE(runUntil([&] { return againRec.ended; }));
    // The URL that gave "remote" above now reads the file in the application folder.
    EXPECT_EQ(bytesOf(*again), "local");
    // Relative bases are static and shared between loaders, so they are reset for the tests that
    // follow.
    URLLoader::resetForTesting();
}

}  // namespace
