/*
 * Answers the game's HTTP requests: game calls and configuration texts by POST on one path, and
 * pictures by GET or HEAD under "/cdn/". A game call is parsed, checked against its session, run
 * by Routes inside a store transaction and wrapped in a JSON envelope. Locks named after players
 * keep calls on the same player apart, and a call that meets a conflict is run again with more
 * locks. Impl owns all the parts, and its construction and destruction order matters because the
 * listener's callbacks use the others. The public methods only bind, serve and stop that listener.
 */
#include "GameServer.h"

#include "CdnFolder.h"
#include "ConfigFiles.h"
#include "FormParams.h"
#include "HttpListener.h"
#include "PlayerStore.h"
#include "Refusals.h"
#include "RequestLog.h"
#include "Routes.h"
#include "TokenDigest.h"

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <thread>
#include <unordered_map>

namespace tools::server {
namespace {

using Json = nlohmann::ordered_json;

constexpr const char* jsonType = "application/json; charset=utf-8";
constexpr const char* sessionCookie = "session";

// Accepts 1 to 64 ASCII letters, digits or underscores. As "/" is not among them, the route built
// from two such names has exactly two parts.
bool plainName(const std::string& text) {
    if (text.empty() || text.size() > 64) return false;
    for (char c : text)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '_'))
            return false;
    return true;
}

// The value of the session cookie among the request's cookies, or empty.
std::string sessionOf(const HttpRequest& req) {
    // Each match overwrites the one before, so the last session cookie wins. In "a=1; session=abc"
    // the space after ";" is stripped before the name is compared.
    std::string found;
    for (const auto& [name, value] : req.headers) {
        if (name != "cookie") continue;
        std::string_view rest = value;
        while (!rest.empty()) {
            const size_t end = rest.find(';');
            std::string_view pair = rest.substr(0, end);
            rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
            while (!pair.empty() && pair.front() == ' ') pair.remove_prefix(1);
            const size_t equals = pair.find('=');
            if (equals != std::string_view::npos && pair.substr(0, equals) == sessionCookie)
                found = pair.substr(equals + 1);
        }
    }
    return found;
}

// Locks by name, made while someone needs them: the requests of one player run one at a time,
// those of different players side by side.
class NamedLocks {
    // The count includes those still waiting for the mutex, not just its holder, so an entry stays
    // alive as long as anyone has a pointer to it.
    struct Entry {
        std::mutex mutex;
        int users = 0;
    };

public:
    // One lock held, from its construction (which waits for it) to its end.
    class Held {
    public:
        Held(NamedLocks& owner, std::string name)
            : _owner(owner), _name(std::move(name)), _entry(owner.enter(_name)) {
            // The wait happens after enter has released the owner's _mutex. Waiting with it held
            // would block leave, and with it locks on every other name.
            _entry->mutex.lock();
        }
        // The mutex is unlocked before leave, which may destroy the entry: destroying a locked
        // mutex is undefined behaviour.
        ~Held() {
            _entry->mutex.unlock();
            _owner.leave(_name);
        }
        Held(const Held&) = delete;
        Held& operator=(const Held&) = delete;

    private:
        // _name must be declared before _entry, because members are initialised in this order and
        // enter reads _name.
        NamedLocks& _owner;
        std::string _name;
        Entry* _entry;
    };

private:
    // The user is counted under _mutex before it waits, so a leave running at the same time cannot
    // erase the entry in between.
    Entry* enter(const std::string& name) {
        std::lock_guard<std::mutex> lock(_mutex);
        auto& entry = _entries[name];
        if (!entry) entry = std::make_unique<Entry>();
        ++entry->users;
        return entry.get();
    }
    void leave(const std::string& name) {
        std::lock_guard<std::mutex> lock(_mutex);
        auto it = _entries.find(name);
        // The last user removes the entry, so the map holds only names in use and does not grow
        // with every player seen.
        if (it != _entries.end() && --it->second->users == 0) _entries.erase(it);
    }

    std::mutex _mutex;
    std::unordered_map<std::string, std::unique_ptr<Entry>> _entries;
};

// The player locks of one run of a request, taken in name order so that two requests never
// wait on each other in a ring.
class RequestLocks {
public:
    // The order is that of text, so "10" comes before "9". That is enough, as the only need is
    // that all requests use the same order.
    RequestLocks(NamedLocks& locks, const std::set<std::string>& names) {
        for (const std::string& name : names)
            _held.push_back(std::make_unique<NamedLocks::Held>(locks, name));
    }

private:
    std::vector<std::unique_ptr<NamedLocks::Held>> _held;
};

// A request runs again when another changed what it read before it wrote (see PlayerStore),
// then with the locks of the other players it wrote, so that their own requests wait; its last
// run holds the write transaction all along and meets no conflict.
constexpr int maxAttempts = 4;

}  // namespace

