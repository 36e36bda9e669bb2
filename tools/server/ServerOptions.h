#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tools::server {

// How the server is started: "--host", "--port", "--data", "--content", "--log", "--seed",
// "--clock-start".
struct ServerOptions {
    std::string host = "127.0.0.1";
    int port = 0;                      // 0: any free port
    std::filesystem::path dataDir;     // holds players.sqlite
    std::filesystem::path contentDir;  // holds config/ and cdn/
    std::filesystem::path logFile;     // empty: standard output
    uint64_t seed = 1;                 // makes new players' starting data
    // How long an idle connection (or a new one before its first request) is kept; stopping
    // the server ends the idle connections a client keeps open at once.
    time_t keepAliveSeconds = 5;
    // How long a begun request may take to arrive whole.
    int requestSeconds = 5;
    size_t maxBodyBytes = 8 * 1024;  // form bodies above 8 KiB are refused by the HTTP library too
    // The server's clock in Unix seconds: "servertime", recovery, the day that daily counts
    // belong to. Empty: the system clock. Tests set their own to move hours and days; it is
    // called on the server's threads.
    std::function<int64_t()> clock;
    // Development: the level and VIP level new players start with ("--new-player-level",
    // "--new-player-vip"); unset, the usual start.
    std::optional<int64_t> newPlayerLevel;
    std::optional<int64_t> newPlayerVip;
    // The rival players the server makes once with its store ("--rivals", 0 to 500).
    int rivals = 40;
    // Development: the camp tourney's phase pinned ("--tourney-phase signup|battle"); empty,
    // the server's clock decides.
    std::string tourneyPhase;
    // Development and tests: the tutorial value new players start with ("--new-player-guide",
    // 0 to 7; 1 is a tutorial already over); unset, they start at its beginning.
    std::optional<int64_t> newPlayerGuide;
    // Development: players created afterwards are made long-standing ones by the server's own
    // routes ("--new-player-veteran"): level 36, VIP 7, sixty cards, a full line-up, ...
    bool newPlayerVeteran = false;

    // The clock's time now.
    int64_t now() const;

    // The options of the command line (without the program name); nothing when they are wrong,
    // with the reason in error.
    static std::optional<ServerOptions> parse(const std::vector<std::string>& args,
                                              std::string& error);
    static std::string usage();
    // The host is this machine's loopback only.
    bool loopbackOnly() const;
};

}  // namespace tools::server
