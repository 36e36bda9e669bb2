#include "PlayerStore.h"

#include "BoundedJson.h"
#include "SqlStatement.h"

#include <sqlite3.h>

#include <set>
#include <stdexcept>

namespace tools::server {
namespace {

// The first account id handed out; ids below it are never used.
constexpr int64_t firstOpenId = 10001;
// Sessions kept per account (devices signed in at once).
constexpr int64_t sessionsPerAccount = 8;
// The log's length in pages from which it is copied into the file (SQLite's own default).
constexpr int checkpointPages = 1000;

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

// This thread's transactions, innermost first (one a store).
thread_local PlayerStore::Transaction* currentTransaction = nullptr;

PlayerStore::PlayerStore(const std::filesystem::path& file) : _file(file) {
    // The connection of the start and of calls outside a request may be shared: serialized.
    if (sqlite3_open_v2(file.string().c_str(), &_db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        std::string message = _db ? sqlite3_errmsg(_db) : "out of memory";
        sqlite3_close(_db);
        throw std::runtime_error("cannot open " + file.string() + ": " + message);
    }
    // A damaged file is refused before anything is written to it, so its pages stay as they
    // are for whoever mends it; it would otherwise answer every request with an error.
    sqlite3_busy_timeout(_db, 5000);
    watchStatements(_db);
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
    if (_checkpointer.joinable()) {
        {
            std::lock_guard<std::mutex> lock(_checkpointMutex);
            _stopping = true;
        }
        _checkpointDue.notify_all();
        _checkpointer.join();
    }
    for (sqlite3* db : _all) sqlite3_close(db);
    // The last connection to close copies what the log holds into the file.
    sqlite3_close(_db);
}

int PlayerStore::walHook(void* store, sqlite3*, const char*, int pages) {
    auto* self = static_cast<PlayerStore*>(store);
    // The log starts again from its head once it was copied whole and no reader needs it:
    // what counts is what came since the last copy.
    std::lock_guard<std::mutex> lock(self->_checkpointMutex);
    if (pages < self->_walPagesCopied) self->_walPagesCopied = 0;
    if (pages - self->_walPagesCopied >= checkpointPages && !self->_checkpointWanted) {
        self->_checkpointWanted = true;
        self->_checkpointDue.notify_one();
    }
    return SQLITE_OK;
}

void PlayerStore::checkpoints() {
    sqlite3* db = nullptr;
    try {
        db = openConnection();
    } catch (const std::exception&) {
        return;  // the commits' own checkpoints are off: the log grows until the next start
    }
    std::unique_lock<std::mutex> lock(_checkpointMutex);
    while (!_stopping) {
        _checkpointDue.wait(lock, [this] { return _stopping || _checkpointWanted; });
        if (_stopping) break;
        _checkpointWanted = false;
        lock.unlock();
        // Passive: it copies what no reader needs, waiting on nobody.
        int logPages = 0;
        sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logPages, nullptr);
        lock.lock();
        _walPagesCopied = std::max(0, logPages);
    }
    lock.unlock();
    sqlite3_close(db);
}

void PlayerStore::exec(const char* sql) {
    exec(_db, sql);
}

void PlayerStore::exec(sqlite3* db, const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw std::runtime_error("database: " + message);
    }
}

sqlite3* PlayerStore::openConnection() {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(_file.string().c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        std::string message = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        throw std::runtime_error("cannot open " + _file.string() + ": " + message);
    }
    sqlite3_busy_timeout(db, 5000);
    // A commit is in the log, with the operating system, before the reply: a killed server
    // keeps it. The disk is synced when the log is copied into the file (a power cut may lose
    // the last answers, never the file's soundness): a sync a commit made the requests wait
    // on the disk's other work, tens of milliseconds on a busy machine.
    exec(db, "PRAGMA synchronous=NORMAL");
    // The log is copied into the file by the checkpoint thread, not in a request's commit.
    exec(db, "PRAGMA wal_autocheckpoint=0");
    sqlite3_wal_hook(db, &PlayerStore::walHook, this);
    watchStatements(db);
    return db;
}

void PlayerStore::watchStatements(sqlite3* db) {
    sqlite3_trace_v2(db, SQLITE_TRACE_PROFILE, &PlayerStore::profileHook, this);
}

int PlayerStore::profileHook(unsigned type, void* store, void* statement, void*) {
    auto* self = static_cast<PlayerStore*>(store);
    if (type != SQLITE_TRACE_PROFILE || !self->_counting.load(std::memory_order_relaxed)) return 0;
    self->_statements.fetch_add(1, std::memory_order_relaxed);
    self->_steps.fetch_add(
        sqlite3_stmt_status(static_cast<sqlite3_stmt*>(statement), SQLITE_STMTSTATUS_VM_STEP, 1),
        std::memory_order_relaxed);
    return 0;
}

PlayerStore::SqlWork PlayerStore::countSqlWork(bool on) {
    const SqlWork counted{_statements.exchange(0), _steps.exchange(0)};
    _counting = on;
    return counted;
}

sqlite3* PlayerStore::checkOut() {
    {
        std::lock_guard<std::mutex> lock(_checkpointMutex);
        if (!_checkpointer.joinable()) _checkpointer = std::thread([this] { checkpoints(); });
    }
    {
        std::lock_guard<std::mutex> lock(_poolMutex);
        if (!_idle.empty()) {
            sqlite3* db = _idle.back();
            _idle.pop_back();
            return db;
        }
    }
    sqlite3* db = openConnection();
    std::lock_guard<std::mutex> lock(_poolMutex);
    _all.push_back(db);
    return db;
}

void PlayerStore::checkIn(sqlite3* db) {
    std::lock_guard<std::mutex> lock(_poolMutex);
    _idle.push_back(db);
}

PlayerStore::Transaction* PlayerStore::active() const {
    for (Transaction* t = currentTransaction; t; t = t->_outer)
        if (&t->_store == this) return t;
    return nullptr;
}

sqlite3* PlayerStore::database() const {
    const Transaction* t = active();
    return t ? t->_db : _db;
}

uint64_t PlayerStore::version(const std::string& key) {
    std::lock_guard<std::mutex> lock(_versionMutex);
    auto it = _versions.find(key);
    return it == _versions.end() ? 0 : it->second;
}

void PlayerStore::startWriting(Transaction& t) {
    t._writeLock = std::unique_lock<std::mutex>(_writeMutex);
    exec(t._db, "BEGIN IMMEDIATE");
    t._writing = true;
    // What the request read is what its writes stand on: still as it was? Nothing else
    // commits while this transaction is open, so later reads need no look.
    for (const auto& [key, seen] : t._reads)
        if (version(key) != seen) throw Conflict("another request changed " + key + " meanwhile");
    t._reads.clear();
}

void PlayerStore::writePending(sqlite3* db, const std::map<std::string, std::string>& pending) {
    for (const auto& [key, text] : pending) {
        if (key[0] == 'p') {
            SqlStatement s(db, "UPDATE players SET state = ?2 WHERE user_id = ?1");
            s.bind(1, static_cast<int64_t>(std::stoll(key.substr(1)))).bind(2, text);
            s.step();
        } else {
            SqlStatement s(db,
                           "INSERT INTO documents (key, value) VALUES (?1, ?2) "
                           "ON CONFLICT(key) DO UPDATE SET value = excluded.value");
            s.bind(1, key.substr(1)).bind(2, text);
            s.step();
        }
    }
}

void PlayerStore::finishWriting(Transaction& t) {
    writePending(t._db, t._pending);
    exec(t._db, "COMMIT");
    // After the commit: a reader that sees the new version reads the new row.
    std::lock_guard<std::mutex> lock(_versionMutex);
    for (const auto& [key, text] : t._pending) ++_versions[key];
    for (const std::string& key : t._written) ++_versions[key];
}

void PlayerStore::beginWrite() {
    Transaction* t = active();
    if (t && !t->_writing) startWriting(*t);
}

PlayerStore::Transaction::Transaction(PlayerStore& store, Kind kind) : _store(store) {
    if (store.active()) throw std::logic_error("a second transaction on one store and thread");
    _db = store.checkOut();
    _outer = currentTransaction;
    currentTransaction = this;
    if (kind == Kind::exclusive) {
        try {
            store.startWriting(*this);
        } catch (...) {
            currentTransaction = _outer;
            if (_writeLock.owns_lock()) _writeLock.unlock();
            store.checkIn(_db);
            throw;
        }
    }
}

PlayerStore::Transaction::~Transaction() {
    if (_writing && !_done) {
        try {
            exec(_db, "ROLLBACK");
        } catch (const std::exception&) {
            // Nothing more to undo: SQLite has rolled the transaction back itself.
        }
    }
    if (_writeLock.owns_lock()) _writeLock.unlock();
    currentTransaction = _outer;
    _store.checkIn(_db);
}

void PlayerStore::Transaction::commit() {
    if (_writing) {
        _store.finishWriting(*this);
    } else if (!_pending.empty()) {
        _store.commitInGroup(*this);
    }
    _done = true;
    if (_writeLock.owns_lock()) _writeLock.unlock();
}

void PlayerStore::commitInGroup(Transaction& t) {
    std::unique_lock<std::mutex> lock(_groupMutex);
    _waiting.push_back(&t);
    // A leader at work may take this one into its group; else this one leads the next.
    while (!t._committed && _leading) _groupDone.wait(lock);
    if (!t._committed) {
        _leading = true;
        std::vector<Transaction*> group;
        group.swap(_waiting);
        lock.unlock();
        std::string failure;
        try {
            std::lock_guard<std::mutex> write(_writeMutex);
            writeGroup(group, t._db);
        } catch (const std::exception& e) {
            failure = e.what();
        }
        lock.lock();
        for (Transaction* member : group) {
            member->_committed = true;
            if (!failure.empty()) member->_failure = failure;
        }
        _leading = false;
        _groupDone.notify_all();
    }
    if (!t._failure.empty()) throw std::runtime_error(t._failure);
    if (t._conflict) throw Conflict("another request changed what this one read meanwhile");
}

void PlayerStore::writeGroup(const std::vector<Transaction*>& group, sqlite3* db) {
    exec(db, "BEGIN IMMEDIATE");
    std::set<std::string> written;
    try {
        for (Transaction* member : group) {
            // What it read is unchanged, also by the members before it.
            bool current = true;
            for (const auto& [key, seen] : member->_reads)
                current = current && version(key) == seen && !written.count(key);
            if (!current) {
                member->_conflict = true;
                continue;
            }
            writePending(db, member->_pending);
            for (const auto& entry : member->_pending) written.insert(entry.first);
        }
        exec(db, "COMMIT");
    } catch (const std::exception&) {
        try {
            exec(db, "ROLLBACK");
        } catch (const std::exception&) {
            // SQLite has rolled it back itself.
        }
        throw;
    }
    std::lock_guard<std::mutex> lock(_versionMutex);
    for (const std::string& key : written) ++_versions[key];
}

std::optional<PlayerStore::Account> PlayerStore::accountByTokenDigest(const std::string& digest) {
    SqlStatement s(database(), "SELECT open_id, username FROM accounts WHERE token_digest = ?1");
    s.bind(1, digest);
    if (!s.step()) return std::nullopt;
    return Account{s.integer(0), s.text(1)};
}

PlayerStore::Account PlayerStore::createAccount(const std::string& digest) {
    // The next id is read inside the write transaction: no other request takes it meanwhile.
    beginWrite();
    int64_t id = firstOpenId;
    {
        SqlStatement s(database(), "SELECT MAX(open_id) FROM accounts WHERE open_id < ?1");
        s.bind(1, firstReservedId);
        if (s.step() && s.integer(0) >= firstOpenId) id = s.integer(0) + 1;
    }
    // Past the ids below the reserved range, sign-ins go on above it.
    if (id >= firstReservedId) {
        id = lastReservedId + 1;
        SqlStatement s(database(), "SELECT MAX(open_id) FROM accounts WHERE open_id > ?1");
        s.bind(1, lastReservedId);
        if (s.step() && s.integer(0) > lastReservedId) id = s.integer(0) + 1;
    }
    Account account{id, "player" + std::to_string(id)};
    SqlStatement s(database(),
                   "INSERT INTO accounts (open_id, token_digest, username) VALUES (?1, ?2, ?3)");
    s.bind(1, account.openId).bind(2, digest).bind(3, account.username);
    s.step();
    return account;
}

void PlayerStore::createReservedAccount(int64_t openId, const std::string& username) {
    if (openId < firstReservedId || openId > lastReservedId)
        throw std::invalid_argument("account " + std::to_string(openId) +
                                    " is outside the reserved range");
    beginWrite();
    // A token's digest is 64 hexadecimal digits: this text is never one.
    SqlStatement s(database(),
                   "INSERT OR IGNORE INTO accounts (open_id, token_digest, username) "
                   "VALUES (?1, ?2, ?3)");
    s.bind(1, openId).bind(2, "reserved:" + std::to_string(openId)).bind(3, username);
    s.step();
}

std::optional<PlayerStore::Account> PlayerStore::account(int64_t openId) {
    SqlStatement s(database(), "SELECT open_id, username FROM accounts WHERE open_id = ?1");
    s.bind(1, openId);
    if (!s.step()) return std::nullopt;
    return Account{s.integer(0), s.text(1)};
}

void PlayerStore::addSession(const std::string& digest, int64_t openId, int64_t now) {
    beginWrite();
    {
        SqlStatement s(database(),
                       "INSERT INTO sessions (digest, open_id, created) VALUES (?1, ?2, ?3)");
        s.bind(1, digest).bind(2, openId).bind(3, now);
        s.step();
    }
    SqlStatement s(database(),
                   "DELETE FROM sessions WHERE open_id = ?1 AND digest NOT IN (SELECT digest FROM "
                   "sessions WHERE open_id = ?1 ORDER BY created DESC, rowid DESC LIMIT ?2)");
    s.bind(1, openId).bind(2, sessionsPerAccount);
    s.step();
}

std::optional<int64_t> PlayerStore::sessionAccount(const std::string& digest) {
    SqlStatement s(database(), "SELECT open_id FROM sessions WHERE digest = ?1");
    s.bind(1, digest);
    if (!s.step()) return std::nullopt;
    return s.integer(0);
}

bool PlayerStore::hasPlayer(int64_t userId) {
    SqlStatement s(database(), "SELECT 1 FROM players WHERE user_id = ?1");
    s.bind(1, userId);
    return s.step();
}

std::optional<std::string> PlayerStore::playerName(int64_t userId) {
    SqlStatement s(database(), "SELECT name FROM players WHERE user_id = ?1");
    s.bind(1, userId);
    if (!s.step()) return std::nullopt;
    return s.text(0);
}

bool PlayerStore::nameTaken(const std::string& name) {
    SqlStatement s(database(), "SELECT 1 FROM players WHERE name = ?1");
    s.bind(1, name);
    return s.step();
}

std::optional<Json> PlayerStore::player(int64_t userId) {
    const std::string key = "p" + std::to_string(userId);
    Transaction* t = active();
    std::optional<std::string> text;
    if (t && t->_pending.count(key)) {
        text = t->_pending[key];
    } else {
        // The version before the row: a commit between the two makes the request look again.
        if (t && !t->_writing) t->_reads.emplace(key, version(key));
        SqlStatement s(database(), "SELECT state FROM players WHERE user_id = ?1");
        s.bind(1, userId);
        if (s.step()) text = s.text(0);
    }
    if (!text) return std::nullopt;
    {
        std::lock_guard<std::mutex> lock(_parsedMutex);
        auto known = _parsed.find(userId);
        if (known != _parsed.end() && known->second.first == *text) return known->second.second;
    }
    Json state = BoundedJson::parse(*text);
    if (state.is_discarded() || !state.is_object())
        throw DamagedState("the stored state of player " + std::to_string(userId) + " is damaged");
    std::lock_guard<std::mutex> lock(_parsedMutex);
    if (_parsed.size() >= kParsedPlayers && !_parsed.count(userId)) _parsed.clear();
    _parsed[userId] = {std::move(*text), state};
    return state;
}

void PlayerStore::insertPlayer(int64_t userId, const std::string& name, const Json& state) {
    const std::string text = state.dump();
    beginWrite();
    SqlStatement s(database(), "INSERT INTO players (user_id, name, state) VALUES (?1, ?2, ?3)");
    s.bind(1, userId).bind(2, name).bind(3, text);
    s.step();
    if (Transaction* t = active()) t->_written.push_back("p" + std::to_string(userId));
}

void PlayerStore::savePlayer(int64_t userId, const Json& state) {
    const std::string key = "p" + std::to_string(userId);
    if (Transaction* t = active()) {
        if (t->_wrote) t->_wrote(userId);
        // Written at the commit: the other writes wait for no route's work.
        t->_pending[key] = state.dump();
        return;
    }
    SqlStatement s(database(), "UPDATE players SET state = ?2 WHERE user_id = ?1");
    s.bind(1, userId).bind(2, state.dump());
    s.step();
    std::lock_guard<std::mutex> lock(_versionMutex);
    ++_versions[key];
}

void PlayerStore::renamePlayer(int64_t userId, const std::string& name) {
    beginWrite();
    SqlStatement s(database(), "UPDATE players SET name = ?2 WHERE user_id = ?1");
    s.bind(1, userId).bind(2, name);
    s.step();
}

std::optional<std::string> PlayerStore::document(const std::string& key) {
    const std::string row = "d" + key;
    Transaction* t = active();
    if (t && t->_pending.count(row)) return t->_pending[row];
    if (t && !t->_writing) t->_reads.emplace(row, version(row));
    SqlStatement s(database(), "SELECT value FROM documents WHERE key = ?1");
    s.bind(1, key);
    if (!s.step()) return std::nullopt;
    return s.text(0);
}

void PlayerStore::saveDocument(const std::string& key, const std::string& text) {
    const std::string row = "d" + key;
    if (Transaction* t = active()) {
        t->_pending[row] = text;
        return;
    }
    SqlStatement s(database(),
                   "INSERT INTO documents (key, value) VALUES (?1, ?2) "
                   "ON CONFLICT(key) DO UPDATE SET value = excluded.value");
    s.bind(1, key).bind(2, text);
    s.step();
    std::lock_guard<std::mutex> lock(_versionMutex);
    ++_versions[row];
}

void PlayerStore::removeDocument(const std::string& key) {
    const std::string row = "d" + key;
    beginWrite();
    Transaction* t = active();
    if (t) t->_pending.erase(row);
    SqlStatement s(database(), "DELETE FROM documents WHERE key = ?1");
    s.bind(1, key);
    s.step();
    if (t) {
        t->_written.push_back(row);
        return;
    }
    std::lock_guard<std::mutex> lock(_versionMutex);
    ++_versions[row];
}

std::vector<std::pair<int64_t, std::string>> PlayerStore::playerNames() {
    SqlStatement s(database(), "SELECT user_id, name FROM players ORDER BY user_id");
    std::vector<std::pair<int64_t, std::string>> names;
    while (s.step()) names.emplace_back(s.integer(0), s.text(1));
    return names;
}

void PlayerStore::replacePlayerTextForTesting(int64_t userId, const std::string& text) {
    const std::string key = "p" + std::to_string(userId);
    if (Transaction* t = active()) {
        t->_pending[key] = text;
        return;
    }
    SqlStatement s(database(), "UPDATE players SET state = ?2 WHERE user_id = ?1");
    s.bind(1, userId).bind(2, text);
    s.step();
    std::lock_guard<std::mutex> lock(_versionMutex);
    ++_versions[key];
}

std::string PlayerStore::playerTextForTesting(int64_t userId) {
    if (Transaction* t = active()) {
        auto pending = t->_pending.find("p" + std::to_string(userId));
        if (pending != t->_pending.end()) return pending->second;
    }
    SqlStatement s(database(), "SELECT state FROM players WHERE user_id = ?1");
    s.bind(1, userId);
    return s.step() ? s.text(0) : std::string();
}

}  // namespace tools::server
