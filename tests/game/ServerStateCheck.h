#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/Trace.h"
#include "platform/Value.h"

namespace game_test {

// The player's state as the client holds it against the state the local server stores, field
// by field: the player's level, experience, silver, gold, energy, power, VIP level and buy-back
// counts; the line-up; every card (level, experience, values, potential, breakthrough, its own
// skill and every slot with the copies the price plate reads); the card fragments; every item
// (count and kind, a forge map's equipment, and whether the bag's tab of its kind lists it);
// every piece of equipment (template, level, property, prices, wearer); every skill (template,
// level, value, wearer); the skill chapters and their fragments. Then what the pages the player
// sees hold (ServerStateCheckPages.cpp): the missions' stars and today's fights, the duel, the
// tourney, the daily activities, the mail, friends, practice, the recruitment and the packs.
// Each difference is one line that names the record and the field with both values
// ("card 3 level: client 2, server 3"). `now` is the server's time of `server` (unset: the
// server time the client holds).
std::vector<std::string> clientServerDifferences(
    const platform::Json& server, double now = std::numeric_limits<double>::quiet_NaN());

// The signed-in player's stored state, read from the local server through its development
// route "/dev/playerState" (which keeps nothing) in the login data's shape with the pages'
// answers ("groups") and the stored records ("stored"); the loop runs until the reply has
// come. Null when it cannot be read. `now` receives the reply's server time when given.
platform::Json serverPlayerState(double* now = nullptr);

// What the client showed between two comparisons where it copies the server's answer into what
// it holds, so that a copy of a wrong answer still differs: the battles it replayed (their kind
// and the outcome the result screen shows) against the tourney's and the duel's books, and the
// requests it sent with what it held before and after each (a strengthening's gold against the
// price the piece or the skill showed). One exists for a flow's run (the fixture holds it); it
// starts from the sign-in's state and each comparison moves it on.
class ClientLedger {
public:
    ClientLedger();
    ~ClientLedger();
    ClientLedger(const ClientLedger&) = delete;
    ClientLedger& operator=(const ClientLedger&) = delete;

    // The one of the running flow, or null.
    static ClientLedger* current();
    // Starts from the server's state as it is now (after the sign-in).
    void begin();
    void begin(const platform::Json& server, double now);
    // What the client showed since begin that the server booked otherwise; then starts again
    // from `server`.
    std::vector<std::string> settle(const platform::Json& server, double now);

private:
    struct Snapshot {
        int64_t coin = 0;
        int64_t money = 0;
        platform::Json record;  // the piece or the skill (or card) the request names
    };
    struct Sent {
        std::string route;
        platform::Json params = platform::Json::object();
        bool alone = false;  // nothing else was out when it went
        Snapshot before;
    };
    struct Battle {
        int32_t type = 0;
        bool win = false;
    };
    void onTrace(std::string_view line);
    // A request's route and parameters from its trace line; false for another line.
    static bool parseRequest(std::string_view line, std::string& route, platform::Json& params);
    static Snapshot snapshot(const std::string& route, const platform::Json& params);
    // Closes the request sent last with the state held now (when nothing is out any more).
    void closeLast();
    void noteBattle();
    void judge(const Sent& sent, const Snapshot& after);

    platform::TraceSink _previous;
    bool _begun = false;
    platform::Json _baseline;
    double _baselineTime = 0;
    std::optional<Sent> _last;
    std::vector<Battle> _battles;
    std::string _lastBattle;
    std::vector<std::string> _faults;
};

// Fails the current test with every difference between the client and the server, naming
// where; also fails when the server's state cannot be read.
void expectClientMatchesServer(const std::string& where);

}  // namespace game_test
