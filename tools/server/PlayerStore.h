#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "json/Json.h"

struct sqlite3;

namespace tools::server {

using Json = nlohmann::ordered_json;

// The server's accounts and players in one SQLite file. Every value from a request goes into
// SQL as a bound parameter. The caller wraps each request in one transaction, committed before
// the reply is sent, so a killed server loses nothing it has answered.
//
// Requests run side by side, each on a connection of its own, and their reads see what is
// committed. A request's new player states and documents wait in it until its commit, which
// writes them together with those of the other requests committing at that moment, in one
// transaction and one sync of the disk; a request's other writes (accounts, sessions, new
// players, names, route tables) begin the store's one write transaction at once. Every player
// and document a request read is checked when it writes: when another request of this store
// committed it meanwhile, the request is refused with Conflict and the caller runs it again,
// so no change is lost and of two races one wins. The store is the only writer of its file
// while requests run. The server runs one request of a player at a time, so that a player's
// own requests meet no conflict.
class PlayerStore {
public:
    struct Account {
        int64_t openId = 0;
        std::string username;
    };

    // Opens (creating when needed) the database file; throws, naming the file, when it cannot
    // be opened or written, or when SQLite's integrity check finds it damaged (then before
    // anything is written to it).
    explicit PlayerStore(const std::filesystem::path& file);
    ~PlayerStore();
    PlayerStore(const PlayerStore&) = delete;
    PlayerStore& operator=(const PlayerStore&) = delete;

    // A row another request changed between this request's read of it and its writes; or a
    // write a constraint refused (a name or an account another request took meanwhile).
    struct Conflict : std::runtime_error {
        using std::runtime_error::runtime_error;
    };
    // A stored player state that is no JSON object.
    struct DamagedState : std::runtime_error {
        using std::runtime_error::runtime_error;
    };

    // One request's transaction on a connection of its own, for the calls of this thread: rolled
    // back unless commit() was called. An exclusive one holds the write transaction from its
    // start, so it meets no conflict (for a request run again after one).
    class Transaction {
    public:
        enum class Kind { shared, exclusive };
        explicit Transaction(PlayerStore& store, Kind kind = Kind::shared);
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        void commit();
        // Called with a player's id when the request writes that player.
        void onWrite(std::function<void(int64_t)> wrote) { _wrote = std::move(wrote); }

    private:
        friend class PlayerStore;
        PlayerStore& _store;
        sqlite3* _db = nullptr;
        Transaction* _outer = nullptr;
        bool _writing = false;
        bool _done = false;
        std::unique_lock<std::mutex> _writeLock;
        // The versions of the rows ("p" + id, "d" + key) this request read before it began
        // writing.
        std::map<std::string, uint64_t> _reads;
        // The player states and documents it wrote, by row, for the commit; and the rows it
        // wrote at once.
        std::map<std::string, std::string> _pending;
        std::vector<std::string> _written;
        std::function<void(int64_t)> _wrote;
        // Its place in a group commit: written by the group's leader.
        bool _committed = false;
        bool _conflict = false;
        std::string _failure;
    };

    // Account ids kept for players the server itself makes (the rival players): no sign-in
    // creates an account in this range, and no token reaches one made there.
    static constexpr int64_t firstReservedId = 900001;
    static constexpr int64_t lastReservedId = 999999;

    // Accounts are found by the digest of the sign-in token, never by the token itself.
    std::optional<Account> accountByTokenDigest(const std::string& digest);
    // A new account for a sign-in: the next free id outside the reserved range.
    Account createAccount(const std::string& digest);
    // An account of the reserved range that no sign-in token reaches (nothing when the id is
    // taken already); throws std::invalid_argument for an id outside the range.
    void createReservedAccount(int64_t openId, const std::string& username);
    std::optional<Account> account(int64_t openId);

    // Sessions are kept by the digest of their token too. A new one for the account (its
    // oldest beyond the newest few are dropped); the account a session belongs to.
    void addSession(const std::string& digest, int64_t openId, int64_t now);
    std::optional<int64_t> sessionAccount(const std::string& digest);

