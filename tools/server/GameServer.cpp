#include "GameServer.h"

#include "ConfigFiles.h"
#include "FormParams.h"
#include "PlayerStore.h"
#include "RequestLog.h"
#include "Routes.h"

#include <httplib.h>

#include <chrono>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace tools::server {
namespace {

using Json = nlohmann::ordered_json;

constexpr const char* jsonType = "application/json; charset=utf-8";

bool plainName(const std::string& text) {
    if (text.empty() || text.size() > 64) return false;
    for (char c : text)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '_'))
            return false;
    return true;
}

int64_t unixNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// What the game route handler tells the logger, which runs right after it on the same thread.
struct LogNote {
    bool set = false;
    std::string route;
    std::string player;
    int errnoValue = 0;
    double milliseconds = 0;
};
thread_local LogNote logNote;

}  // namespace

struct GameServer::Impl {
    ServerOptions options;
    ConfigFiles config;
    std::unique_ptr<PlayerStore> store;
    std::unique_ptr<Routes> routes;
    std::unique_ptr<RequestLog> log;
    httplib::Server http;
    std::mutex mutex;  // one request at a time touches the store
    std::thread thread;
    int port = 0;

    explicit Impl(ServerOptions o) : options(std::move(o)) {
        std::filesystem::create_directories(options.dataDir);
        log = std::make_unique<RequestLog>(options.logFile);
        config = ConfigFiles(options.contentDir / "config");
        for (const auto& problem : config.problems()) log->note("configuration: " + problem);
        store = std::make_unique<PlayerStore>(options.dataDir / "players.sqlite");
        routes = std::make_unique<Routes>(*store, config, options.seed);
        setUp();
    }

    static std::string envelope(int errnoValue, const std::string& error, const Json& data) {
        Json reply = Json::object();
        reply["errno"] = errnoValue;
        reply["error"] = error;
        reply["data"] = data;
        reply["servertime"] = unixNow();
        return reply.dump(-1, ' ', false, Json::error_handler_t::replace);
    }

    void setUp() {
        http.set_payload_max_length(options.maxBodyBytes);
        // The game moves its transfers on between frames: a long frame (a slow machine, a
        // sanitizer build) must not cut a request off halfway.
        http.set_read_timeout(30, 0);
        http.set_tcp_nodelay(true);  // a reply is written in pieces: no waiting on delayed ACKs
        http.set_write_timeout(30, 0);
        http.set_keep_alive_timeout(options.keepAliveSeconds);
        http.Post("/qz/index.php",
                  [this](const httplib::Request& req, httplib::Response& res) { game(req, res); });
        const auto cdn = options.contentDir / "cdn";
        std::error_code ec;
        if (std::filesystem::is_directory(cdn, ec)) http.set_mount_point("/cdn", cdn.string());
        http.set_error_handler([](const httplib::Request&, httplib::Response& res) {
            if (res.body.empty())
                res.set_content(
                    envelope(-1, "request refused (HTTP " + std::to_string(res.status) + ")",
                             Json::object()),
                    jsonType);
        });
        http.set_logger([this](const httplib::Request& req, const httplib::Response& res) {
            if (logNote.set) {
                log->write(logNote.route, logNote.player, logNote.errnoValue, logNote.milliseconds);
                logNote = LogNote{};
            } else {
                log->write(req.path, "", res.status == 200 ? 0 : -1, 0);
            }
        });
    }

    void game(const httplib::Request& req, httplib::Response& res) {
        const auto started = std::chrono::steady_clock::now();
        std::string route = "/qz/index.php";
        std::string player;
        int errnoValue = 0;
        std::string error;
        Json data = Json::object();
        std::string raw;

        FormParams params;
        const size_t query = req.target.find('?');
        const bool parsed = (query == std::string::npos ||
                             params.addEncoded(std::string_view(req.target).substr(query + 1))) &&
                            params.addEncoded(req.body);
        const std::string controller = params.getOr("c", "");
        const std::string method = params.getOr("m", "");
        if (req.get_header_value("Content-Type").rfind("application/json", 0) == 0) {
            errnoValue = -1;
            error = "malformed request: send the parameters form-encoded, not as JSON";
        } else if (!parsed) {
            errnoValue = -1;
            error = "malformed request: the parameters are not form-encoded";
        } else if (!plainName(controller) || !plainName(method)) {
            errnoValue = -1;
            error = "malformed request: no route (c=controller&m=method)";
        } else {
            route = "/" + controller + "/" + method;
            if (controller == "config") {
                // The package names the texts table's file "lang"; its key is "langConfig".
                if (const std::string* text = config.text(method == "lang" ? "langConfig" : method))
                    raw = *text;
                else {
                    errnoValue = -1;
                    error = "no configuration file " + method;
                }
            } else {
                std::lock_guard<std::mutex> lock(mutex);
                try {
                    PlayerStore::Transaction transaction(*store);
                    Routes::Reply reply = routes->handle(route, params, unixNow(), player);
                    if (reply.errnoValue == 0) transaction.commit();
                    errnoValue = reply.errnoValue;
                    error = std::move(reply.error);
                    data = std::move(reply.data);
                } catch (const std::exception& e) {
                    errnoValue = -1;
                    error = std::string("the server could not answer: ") + e.what();
                    data = Json::object();
                }
            }
        }
        if (!raw.empty())
            res.set_content(raw, jsonType);
        else
            res.set_content(envelope(errnoValue, error, data), jsonType);
        logNote.set = true;
        logNote.route = route;
        logNote.player = player;
        logNote.errnoValue = errnoValue;
        logNote.milliseconds =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
                .count();
    }

    int bind() {
        if (options.port == 0)
            port = http.bind_to_any_port(options.host);
        else
            port = http.bind_to_port(options.host, options.port) ? options.port : -1;
        if (port <= 0)
            throw std::runtime_error("cannot listen on " + options.host + ":" +
                                     std::to_string(options.port));
        return port;
    }
};

GameServer::GameServer(ServerOptions options) : _impl(std::make_unique<Impl>(std::move(options))) {}

GameServer::~GameServer() {
    stop();
}

int GameServer::start() {
    const int port = _impl->bind();
    _impl->thread = std::thread([this] { _impl->http.listen_after_bind(); });
    return port;
}

void GameServer::run(const std::function<void(int)>& onListening) {
    const int port = _impl->bind();
    if (onListening) onListening(port);
    _impl->http.listen_after_bind();
}

void GameServer::stop() {
    _impl->http.stop();
    if (_impl->thread.joinable()) _impl->thread.join();
}

int GameServer::port() const {
    return _impl->port;
}

const std::vector<std::string>& GameServer::problems() const {
    return _impl->config.problems();
}

}  // namespace tools::server
