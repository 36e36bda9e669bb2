#include "PlayerStore.h"

#include "BoundedJson.h"

#include <sqlite3.h>

#include <stdexcept>

namespace tools::server {
namespace {

// The first account id handed out; ids below it are never used.
constexpr int64_t firstOpenId = 10001;
// Sessions kept per account (devices signed in at once).
constexpr int64_t sessionsPerAccount = 8;

class Statement {
public:
    Statement(sqlite3* db, const char* sql) : _db(db) {
        if (sqlite3_prepare_v2(db, sql, -1, &_stmt, nullptr) != SQLITE_OK) fail();
    }
    ~Statement() { sqlite3_finalize(_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& bind(int index, int64_t value) {
        if (sqlite3_bind_int64(_stmt, index, value) != SQLITE_OK) fail();
        return *this;
    }
    Statement& bind(int index, const std::string& value) {
        if (sqlite3_bind_text(_stmt, index, value.data(), static_cast<int>(value.size()),
                              SQLITE_TRANSIENT) != SQLITE_OK)
            fail();
        return *this;
    }
    // True while there is a row.
    bool step() {
        const int rc = sqlite3_step(_stmt);
        if (rc == SQLITE_ROW) return true;
        if (rc != SQLITE_DONE) fail();
        return false;
    }
    int64_t integer(int column) { return sqlite3_column_int64(_stmt, column); }
    std::string text(int column) {
        const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(_stmt, column));
        return data ? std::string(data, static_cast<size_t>(sqlite3_column_bytes(_stmt, column)))
                    : std::string();
    }

private:
    [[noreturn]] void fail() {
        throw std::runtime_error(std::string("database: ") + sqlite3_errmsg(_db));
    }

    sqlite3* _db;
    sqlite3_stmt* _stmt = nullptr;
};

// What SQLite's integrity check finds wrong with the open database (its first few problems),
// or nothing.
std::string damageOf(sqlite3* db) {
    sqlite3_stmt* check = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check(4)", -1, &check, nullptr) != SQLITE_OK) {
        sqlite3_finalize(check);
        return sqlite3_errmsg(db);
    }
    std::string found;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(check)) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
        const std::string line = text ? text : "";
        if (line == "ok") continue;
        found += (found.empty() ? "" : "; ") + line;
    }
    if (rc != SQLITE_DONE && found.empty()) found = sqlite3_errmsg(db);
    sqlite3_finalize(check);
    return found;
}

}  // namespace