// Members are destroyed in reverse order. The routes are built from the store and the
// configuration, so those two stand before them.
struct GameServer::Impl {
    ServerOptions options;
    ConfigFiles config;
    std::unique_ptr<PlayerStore> store;
    std::unique_ptr<Routes> routes;
    std::unique_ptr<RequestLog> log;
    std::unique_ptr<CdnFolder> pictures;
    NamedLocks playerLocks;  // one request of a player at a time
    std::thread thread;
    int port = 0;
    // Last: its connections end before the store and routes they use go.
    std::unique_ptr<HttpListener> http;

    // The steps build on each other: the data folder exists before the store opens its file there,
    // the log is ready before configuration problems are noted, and the listener comes last
    // because its callbacks use the rest. Nothing is bound here; that waits for start or run.
    explicit Impl(ServerOptions o) : options(std::move(o)) {
        std::filesystem::create_directories(options.dataDir);
        log = std::make_unique<RequestLog>(options.logFile);
        config = ConfigFiles(options.contentDir / "config");
        for (const auto& problem : config.problems()) log->note("configuration: " + problem);
        store = std::make_unique<PlayerStore>(options.dataDir / "players.sqlite");
        routes = std::make_unique<Routes>(*store, config, options.seed);
        routes->shapeNewPlayers(options.newPlayerLevel, options.newPlayerVip);
        if (!options.tourneyPhase.empty()) routes->pinTourneyPhase(options.tourneyPhase);
        routes->startNewPlayersAtGuide(options.newPlayerGuide);
        routes->makeNewPlayersVeterans(options.newPlayerVeteran);
        // Content without cards or leader cards makes no rivals: noted like its other problems.
        try {
            // The commit is reached only when makeRivals returns. An exception is noted and the
            // server still starts.
            PlayerStore::Transaction transaction(*store);
            routes->makeRivals(options.rivals, options.now());
            transaction.commit();
        } catch (const std::exception& e) {
            log->note(std::string("rival players: ") + e.what());
        }
        pictures = std::make_unique<CdnFolder>(options.contentDir / "cdn");
        HttpListener::Options listen;
        listen.host = options.host;
        listen.port = options.port;
        listen.limits.maxBodyBytes = options.maxBodyBytes;
        listen.idleSeconds = static_cast<int>(options.keepAliveSeconds);
        listen.requestSeconds = options.requestSeconds;
        http = std::make_unique<HttpListener>(
            listen, [this](const HttpRequest& req) { return answer(req); },
            [this](int status, const std::string& text, HttpResponse& res) {
                // Here the listener hands over a status and a text instead of a request, so the
                // log line has "(refused)" in place of a path and no player.
                res = error(status, Refusal::badRequest);
                log->note("request refused (HTTP " + std::to_string(status) + "): " + text);
                log->write("(refused)", "", -1, 0);
            });
    }

    int64_t unixNow() const { return options.now(); }

    // Every reply has the same outer fields, whether it succeeded or not. The client tells them
    // apart by "errno", which is 0 on success.
    std::string envelope(int errnoValue, const std::string& error, const Json& data) const {
        Json reply = Json::object();
        reply["errno"] = errnoValue;
        reply["error"] = error;
        // A refusal's detail for the client ("error_data") stands beside "data".
        if (errnoValue != 0 && data.is_object() && data.contains("error_data")) {
            // data is const, so the detail is cut out of a copy. A refusal with {"error_data": 5,
            // "x": 1} sends "error_data" 5 beside "data" {"x": 1}.
            Json rest = data;
            reply["error_data"] = rest["error_data"];
            rest.erase("error_data");
            reply["data"] = std::move(rest);
        } else {
            // On success an "error_data" field, if there is one, stays inside "data".
            reply["data"] = data;
        }
        reply["servertime"] = unixNow();
        // The -1 asks for compact output. Bytes that are not valid UTF-8 are replaced, where the
        // library's default would throw and leave the request without a reply.
        return reply.dump(-1, ' ', false, Json::error_handler_t::replace);
    }

    HttpResponse error(int status, Refusal refusal) {
        HttpResponse res;
        res.status = status;
        res.contentType = jsonType;
        res.body = envelope(-1, Refusals::text(refusal), Json::object());
        return res;
    }

