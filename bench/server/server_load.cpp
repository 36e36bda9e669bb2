// The local game server under load: 64 clients on loopback, each signed in as a player of its
// own, send 200 mixed requests each over one kept-alive connection: reads, the tutorial's end
// (a write of the player), a turntable draw (silver spent) and a message to the next client's
// player (a write of another player). Prints requests a second and the latency percentiles,
// then checks the stored state: every message arrived in order and every draw was paid once.
// usage: server_load [CLIENTS] [REQUESTS]   (SERVER_LOAD_KEEP=1 keeps the data and the log)
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "json/Json.h"
#include "tools/server/GameServer.h"
#include "tools/server/PlayerStore.h"

namespace {

using Json = nlohmann::ordered_json;
using Clock = std::chrono::steady_clock;

// One simulated client with the player it signed in as. During the run only its own thread changes
// it; the neighbour's thread reads just its id, which is fixed by then.
struct Player {
    std::unique_ptr<httplib::Client> client;
    std::string id;
    std::string cookie;
    // Both counters go up only on a reply with errno 0, so they say what checkState must find
    // stored.
    int messagesSent = 0;
    int draws = 0;

    // Sends one form request and returns the parsed reply. The route "/user/login" splits at its
    // second slash into c=user and m=login. The pairs must each start with '&' or be empty,
    // because serverId and openId are appended straight after them.
    Json post(const std::string& route, const std::string& pairs, bool* ok = nullptr) {
        const auto slash = route.find('/', 1);
        const std::string target = "/qz/index.php?c=" + route.substr(1, slash - 1) +
                                   "&m=" + route.substr(slash + 1);
        httplib::Headers headers;
        if (!cookie.empty()) headers.emplace("Cookie", cookie);
        auto res = client->Post(target.c_str(), headers, pairs + "&serverId=1&openId=" + id,
                                "application/x-www-form-urlencoded");
        if (!res) {
            if (ok) *ok = false;
            return Json();
        }
        const std::string set = res->get_header_value("Set-Cookie");
        // Keeps only the name=value part, dropping attributes such as Path. A later Set-Cookie
        // replaces the earlier one, and each following request sends it back.
        if (!set.empty()) cookie = set.substr(0, set.find(';'));
        // With exceptions off, a body that is not JSON gives a discarded value, which is no object
        // and so counts as failed. A reply without errno fails too, through the default of -1; the
        // HTTP status is not looked at.
        Json reply = Json::parse(res->body, nullptr, false);
        if (ok) *ok = reply.is_object() && reply.value("errno", -1) == 0;
        return reply;
    }
};

// What the stored state of player i must hold after the run; the mismatches, printed.
int checkState(const std::vector<Player>& players, const std::filesystem::path& database) {
    tools::server::PlayerStore store(database);
    int wrong = 0;
    for (size_t i = 0; i < players.size(); ++i) {
        // The sender is the previous player in the ring, mirroring the (i + 1) % clients of the
        // run: with 64 players, player 0 hears from (0 + 63) % 64 = 63. Adding the size first
        // keeps the unsigned index from wrapping below zero.
        const Player& from = players[(i + players.size() - 1) % players.size()];
        const auto state = store.player(std::stoll(players[i].id));
        if (!state) {
            std::printf("player %zu is gone\n", i);
            ++wrong;
            continue;
        }
        std::vector<std::string> got;
        for (const Json& m : (*state)["grudge"]["messages"])
            if (m["mtype"] == 0 && std::to_string(m["sender"].get<int64_t>()) == from.id)
                got.push_back(m["content"]);
        // The contents are numbered from m0, so comparing the whole lists finds a lost, doubled or
        // swapped message alike.
        std::vector<std::string> sent;
        for (int n = 0; n < from.messagesSent; ++n) sent.push_back("m" + std::to_string(n));
        if (got != sent) {
            std::printf("player %zu holds %zu of the %zu messages sent, or out of order\n", i,
                        got.size(), sent.size());
            ++wrong;
        }
        // The day's first draw is free, each other costs 100 silver.
        const int64_t silver = (*state)["user_info"]["money"];
        // With the default 200 requests a client draws 20 times, leaving 20000 - 100 * 19 = 18100
        // if all succeed. The max keeps a player without draws at 20000 instead of 20100.
        const int64_t expected = 20000 - 100 * std::max(0, players[i].draws - 1);
        if (silver != expected) {
            std::printf("player %zu holds %lld silver, not %lld\n", i,
                        static_cast<long long>(silver), static_cast<long long>(expected));
            ++wrong;
        }
    }
    return wrong;
}

}  // namespace

