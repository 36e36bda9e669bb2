#pragma once

#include <memory>
#include <string>
#include <vector>

namespace testing_support {

// A server on 127.0.0.1 that answers every POST to the game endpoint with the next scripted
// reply (the last one again when the script is used up) and writes each request (its query as
// sent, its body) down. The HTTP library stays in the source: the tests that use this server
// then compile in batches with the others of their folder.
class ScriptedServer {
public:
    struct Request {
        std::string query;
        std::string body;
        std::string contentType;
    };

    ScriptedServer();
    ~ScriptedServer();
    ScriptedServer(const ScriptedServer&) = delete;
    ScriptedServer& operator=(const ScriptedServer&) = delete;

    void reply(std::string text);
    // Requests wait for release() before they are answered.
    void hold();
    void release();
    std::vector<Request> requests();
    std::string url() const;

private:
    struct State;
    std::unique_ptr<State> mState;
};

}  // namespace testing_support