    HttpResponse answer(const HttpRequest& req) {
        // Without a "?" find returns npos, and substr then keeps the whole target.
        const std::string path = req.target.substr(0, req.target.find('?'));
        if (path == "/qz/index.php") {
            if (req.method == "POST") return game(req);
            log->write(path, "", -1, 0);
            return error(405, Refusal::badRequest);
        }
        // rfind with position 0 tests for a prefix.
        if (path.rfind("/cdn/", 0) == 0 && (req.method == "GET" || req.method == "HEAD")) {
            HttpResponse res;
            std::string problem;
            // Five characters are the length of "/cdn/", so "/cdn/a/b.png" asks the folder for
            // "a/b.png".
            if (pictures->read(path.substr(5), res.body, res.contentType, problem)) {
                // A HEAD request reads the picture all the same, so its status and content type
                // match those of a GET.
                if (req.method == "HEAD") res.body.clear();
                log->write(path, "", 0, 0);
                return res;
            }
            log->write(path, "", -1, 0);
            return error(404, Refusal::notFound);
        }
        log->write(path, "", -1, 0);
        return error(404, Refusal::notFound);
    }

    // The account the request's session belongs to when every "openId" it names is that
    // account; otherwise the reason it is refused.
    std::optional<Refusal> checkSession(const HttpRequest& req, const FormParams& params) {
        const std::string session = sessionOf(req);
        if (session.empty()) return Refusal::signInFirst;
        // Sessions are stored under the digest of their token, so the cookie's value has to be
        // digested before the lookup.
        const auto account = store->sessionAccount(TokenDigest::of(session));
        if (!account) return Refusal::signInAgain;
        const std::string id = std::to_string(*account);
        bool named = false;
        // All pairs are walked, because get would show only the last one. For account 9,
        // "openId=7&openId=9" would look right to get but is refused here at the 7. The values are
        // compared as text, so "09" does not match either.
        for (const auto& [key, value] : params.pairs()) {
            if (key != "openId") continue;
            if (value != id) return Refusal::notYourSession;
            named = true;
        }
        if (!named) return Refusal::notYourSession;
        return std::nullopt;
    }