int main(int argc, char** argv) {
    const int clients = argc > 1 ? std::atoi(argv[1]) : 64;
    const int requests = argc > 2 ? std::atoi(argv[2]) : 200;
    // The process id in the name keeps runs at the same time out of each other's data.
    const auto folder = std::filesystem::temp_directory_path() /
                        ("server-load-" + std::to_string(::getpid()));
    tools::server::ServerOptions options;
    options.dataDir = folder / "data";
    options.contentDir = std::filesystem::path(GAMEDATA_DIR) / "server";
    options.logFile = folder / "server.log";
    int failures = 0;
    std::vector<double> latencies;
    double seconds = 0;
    std::vector<Player> players(static_cast<size_t>(clients));
    {
        // The server lives only inside this block, so it is destroyed before checkState opens its
        // database.
        tools::server::GameServer server(options);
        const int port = server.start();
        for (int i = 0; i < clients; ++i) {
            Player& p = players[static_cast<size_t>(i)];
            p.client = std::make_unique<httplib::Client>("127.0.0.1", port);
            p.client->set_keep_alive(true);
            // As the game's HTTP client does: no Nagle wait for the body after the head.
            p.client->set_tcp_nodelay(true);
            p.client->set_read_timeout(30, 0);
            // post() adds openId to every body, so the sign-in needs a placeholder until the reply
            // brings the real id.
            p.id = "null";
            Json signedIn = p.post("/gamecenter/QzUserLogin", "&tokenkey=load" + std::to_string(i));
            p.id = std::to_string(signedIn["data"]["userid"].get<int64_t>());
            p.post("/user/createuser", "&openId=" + p.id + "&name=load" + std::to_string(i) +
                                           "&cardId=2040");
        }
        // Login and getData stand twice, so they get double weight: 200 requests make 20 rounds of
        // these ten, 40 of each of those two and 20 of each other.
        const char* mix[] = {"/user/login",          "/user/countdown",
                             "/duplicate/getData",   "/user/getDeckInfo",
                             "/skill/getUserSkills", "/user/login",
                             "/duplicate/getData",   "/user/guide",
                             "/grudge/send_message", "/ActivityTurntable/lottery"};
        // Sized before the threads start, so each thread appends to its own list without a lock.
        std::vector<std::vector<double>> times(static_cast<size_t>(clients));
        std::atomic<int> failed{0};
        std::vector<std::thread> threads;
        // Signing in and creating the players is already done and stays out of the measured time.
        const auto started = Clock::now();
        for (int i = 0; i < clients; ++i)
            threads.emplace_back([&, i] {
                Player& p = players[static_cast<size_t>(i)];
                const std::string next = players[static_cast<size_t>((i + 1) % clients)].id;
                for (int r = 0; r < requests; ++r) {
                    // Adding i shifts each client's start in the mix: client 0 begins with a
                    // login, client 8 with a message, so the reads and writes of different clients
                    // overlap.
                    const std::string route = mix[static_cast<size_t>(r + i) % std::size(mix)];
                    std::string pairs;
                    if (route == "/user/getDeckInfo") pairs = "&userid=" + next;
                    if (route == "/grudge/send_message")
                        pairs = "&receiver_userid=" + next + "&content=m" +
                                std::to_string(p.messagesSent);
                    if (route == "/ActivityTurntable/lottery") pairs = "&type=lucky&number=1";
                    const auto t0 = Clock::now();
                    bool ok = false;
                    p.post(route, pairs, &ok);
                    // Failed requests are timed as well, so they count in the percentiles and in
                    // the requests a second.
                    times[static_cast<size_t>(i)].push_back(
                        std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
                    if (!ok) ++failed;
                    // The number moves on only after success, so a refused message leaves no gap
                    // in the sequence that checkState expects.
                    if (ok && route == "/grudge/send_message") ++p.messagesSent;
                    if (ok && route == "/ActivityTurntable/lottery") ++p.draws;
                }
            });
        // The lists and the failure count are complete only once every thread has joined.
        for (auto& t : threads) t.join();
        seconds = std::chrono::duration<double>(Clock::now() - started).count();
        failures = failed;
        for (auto& list : times) latencies.insert(latencies.end(), list.begin(), list.end());
        // Closes the kept-alive connections while the server is still running, ahead of its
        // destruction at the end of the block.
        for (auto& p : players) p.client.reset();
    }
    const int wrong = checkState(players, options.dataDir / "players.sqlite");
    if (std::getenv("SERVER_LOAD_KEEP"))
        std::printf("kept %s\n", folder.c_str());
    else
        std::filesystem::remove_all(folder);
    std::sort(latencies.begin(), latencies.end());
    // Takes the sample at rank q of the sorted list: for 12800 latencies, p50 is index 6400. The
    // index is capped at the last element, and an empty list gives 0.
    auto at = [&](double q) {
        return latencies.empty() ? 0.0
                                 : latencies[std::min(latencies.size() - 1,
                                                      static_cast<size_t>(q * latencies.size()))];
    };
    std::printf(
        "%d clients x %d requests on %u cores: %.0f requests/s, p50 %.2f ms, p99 %.2f ms, "
        "max %.2f ms, %d failed, state %s\n",
        clients, requests, std::thread::hardware_concurrency(),
        static_cast<double>(latencies.size()) / seconds, at(0.50), at(0.99),
        latencies.empty() ? 0.0 : latencies.back(), failures, wrong == 0 ? "exact" : "WRONG");
    // A failed request or a mismatch in the stored state is enough for exit code 1, so a script
    // can rely on it.
    return failures == 0 && wrong == 0 ? 0 : 1;
}
