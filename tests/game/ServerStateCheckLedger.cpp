/*
 * Keeps count of what the client did between two comparisons and holds it against what the server
 * stored. The constructor puts a sink in front of the trace output, so a traced request line
 * reaches onTrace, which judges the request before it, notes a newly shown battle and records the
 * gold and the piece or skill held at that moment. settle closes the last request, sets the
 * battles noted against the growth of the stored tourney and duel records since the baseline, and
 * starts again from the state it was given. Battles are compared only after a begin has set that
 * baseline.
 */
#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "game/ServerStateCheck.h"
#include "game/ServerStateCheckParts.h"
#include "game/gameScene/battle/BattleReply.h"
#include "game/managers/CardManager.h"
#include "game/managers/DuplicateManager.h"
#include "game/managers/EquipmentManager.h"
#include "game/managers/SkillManager.h"
#include "game/managers/SkillUpgradeManager.h"
#include "game/managers/UserInfo.h"
#include "game/net/ApiLoader.h"
#include "game/tools/Config.h"
#include "tools/server/TourneyRoutes.h"

namespace game_test {
namespace {

using namespace state_check;
using game::net::ApiLoader;

// The ledger constructed last, which current() hands out; a ledger's destructor clears it only
// when it still points to that ledger.
ClientLedger* running = nullptr;

// Counts whole spans of 86400 seconds, so 86399 gives day 0 and 86400 gives day 1. settle uses it
// to tell whether two server times share a day.
int64_t dayOf(double time) {
    return static_cast<int64_t>(std::floor(time / 86400));
}

// The gold a strengthening from level `from` to `to` costs: the price the piece showed for its
// next level, then the equipment table's price for each level after that one.
int64_t strengtheningCost(const Json& piece, int32_t from, int32_t to) {
    // A refused request leaves the level as it was, so the expected cost is 0 and any gold spent
    // is reported.
    if (to <= from) return 0;
    int64_t cost = Record::intField(piece, "upgradePrice");
    const Json& row = member(game::tools::Config::gi().equipments,
                             std::to_string(Record::intField(piece, "eqTypeId")).c_str());
    const int64_t price = Record::intField(row, "upgradePrice");
    // The first step is already paid by the price the piece showed, so the table's price counts
    // from level from + 1. With a table price of 10, a shown price of 30 and levels 3 to 6: 30 +
    // 10*4 + 10*5 = 120.
    for (int64_t level = from + 1; level < to; ++level) cost += price * level;
    return cost;
}

// The gold a skill's strengthening costs at the level and rarity the skill (or the card's own
// skill) showed, as the strengthening screen reads it.
int64_t skillCost(const Json& held) {
    return game::managers::SkillUpgradeManager::gi().getSkillUpCost(
        Record::textField(held, "rarity").value_or(""), Record::intField(held, "level"));
}

// Undoes the form encoding of a key or value: "a%20b+c" becomes "a b c". A '%' without two hex
// digits after it is kept as it stands.
std::string percentDecoded(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() &&
            std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            // Both characters were checked as hex digits above, so stoi has a number to read and
            // does not throw.
            out += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        } else {
            out += text[i] == '+' ? ' ' : text[i];
        }
    }
    return out;
}

// The tourney's and the duel's records of the player as stored, with what the battles shown
// since are counted by.
const Json& storedPart(const Json& server, const char* key) {
    return member(member(server, "stored"), key);
}

}  // namespace

// The sink captures this and reads _previous when a line arrives, so the ledger must stay at its
// address while the sink is installed. The line is passed on first, to the earlier sink or to
// stderr when there was none, so the trace output goes on while the ledger listens.
ClientLedger::ClientLedger() {
    running = this;
    _previous = platform::setTraceSink([this](std::string_view line) {
        if (_previous) {
            _previous(line);
        } else {
            std::fwrite(line.data(), 1, line.size(), stderr);
            std::fputc('\n', stderr);
        }
        onTrace(line);
    });
}

// Puts back the sink found at construction, so ledgers that overlap have to be destroyed in
// reverse order. The pointer is cleared, not handed back to an earlier ledger.
ClientLedger::~ClientLedger() {
    platform::setTraceSink(_previous);
    if (running == this) running = nullptr;
}

ClientLedger* ClientLedger::current() {
    return running;
}

// When the server's state cannot be read, nothing changes: the earlier baseline, the battles and
// the faults stay as they were.
void ClientLedger::begin() {
    double now = 0;
    const Json server = serverPlayerState(&now);
    if (server.is_object()) begin(server, now);
}

