#pragma once

#include "ServerOptions.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tools::server {

// The local game server: answers "/qz/index.php?c=...&m=..." with the reply envelope (the
// configuration routes with the raw file), hands out pictures under "/cdn/", keeps players in
// SQLite (one transaction a request, committed before the answer) and logs one line a request.
class GameServer {
public:
    explicit GameServer(ServerOptions options);
    ~GameServer();
    GameServer(const GameServer&) = delete;
    GameServer& operator=(const GameServer&) = delete;

    // Binds and serves on a thread of its own; returns the port. Throws when it cannot bind.
    int start();
    // Binds and serves on the calling thread until stop() is called from elsewhere.
    void run(const std::function<void(int port)>& onListening);
    void stop();
    int port() const;

    // Files of the content folder that could not be used.
    const std::vector<std::string>& problems() const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace tools::server
