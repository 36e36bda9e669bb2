/*
 * Runs an HTTP server on its own thread and answers POSTs from a queue that the test fills. The
 * request handler and the test's calls meet in State, whose mutex guards the hold flag, the
 * replies and the recorded requests.
 */
#include "support/ScriptedServer.h"

#include <httplib.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace testing_support {

struct ScriptedServer::State {
    httplib::Server server;
    std::thread thread;
    int port = 0;
    std::mutex mutex;
    std::condition_variable released;
    bool held = false;
    std::deque<std::string> replies;
    // Sent for requests that arrive before any reply has been scripted.
    std::string last = "{}";
    std::vector<Request> requests;
};

ScriptedServer::ScriptedServer() : mState(std::make_unique<State>()) {
    State& s = *mState;
    s.server.set_keep_alive_max_count(1);
    s.server.Post("/qz/index.php", [&s](const httplib::Request& req, httplib::Response& res) {
        std::unique_lock<std::mutex> lock(s.mutex);
        // Waiting gives up the mutex, so the test can still call reply() or release(). A held
        // request is recorded only once it is let go, so requests() does not show it before then.
        s.released.wait(lock, [&s] { return !s.held; });
        const size_t mark = req.target.find('?');
        s.requests.push_back({mark == std::string::npos ? "" : req.target.substr(mark + 1),
                              req.body, req.get_header_value("Content-Type")});
        if (!s.replies.empty()) {
            s.last = s.replies.front();
            s.replies.pop_front();
        }
        res.set_content(s.last, "text/plain");
    });
    // Binding before the thread starts means the port is known by the time url() can be called.
    s.port = s.server.bind_to_any_port("127.0.0.1");
    s.thread = std::thread([&s] { s.server.listen_after_bind(); });
    while (!s.server.is_running()) std::this_thread::yield();
}

ScriptedServer::~ScriptedServer() {
    // A handler still waiting on the hold would keep the server thread from ending, and join()
    // would then block.
    release();
    mState->server.stop();
    mState->thread.join();
}

void ScriptedServer::reply(std::string text) {
    std::lock_guard<std::mutex> lock(mState->mutex);
    mState->replies.push_back(std::move(text));
}

void ScriptedServer::hold() {
    std::lock_guard<std::mutex> lock(mState->mutex);
    mState->held = true;
}

void ScriptedServer::release() {
    {
        std::lock_guard<std::mutex> lock(mState->mutex);
        mState->held = false;
    }
    mState->released.notify_all();
}

std::vector<ScriptedServer::Request> ScriptedServer::requests() {
    std::lock_guard<std::mutex> lock(mState->mutex);
    return mState->requests;
}

std::string ScriptedServer::url() const {
    return "http://127.0.0.1:" + std::to_string(mState->port);
}

}  // namespace testing_support