    bool hasPlayer(int64_t userId);
    // The nickname of the account's player, if it has one.
    std::optional<std::string> playerName(int64_t userId);
    bool nameTaken(const std::string& name);
    // The player's stored state; throws DamagedState when the stored text is damaged.
    std::optional<Json> player(int64_t userId);
    void insertPlayer(int64_t userId, const std::string& name, const Json& state);
    void savePlayer(int64_t userId, const Json& state);
    // A new nickname for the player (the caller checked that no one holds it).
    void renamePlayer(int64_t userId, const std::string& name);

    // Shared records of the server that belong to no one player (the duel ranking), stored as
    // text under a key; nothing when the key was never saved.
    std::optional<std::string> document(const std::string& key);
    void saveDocument(const std::string& key, const std::string& text);
    // Removes the document (nothing when there is none); in a request, within its write
    // transaction.
    void removeDocument(const std::string& key);
    // Every player's id and nickname, in id order.
    std::vector<std::pair<int64_t, std::string>> playerNames();

    // What SQL the store's connections ran while counting was on: the statements finished and
    // the steps of SQLite's virtual machine they took, which grow with the rows a statement
    // reads or writes (for tests of what a request costs, counted rather than timed).
    struct SqlWork {
        int64_t statements = 0;
        int64_t steps = 0;
    };
    // Starts counting from zero, or stops; returns what was counted until now.
    SqlWork countSqlWork(bool on);

    // Rewrites a player's stored text as it stands (for tests of damaged data).
    void replacePlayerTextForTesting(int64_t userId, const std::string& text);
    std::string playerTextForTesting(int64_t userId);

    // The connection of this thread's request, for routes that keep a table of their own
    // (inside the same transactions as the players): beginWrite() comes before a write on it.
    sqlite3* database() const;
    void beginWrite();

private:
    void exec(const char* sql);
    static void exec(sqlite3* db, const char* sql);
    // This thread's transaction on this store, or null.
    Transaction* active() const;
    // A row's version: how many commits of this store wrote it.
    uint64_t version(const std::string& key);
    // Begins the write transaction of t and checks what it read.
    void startWriting(Transaction& t);
    void finishWriting(Transaction& t);
    // Commits t's waiting writes with those of the other requests committing at the moment, in
    // one transaction and one sync of the disk: the first of them writes for all.
    void commitInGroup(Transaction& t);
    void writeGroup(const std::vector<Transaction*>& group, sqlite3* db);
    static void writePending(sqlite3* db, const std::map<std::string, std::string>& pending);
    sqlite3* openConnection();
    sqlite3* checkOut();
    void checkIn(sqlite3* db);

    std::filesystem::path _file;
    // The connection for calls outside a transaction (the start, tests); serialized.
    sqlite3* _db = nullptr;
    std::mutex _poolMutex;
    std::vector<sqlite3*> _idle;
    std::vector<sqlite3*> _all;
    // Copies the write-ahead log into the database file beside the requests, so that no
    // request's commit does it.
    void checkpoints();
    static int walHook(void* store, sqlite3* db, const char* name, int pages);
    static int profileHook(unsigned type, void* store, void* statement, void* elapsed);
    void watchStatements(sqlite3* db);
    std::atomic<bool> _counting{false};
    std::atomic<int64_t> _statements{0};
    std::atomic<int64_t> _steps{0};

    // Held by the one write transaction of the moment.
    std::mutex _writeMutex;
    // The requests waiting for a group commit, and whether a leader writes one now.
    std::mutex _groupMutex;
    std::condition_variable _groupDone;
    std::vector<Transaction*> _waiting;
    bool _leading = false;
    std::mutex _checkpointMutex;
    std::condition_variable _checkpointDue;
    bool _checkpointWanted = false;
    int _walPagesCopied = 0;
    bool _stopping = false;
    std::thread _checkpointer;
    std::mutex _versionMutex;
    std::unordered_map<std::string, uint64_t> _versions;
    // The states last parsed, by player, with the stored text each was parsed from: the rival
    // lists read the same unchanged players on every request. A copy is handed out when the
    // text read matches.
    static constexpr size_t kParsedPlayers = 256;
    std::mutex _parsedMutex;
    std::unordered_map<int64_t, std::pair<std::string, Json>> _parsed;
};

}  // namespace tools::server
