// The local game server under load: 64 clients on loopback, each signed in as a player of its
// own, send 200 mixed requests each over one kept-alive connection. Prints requests a second
// and the latency percentiles. usage: server_load [CLIENTS] [REQUESTS]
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

namespace {

using Json = nlohmann::ordered_json;
using Clock = std::chrono::steady_clock;

struct Player {
    std::unique_ptr<httplib::Client> client;
    std::string id;
    std::string cookie;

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
        if (!set.empty()) cookie = set.substr(0, set.find(';'));
        Json reply = Json::parse(res->body, nullptr, false);
        if (ok) *ok = reply.is_object() && reply.value("errno", -1) == 0;
        return reply;
    }
};

}  // namespace

int main(int argc, char** argv) {
    const int clients = argc > 1 ? std::atoi(argv[1]) : 64;
    const int requests = argc > 2 ? std::atoi(argv[2]) : 200;
    const auto folder = std::filesystem::temp_directory_path() /
                        ("server-load-" + std::to_string(::getpid()));
    tools::server::ServerOptions options;
    options.dataDir = folder / "data";
    options.contentDir = std::filesystem::path(GAMEDATA_DIR) / "server";
    options.logFile = folder / "server.log";
    int failures = 0;
    std::vector<double> latencies;
    double seconds = 0;
    {
        tools::server::GameServer server(options);
        const int port = server.start();
        std::vector<Player> players(static_cast<size_t>(clients));
        for (int i = 0; i < clients; ++i) {
            Player& p = players[static_cast<size_t>(i)];
            p.client = std::make_unique<httplib::Client>("127.0.0.1", port);
            p.client->set_keep_alive(true);
            p.client->set_read_timeout(30, 0);
            p.id = "null";
            Json signedIn = p.post("/gamecenter/QzUserLogin", "&tokenkey=load" + std::to_string(i));
            p.id = std::to_string(signedIn["data"]["userid"].get<int64_t>());
            p.post("/user/createuser", "&openId=" + p.id + "&name=load" + std::to_string(i) +
                                           "&cardId=2040");
        }
        const char* mix[] = {"/user/login", "/user/countdown", "/duplicate/getData",
                             "/user/getDeckInfo", "/skill/getUserSkills", "/user/login",
                             "/duplicate/getData", "/user/guide"};
        std::vector<std::vector<double>> times(static_cast<size_t>(clients));
        std::atomic<int> failed{0};
        std::vector<std::thread> threads;
        const auto started = Clock::now();
        for (int i = 0; i < clients; ++i)
            threads.emplace_back([&, i] {
                Player& p = players[static_cast<size_t>(i)];
                const std::string rival = players[static_cast<size_t>((i + 1) % clients)].id;
                for (int r = 0; r < requests; ++r) {
                    const std::string route = mix[static_cast<size_t>(r + i) % std::size(mix)];
                    const auto t0 = Clock::now();
                    bool ok = false;
                    p.post(route, route == "/user/getDeckInfo" ? "&userid=" + rival : "", &ok);
                    times[static_cast<size_t>(i)].push_back(
                        std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
                    if (!ok) ++failed;
                }
            });
        for (auto& t : threads) t.join();
        seconds = std::chrono::duration<double>(Clock::now() - started).count();
        failures = failed;
        for (auto& list : times) latencies.insert(latencies.end(), list.begin(), list.end());
        for (auto& p : players) p.client.reset();
    }
    std::filesystem::remove_all(folder);
    std::sort(latencies.begin(), latencies.end());
    auto at = [&](double q) {
        return latencies.empty() ? 0.0
                                 : latencies[std::min(latencies.size() - 1,
                                                      static_cast<size_t>(q * latencies.size()))];
    };
    std::printf("%d clients x %d requests on %u cores: %.0f requests/s, p50 %.2f ms, p99 %.2f ms, "
                "max %.2f ms, %d failed\n",
                clients, requests, std::thread::hardware_concurrency(),
                static_cast<double>(latencies.size()) / seconds, at(0.50), at(0.99),
                latencies.empty() ? 0.0 : latencies.back(), failures);
    return failures == 0 ? 0 : 1;
}