void ClientLedger::begin(const Json& server, double now) {
    _begun = true;
    _baseline = server;
    _baselineTime = now;
    _battles.clear();
    _faults.clear();
    // A request still open here is dropped unjudged, since its snapshot was taken before the new
    // baseline.
    _last.reset();
    // A battle already shown belongs to the state begun from.
    _lastBattle = game::managers::DuplicateManager::battleData.dump();
}

// Accepts a line only when the text before the endpoint is exactly the server's URL and "c=" and
// "m=" follow as the first two parts. The remainder "c=a&m=b&id=5" gives the route "/a/b" and the
// parameters {"id": "5"}. On false, route and params are left untouched.
bool ClientLedger::parseRequest(std::string_view line, std::string& route, Json& params) {
    const std::string_view endpoint = ApiLoader::ENDPOINT_PATH;
    const size_t at = line.find(endpoint);
    if (at == std::string_view::npos || line.substr(0, at) != ApiLoader::serverUrl()) return false;
    // "c=controller&m=method", then the body's "&key=value" pairs.
    std::vector<std::string_view> parts;
    const std::string_view rest = line.substr(at + endpoint.size());
    for (size_t from = 0;;) {
        const size_t amp = rest.find('&', from);
        // The parts are views into the traced line, valid only during this call; what is kept of
        // them is built as new strings below.
        parts.push_back(rest.substr(from, amp == std::string_view::npos ? amp : amp - from));
        if (amp == std::string_view::npos) break;
        from = amp + 1;
    }
    if (parts.size() < 2 || parts[0].substr(0, 2) != "c=" || parts[1].substr(0, 2) != "m=")
        return false;
    route = "/" + std::string(parts[0].substr(2)) + "/" + std::string(parts[1].substr(2));
    params = Json::object();
    for (size_t i = 2; i < parts.size(); ++i) {
        const size_t equals = parts[i].find('=');
        // A part without '=' is skipped, such as the empty one after a trailing '&'. Values stay
        // text, and a key given twice keeps its last value.
        if (equals != std::string_view::npos)
            params[percentDecoded(parts[i].substr(0, equals))] =
                percentDecoded(parts[i].substr(equals + 1));
    }
    return true;
}

// Taken twice for a request that gets judged, when it is sent and when it is closed, with the same
// route and parameters so that both look up the same record. For routes other than the two
// strengthenings the record stays null, and judge passes over them.
ClientLedger::Snapshot ClientLedger::snapshot(const std::string& route, const Json& params) {
    const auto& user = game::managers::UserInfo::gi();
    Snapshot s;
    s.coin = user.coin;
    s.money = user.money;
    const int32_t id = Record::intField(params, "id");
    if (route == ApiLoader::STRENEQUIPMENTS) {
        if (const Json* piece = game::managers::EquipmentManager::gi().getEquipInfo(id))
            s.record = *piece;
    } else if (route == ApiLoader::STRENGTHENSKILL) {
        // A card's own skill is found through the card's id "cid", not through "id". The record
        // built here holds just the level and the rarity, which are the two fields skillCost
        // reads.
        if (Record::textField(params, "type").value_or("") == "talent") {
            if (auto card = game::managers::CardManager::gi().getAUserCardVo(
                    Record::intField(params, "cid"))) {
                const Json& row =
                    member(game::tools::Config::gi().skill, std::to_string(card->skillId).c_str());
                s.record = {{"level", card->skillLevel}, {"rarity", member(row, "rarity")}};
            }
        } else if (const Json* skill = game::managers::SkillManager::gi().getSkillInfo(id)) {
            s.record = *skill;
        }
    }
    return s;
}

void ClientLedger::onTrace(std::string_view line) {
    std::string route;
    Json params;
    if (!parseRequest(line, route, params)) return;
    // The state held now is both the outcome of the previous request and the starting point of
    // this one. The previous one has to be judged first, because _last is overwritten below.
    closeLast();
    noteBattle();
    Sent sent;
    sent.route = route;
    sent.params = params;
    // The request is not counted among those out yet when its line is traced.
    sent.alone = ApiLoader::pendingCount() == 0;
    sent.before = snapshot(route, params);
    _last = std::move(sent);
}

// Whether judged or not, the request is forgotten here, so it is judged at most once.
void ClientLedger::closeLast() {
    if (!_last) return;
    // Its answer is handled once nothing is out; else another answer may have come between.
    if (_last->alone && ApiLoader::pendingCount() == 0)
        judge(*_last, snapshot(_last->route, _last->params));
    _last.reset();
}