PlayerStore::PlayerStore(const std::filesystem::path& file) {
    if (sqlite3_open_v2(file.string().c_str(), &_db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        std::string message = _db ? sqlite3_errmsg(_db) : "out of memory";
        sqlite3_close(_db);
        throw std::runtime_error("cannot open " + file.string() + ": " + message);
    }
    // A damaged file is refused before anything is written to it, so its pages stay as they
    // are for whoever mends it; it would otherwise answer every request with an error.
    sqlite3_busy_timeout(_db, 5000);
    const std::string damage = damageOf(_db);
    if (!damage.empty()) {
        sqlite3_close_v2(_db);
        _db = nullptr;
        throw std::runtime_error("cannot start on " + file.string() +
                                 ": the database is damaged (" + damage +
                                 "); restore a copy of it or move it away");
    }
    // A refused start must not leave the database open: the destructor does not run then.
    try {
        // A file SQLite could only open for reading is refused here, not at the first player.
        if (sqlite3_db_readonly(_db, "main") == 1)
            throw std::runtime_error("attempt to write a readonly database");
        exec("PRAGMA journal_mode=WAL");
        exec("PRAGMA synchronous=FULL");
        // One write at start: a folder, log or database that cannot be written fails now.
        exec("BEGIN IMMEDIATE");
        exec(
            "CREATE TABLE IF NOT EXISTS accounts ("
            " open_id INTEGER PRIMARY KEY,"
            " token_digest TEXT NOT NULL UNIQUE,"
            " username TEXT NOT NULL)");
        exec(
            "CREATE TABLE IF NOT EXISTS players ("
            " user_id INTEGER PRIMARY KEY REFERENCES accounts(open_id),"
            " name TEXT NOT NULL UNIQUE,"
            " state TEXT NOT NULL)");
        exec(
            "CREATE TABLE IF NOT EXISTS sessions ("
            " digest TEXT PRIMARY KEY,"
            " open_id INTEGER NOT NULL REFERENCES accounts(open_id),"
            " created INTEGER NOT NULL)");
        exec("CREATE INDEX IF NOT EXISTS sessions_of_account ON sessions (open_id, created)");
        exec("CREATE TABLE IF NOT EXISTS documents (key TEXT PRIMARY KEY, value TEXT NOT NULL)");
        exec("PRAGMA user_version = 1");
        exec("COMMIT");
    } catch (const std::exception& e) {
        sqlite3_close_v2(_db);
        _db = nullptr;
        throw std::runtime_error("cannot write " + file.string() + ": " + e.what());
    }
}

PlayerStore::~PlayerStore() {
    sqlite3_close(_db);
}

void PlayerStore::exec(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(_db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw std::runtime_error("database: " + message);
    }
}

PlayerStore::Transaction::Transaction(PlayerStore& store) : _store(store) {
    _store.exec("BEGIN IMMEDIATE");
}

PlayerStore::Transaction::~Transaction() {
    if (!_done) {
        try {
            _store.exec("ROLLBACK");
        } catch (const std::exception&) {
            // Nothing more to undo: SQLite has rolled the transaction back itself.
        }
    }
}

void PlayerStore::Transaction::commit() {
    _store.exec("COMMIT");
    _done = true;
}

std::optional<PlayerStore::Account> PlayerStore::accountByTokenDigest(const std::string& digest) {
    Statement s(_db, "SELECT open_id, username FROM accounts WHERE token_digest = ?1");
    s.bind(1, digest);
    if (!s.step()) return std::nullopt;
    return Account{s.integer(0), s.text(1)};
}

PlayerStore::Account PlayerStore::createAccount(const std::string& digest) {
    int64_t id = firstOpenId;
    {
        Statement s(_db, "SELECT MAX(open_id) FROM accounts WHERE open_id < ?1");
        s.bind(1, firstReservedId);
        if (s.step() && s.integer(0) >= firstOpenId) id = s.integer(0) + 1;
    }
    // Past the ids below the reserved range, sign-ins go on above it.
    if (id >= firstReservedId) {
        id = lastReservedId + 1;
        Statement s(_db, "SELECT MAX(open_id) FROM accounts WHERE open_id > ?1");
        s.bind(1, lastReservedId);
        if (s.step() && s.integer(0) > lastReservedId) id = s.integer(0) + 1;
    }
    Account account{id, "player" + std::to_string(id)};
    Statement s(_db, "INSERT INTO accounts (open_id, token_digest, username) VALUES (?1, ?2, ?3)");
    s.bind(1, account.openId).bind(2, digest).bind(3, account.username);
    s.step();
    return account;
}

void PlayerStore::createReservedAccount(int64_t openId, const std::string& username) {
    if (openId < firstReservedId || openId > lastReservedId)
        throw std::invalid_argument("account " + std::to_string(openId) +
                                    " is outside the reserved range");
    // A token's digest is 64 hexadecimal digits: this text is never one.
    Statement s(_db,
                "INSERT OR IGNORE INTO accounts (open_id, token_digest, username) "
                "VALUES (?1, ?2, ?3)");
    s.bind(1, openId).bind(2, "reserved:" + std::to_string(openId)).bind(3, username);
    s.step();
}

std::optional<PlayerStore::Account> PlayerStore::account(int64_t openId) {
    Statement s(_db, "SELECT open_id, username FROM accounts WHERE open_id = ?1");
    s.bind(1, openId);
    if (!s.step()) return std::nullopt;
    return Account{s.integer(0), s.text(1)};
}

void PlayerStore::addSession(const std::string& digest, int64_t openId, int64_t now) {
    {
        Statement s(_db, "INSERT INTO sessions (digest, open_id, created) VALUES (?1, ?2, ?3)");
        s.bind(1, digest).bind(2, openId).bind(3, now);
        s.step();
    }
    Statement s(_db,
                "DELETE FROM sessions WHERE open_id = ?1 AND digest NOT IN (SELECT digest FROM "
                "sessions WHERE open_id = ?1 ORDER BY created DESC, rowid DESC LIMIT ?2)");
    s.bind(1, openId).bind(2, sessionsPerAccount);
    s.step();
}

std::optional<int64_t> PlayerStore::sessionAccount(const std::string& digest) {
    Statement s(_db, "SELECT open_id FROM sessions WHERE digest = ?1");
    s.bind(1, digest);
    if (!s.step()) return std::nullopt;
    return s.integer(0);
}

bool PlayerStore::hasPlayer(int64_t userId) {
    Statement s(_db, "SELECT 1 FROM players WHERE user_id = ?1");
    s.bind(1, userId);
    return s.step();
}

std::optional<std::string> PlayerStore::playerName(int64_t userId) {
    Statement s(_db, "SELECT name FROM players WHERE user_id = ?1");
    s.bind(1, userId);
    if (!s.step()) return std::nullopt;
    return s.text(0);
}

bool PlayerStore::nameTaken(const std::string& name) {
    Statement s(_db, "SELECT 1 FROM players WHERE name = ?1");
    s.bind(1, name);
    return s.step();
}

std::optional<Json> PlayerStore::player(int64_t userId) {
    Statement s(_db, "SELECT state FROM players WHERE user_id = ?1");
    s.bind(1, userId);
    if (!s.step()) return std::nullopt;
    Json state = BoundedJson::parse(s.text(0));
    if (state.is_discarded() || !state.is_object())
        throw std::runtime_error("the stored state of player " + std::to_string(userId) +
                                 " is damaged");
    return state;
}

void PlayerStore::insertPlayer(int64_t userId, const std::string& name, const Json& state) {
    Statement s(_db, "INSERT INTO players (user_id, name, state) VALUES (?1, ?2, ?3)");
    s.bind(1, userId).bind(2, name).bind(3, state.dump());
    s.step();
}

void PlayerStore::savePlayer(int64_t userId, const Json& state) {
    Statement s(_db, "UPDATE players SET state = ?2 WHERE user_id = ?1");
    s.bind(1, userId).bind(2, state.dump());
    s.step();
}

void PlayerStore::renamePlayer(int64_t userId, const std::string& name) {
    Statement s(_db, "UPDATE players SET name = ?2 WHERE user_id = ?1");
    s.bind(1, userId).bind(2, name);
    s.step();
}

std::optional<std::string> PlayerStore::document(const std::string& key) {
    Statement s(_db, "SELECT value FROM documents WHERE key = ?1");
    s.bind(1, key);
    if (!s.step()) return std::nullopt;
    return s.text(0);
}

void PlayerStore::saveDocument(const std::string& key, const std::string& text) {
    Statement s(_db,
                "INSERT INTO documents (key, value) VALUES (?1, ?2) "
                "ON CONFLICT(key) DO UPDATE SET value = excluded.value");
    s.bind(1, key).bind(2, text);
    s.step();
}

std::vector<std::pair<int64_t, std::string>> PlayerStore::playerNames() {
    Statement s(_db, "SELECT user_id, name FROM players ORDER BY user_id");
    std::vector<std::pair<int64_t, std::string>> names;
    while (s.step()) names.emplace_back(s.integer(0), s.text(1));
    return names;
}

void PlayerStore::replacePlayerTextForTesting(int64_t userId, const std::string& text) {
    Statement s(_db, "UPDATE players SET state = ?2 WHERE user_id = ?1");
    s.bind(1, userId).bind(2, text);
    s.step();
}

std::string PlayerStore::playerTextForTesting(int64_t userId) {
    Statement s(_db, "SELECT state FROM players WHERE user_id = ?1");
    s.bind(1, userId);
    return s.step() ? s.text(0) : std::string();
}

}  // namespace tools::server