    // Each branch only fills in the result variables, and the reply and the log line are made once
    // at the end. A refusal here still goes out with the response's default status; the client
    // reads it from "errno".
    HttpResponse game(const HttpRequest& req) {
        const auto started = std::chrono::steady_clock::now();
        std::string route = "/qz/index.php";
        std::string player;
        int errnoValue = 0;
        std::string error;
        Json data = Json::object();
        std::string raw;
        HttpResponse res;

        FormParams params;
        const size_t query = req.target.find('?');
        // The query is added first and the body second, so the body's value wins when both give a
        // key. A broken query leaves the body unread, and the request is refused below.
        const bool parsed = (query == std::string::npos ||
                             params.addEncoded(std::string_view(req.target).substr(query + 1))) &&
                            params.addEncoded(req.body);
        const std::string controller = params.getOr("c", "");
        const std::string method = params.getOr("m", "");
        const std::string* contentType = req.header("content-type");
        if (contentType && contentType->rfind("application/json", 0) == 0) {
            errnoValue = -1;
            error = Refusals::text(Refusal::badRequest);
        } else if (!parsed) {
            errnoValue = -1;
            error = Refusals::text(Refusal::badRequest);
        } else if (!plainName(controller) || !plainName(method)) {
            errnoValue = -1;
            error = Refusals::text(Refusal::badRequest);
        } else {
            // The route is set only once both names have passed, so a malformed request is logged
            // under the plain path and not under text of its own.
            route = "/" + controller + "/" + method;
            // Configuration texts need no session, player lock or transaction, as they come
            // straight from the loaded files.
            if (controller == "config") {
                // The package names the texts table's file "lang"; its key is "langConfig".
                if (const std::string* text = config.text(method == "lang" ? "langConfig" : method))
                    raw = *text;
                else {
                    errnoValue = -1;
                    error = Refusals::text(Refusal::notFound);
                }
            } else {
                // The requests of one player (the one its "openId" names) one at a time; the
                // sign-ins, which name none, one at a time too. A request that writes another
                // player named in it holds that player's lock too.
                std::set<std::string> needed{params.getOr("openId", "")};
                // The set drops duplicates. A request naming its own player as the other one would
                // otherwise lock the same std::mutex twice on one thread, which is undefined
                // behaviour.
                for (const std::string& other : Routes::otherPlayersWritten(route, params))
                    needed.insert(other);
                // Attempts 1 to 3 use a shared transaction and the 4th an exclusive one. Every
                // path out of the body is a break except a conflict before the last attempt.
                for (int attempt = 1;; ++attempt) {
                    // The locks belong to one pass and are released at its end. The next pass
                    // takes the whole, possibly larger, set afresh; adding a single lock to those
                    // already held would break the name order.
                    RequestLocks locks(playerLocks, needed);
                    // A run that met a conflict may have left a cookie or a player name behind,
                    // and neither may leak into the next one.
                    res.headers.clear();
                    player.clear();
                    try {
                        PlayerStore::Transaction transaction(
                            *store, attempt < maxAttempts
                                        ? PlayerStore::Transaction::Kind::shared
                                        : PlayerStore::Transaction::Kind::exclusive);
                        // The ids of players written are collected while the request runs. They
                        // have no effect on the locks of this run, only on those of the next.
                        transaction.onWrite(
                            [&needed](int64_t id) { needed.insert(std::to_string(id)); });
                        // A sign-in is what creates a session, so it cannot be asked for one.
                        const bool signIn = route == "/gamecenter/QzUserLogin";
                        std::optional<Refusal> refusal;
                        // A route that is not served skips the session check, so its answer comes
                        // from handle and not from a request to sign in.
                        if (!signIn && routes->serves(route)) refusal = checkSession(req, params);
                        Routes::Reply reply;
                        if (!refusal) {
                            reply = routes->handle(route, params, unixNow(), player);
                        } else {
                            reply.errnoValue = -1;
                            reply.error = Refusals::text(*refusal);
                        }
                        if (signIn && reply.errnoValue == 0) {
                            // The token itself goes only into the cookie, while the store gets its
                            // digest. A run repeated after a conflict makes a new token.
                            const std::string session = TokenDigest::randomToken();
                            store->addSession(TokenDigest::of(session),
                                              reply.data["userid"].get<int64_t>(), unixNow());
                            // HttpOnly keeps scripts in the page from reading the cookie, and
                            // SameSite=Strict keeps browsers from sending it with requests from
                            // other sites. With no expiry given, it lasts for the browser's
                            // session.
                            res.headers.emplace_back("Set-Cookie",
                                                     std::string(sessionCookie) + "=" + session +
                                                         "; Path=/; HttpOnly; SameSite=Strict");
                        }
                        // A refusal, or a reply marked keepNothing, skips the commit, yet its data
                        // is still sent to the client.
                        if (reply.errnoValue == 0 && !reply.keepNothing) transaction.commit();
                        errnoValue = reply.errnoValue;
                        error = std::move(reply.error);
                        data = std::move(reply.data);
                        break;
                    } catch (const PlayerStore::Conflict& e) {
                        // Going on to the next attempt destroys this pass's transaction and locks
                        // first. Only a conflict in the last attempt reaches the client, as a busy
                        // server.
                        if (attempt < maxAttempts) continue;
                        res.headers.clear();
                        errnoValue = -1;
                        error = Refusals::text(Refusal::serverBusy);
                        log->note(route + ": " + e.what());
                        data = Json::object();
                        break;
                    } catch (const std::exception& e) {
                        // The exception may come from the commit, after a sign-in has already
                        // added its cookie. Clearing the headers keeps the client from receiving a
                        // session that was not stored. Other failures than a conflict are not
                        // tried again.
                        res.headers.clear();
                        errnoValue = -1;
                        error = Refusals::text(Refusal::serverBusy);
                        log->note(route + ": " + e.what());
                        data = Json::object();
                        break;
                    }
                }
            }
        }
        res.contentType = jsonType;
        // A configuration text is sent as it stands, without the envelope. An empty one falls back
        // to an envelope with empty data.
        res.body = raw.empty() ? envelope(errnoValue, error, data) : std::move(raw);
        // The time runs from the start of game, so it includes waiting for locks and all repeated
        // runs.
        log->write(route, player, errnoValue,
                   std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() -
                                                             started)
                       .count());
        return res;
    }
};

GameServer::GameServer(ServerOptions options) : _impl(std::make_unique<Impl>(std::move(options))) {}

// The serving thread must be joined before the members go: destroying a std::thread that is still
// joinable ends the program.
GameServer::~GameServer() {
    stop();
}

// Binding is done on the caller's thread, so the port is known before the new thread starts to
// serve.
int GameServer::start() {
    _impl->port = _impl->http->bind();
    _impl->thread = std::thread([this] { _impl->http->serve(); });
    return _impl->port;
}

// Serves on the caller's thread and returns when serve does. The callback runs between binding and
// serving, and an empty one is skipped.
void GameServer::run(const std::function<void(int)>& onListening) {
    _impl->port = _impl->http->bind();
    if (onListening) onListening(_impl->port);
    _impl->http->serve();
}

void GameServer::stop() {
    // The listener is stopped before the join, which would otherwise wait for a serve that nothing
    // ends. After run, or on a second call, there is no thread to join.
    _impl->http->stop();
    if (_impl->thread.joinable()) _impl->thread.join();
}

// This is 0 until start or run has bound the listener.
int GameServer::port() const {
    return _impl->port;
}

// The list belongs to the configuration held by this server, so the reference must not outlive it.
const std::vector<std::string>& GameServer::problems() const {
    return _impl->config.problems();
}

}  // namespace tools::server