// A battle counts as new when its dumped data differs from the last one seen. Running this at each
// request and in settle catches a battle before a later one replaces it in battleData.
void ClientLedger::noteBattle() {
    const Json& data = game::managers::DuplicateManager::battleData;
    if (data.is_null()) return;
    std::string dumped = data.dump();
    if (dumped == _lastBattle) return;
    // Remembered before the replay check, so a reply that cannot be replayed is not parsed again
    // at the next request.
    _lastBattle = std::move(dumped);
    const game::gameScene::battle::BattleReply reply(data);
    if (!reply.replayable()) return;
    _battles.push_back({game::managers::DuplicateManager::battleType, reply.hasWin});
}

void ClientLedger::judge(const Sent& sent, const Snapshot& after) {
    // Positive when gold went down: 1000 before and 880 after means 120 spent.
    const int64_t spent = sent.before.coin - after.coin;
    if (sent.route == ApiLoader::STRENEQUIPMENTS && sent.before.record.is_object()) {
        const int32_t from = Record::intField(sent.before.record, "level");
        // The level reached is read from the state after the answer, so one request that raises
        // several levels is priced for each of them.
        const int32_t to = Record::intField(after.record, "level");
        const int64_t cost = strengtheningCost(sent.before.record, from, to);
        if (spent != cost)
            _faults.push_back("equipment " +
                              std::to_string(Record::intField(sent.before.record, "id")) +
                              " strengthened from level " + std::to_string(from) + " to " +
                              std::to_string(to) + ": gold spent " + std::to_string(spent) +
                              ", the price shown " + std::to_string(cost));
    } else if (sent.route == ApiLoader::STRENGTHENSKILL && sent.before.record.is_object()) {
        // Refused, it costs nothing; tried, the price shown whatever the outcome.
        const int64_t cost = skillCost(sent.before.record);
        if (spent != 0 && spent != cost)
            _faults.push_back("skill strengthened at level " +
                              std::to_string(Record::intField(sent.before.record, "level")) +
                              ": gold spent " + std::to_string(spent) + ", the price shown " +
                              std::to_string(cost));
    }
}

std::vector<std::string> ClientLedger::settle(const Json& server, double now) {
    // The last request and the last battle have no later trace line to close them, so both are
    // taken in before anything is counted.
    closeLast();
    noteBattle();
    std::vector<std::string> out = std::move(_faults);
    // The tourney's books are today's counts, so a difference across two days would mean nothing.
    // Then only the strengthening faults are returned.
    if (_begun && dayOf(now) == dayOf(_baselineTime)) {
        using tools::server::TourneyRoutes;
        int64_t wins = 0, losses = 0, duels = 0;
        for (const Battle& b : _battles) {
            if (b.type == game::managers::DuplicateManager::CAMP) (b.win ? wins : losses) += 1;
            if (b.type == game::managers::DuplicateManager::DUEL) ++duels;
        }
        const Json& before = member(storedPart(_baseline, "tourney"), "today");
        const Json& record = member(storedPart(server, "tourney"), "today");
        const int64_t booked =
            Record::intField(record, "battles") - Record::intField(before, "battles");
        const int64_t scored =
            Record::intField(record, "score") - Record::intField(before, "score");
        // Two battles won and one lost must have raised the stored score by 2 * winScore +
        // lossScore and the stored battles by 3.
        const int64_t showed = wins * TourneyRoutes::winScore + losses * TourneyRoutes::lossScore;
        if (booked != wins + losses || scored != showed)
            out.push_back("tourney since the last comparison: client showed " +
                          std::to_string(wins) + " won and " + std::to_string(losses) +
                          " lost (score +" + std::to_string(showed) + "), server booked " +
                          std::to_string(booked) + " battles (score +" + std::to_string(scored) +
                          ")");
        const Json& duelBefore = storedPart(_baseline, "duel");
        const Json& duel = storedPart(server, "duel");
        // The duel record carries the day its count belongs to. A baseline from another day counts
        // as 0: day 10 with 4 used, then day 11 with 1 used, gives 1 duel and not -3.
        const int64_t used = Record::intField(duel, "used") -
                             (Record::intField(duelBefore, "day") == Record::intField(duel, "day")
                                  ? Record::intField(duelBefore, "used")
                                  : 0);
        if (used != duels)
            out.push_back("duels since the last comparison: client showed " +
                          std::to_string(duels) + ", server booked " + std::to_string(used));
    }
    // Comes last because it replaces the baseline and clears the battles that the comparison above
    // reads.
    begin(server, now);
    return out;
}

}  // namespace game_test
