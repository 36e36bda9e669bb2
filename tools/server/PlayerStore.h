#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "json/Json.h"

struct sqlite3;

namespace tools::server {

using Json = nlohmann::ordered_json;

// The server's accounts and players in one SQLite file. Every value from a request goes into
// SQL as a bound parameter. The caller wraps each request in one transaction, committed before
// the reply is sent, so a killed server loses nothing it has answered.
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

    // One transaction: rolled back unless commit() was called.
    class Transaction {
    public:
        explicit Transaction(PlayerStore& store);
        ~Transaction();
        void commit();

    private:
        PlayerStore& _store;
        bool _done = false;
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
    // The player's stored state; throws std::runtime_error when the stored text is damaged.
    std::optional<Json> player(int64_t userId);
    void insertPlayer(int64_t userId, const std::string& name, const Json& state);
    void savePlayer(int64_t userId, const Json& state);
    // A new nickname for the player (the caller checked that no one holds it).
    void renamePlayer(int64_t userId, const std::string& name);

    // Shared records of the server that belong to no one player (the duel ranking), stored as
    // text under a key; nothing when the key was never saved.
    std::optional<std::string> document(const std::string& key);
    void saveDocument(const std::string& key, const std::string& text);
    // Every player's id and nickname, in id order.
    std::vector<std::pair<int64_t, std::string>> playerNames();

    // Rewrites a player's stored text as it stands (for tests of damaged data).
    void replacePlayerTextForTesting(int64_t userId, const std::string& text);
    std::string playerTextForTesting(int64_t userId);

    // The open database, for routes that keep a table of their own (inside the same
    // transactions as the players).
    sqlite3* database() const { return _db; }

private:
    void exec(const char* sql);

    sqlite3* _db = nullptr;
};

}  // namespace tools::server
