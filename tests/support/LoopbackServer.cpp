/*
 * Runs a real HTTP server on the local machine so that tests can make requests without an outside
 * network. The constructor returns once the server is accepting, and a test then registers replies
 * by path and asks url() for the address. Handlers run on the server's threads, so the flag that
 * holds back a reply is guarded by a mutex and a condition variable.
 */
#include "support/LoopbackServer.h"

#include <httplib.h>

namespace testing_support {

LoopbackServer::LoopbackServer() : mServer(std::make_unique<httplib::Server>()) {
    // One request a connection: a kept-alive connection would hold stop() until it times out.
    mServer->set_keep_alive_max_count(1);
    // The system picks a free port. Binding before the thread starts means mPort is already set
    // when url() is used.
    mPort = mServer->bind_to_any_port("127.0.0.1");
    mThread = std::thread([this] { mServer->listen_after_bind(); });
    // A stop() before the accept loop runs would be lost.
    while (!mServer->is_running()) std::this_thread::yield();
}

LoopbackServer::~LoopbackServer() {
    // A held reply may still be waiting on the condition; without this release its handler would
    // never finish and the join could hang.
    release();
    mServer->stop();
    mThread.join();
}

void LoopbackServer::serve(const std::string& path, Reply reply) {
    // The reply is captured by value because the handler runs long after this call has returned.
    mServer->Get(path, [reply](const httplib::Request&, httplib::Response& res) {
        res.status = reply.status;
        if (!reply.headerName.empty()) res.set_header(reply.headerName, reply.headerValue);
        if (reply.contentType.empty()) {
            res.body = reply.body;
        } else {
            res.set_content(reply.body, reply.contentType);
        }
    });
}

void LoopbackServer::serveHeld(const std::string& path, std::string body) {
    mServer->Get(path, [this, body](const httplib::Request&, httplib::Response& res) {
        res.set_content_provider(body.size(), "application/octet-stream",
                                 [this, body](size_t offset, size_t, httplib::DataSink& sink) {
                                     // A body of 10 bytes sends 5 at offset 0; the next call comes
                                     // with offset 5 and waits for release() before sending the
                                     // rest.
                                     size_t half = body.size() / 2;
                                     if (offset < half) {
                                         sink.write(body.data(), half);
                                         return true;
                                     }
                                     std::unique_lock lock(mMutex);
                                     // The flag stays true once set, so a release that comes
                                     // before the wait is not lost and later held replies go
                                     // straight through.
                                     mReleased.wait(lock, [this] { return mRelease; });
                                     sink.write(body.data() + offset, body.size() - offset);
                                     return true;
                                 });
    });
}

void LoopbackServer::release() {
    std::lock_guard lock(mMutex);
    mRelease = true;
    mReleased.notify_all();
}

void LoopbackServer::serveEcho(const std::string& path) {
    mServer->Post(path, [](const httplib::Request& req, httplib::Response& res) {
        // The answer has the form "type|body", so one string shows both what was sent and how it
        // was labelled.
        res.set_content(req.get_header_value("Content-Type") + "|" + req.body, "text/plain");
    });
}

void LoopbackServer::serveCookies(const std::string& path) {
    mServer->Get(path, [](const httplib::Request& req, httplib::Response& res) {
        res.set_content(req.get_header_value("Cookie"), "text/plain");
    });
}

std::string LoopbackServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(mPort) + path;
}

}  // namespace testing_support
