/*
 * Runs a daily contest of two camps: players sign up in the first part of the day, fight the other
 * camp in the second and collect a reward on the day after. Players and camp sums are kept per day
 * in two SQLite tables. Rivals have no rows there; their scores are computed from the seed, the
 * day and the time gone by, and are merged in when standings are read. Bought buffs and the camp's
 * bonus are stored apart and joined by ownInfo. A camp's row is shared by its members, so a
 * request that changes it reads it after beginWrite and saves it in the same write.
 */
#include "TourneyRoutes.h"

#include "BoundedJson.h"

#include "BattleFighters.h"
#include "BattleResolver.h"
#include "JsonFields.h"
#include "PlayerState.h"
#include "RewardGrant.h"
#include "SqlStatement.h"
#include "tools/gamedata/Rng.h"

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <map>
#include <stdexcept>

namespace tools::server {
namespace {

using Json = nlohmann::ordered_json;
using tools::gamedata::Rng;

// Mixed into the server's seed so that the rivals' rates and the draw of an opponent do not start
// from the same generator state.
constexpr uint64_t rateSalt = 0x544F5552u;
constexpr uint64_t drawSalt = 0x44524157u;
// A rival's score grows by 20 to 60 points an hour of the battle period.
constexpr int32_t lowestRate = 20;
constexpr int32_t highestRate = 60;
// The days the ledger keeps: today and the day whose reward may still be collected.
constexpr int64_t keptDays = 2;

// This order is shared by Entry::buffs, the table's buff columns and the two arrays in buyBuff:
// index 1 means hp in all of them, so a change here has to be made there too.
const char* const buffKeys[] = {"atkBuff", "hpBuff", "defBuff", "wisBuff"};
// The rows older than the kept days that one request removes at most.
constexpr int64_t droppedPerRequest = 64;

// entry() reads these columns by position, so a column moved or added here shifts the numbers used
// there.
constexpr const char* entryColumns =
    "user_id, name, camp, seq, score, battles, last, atk_buff, hp_buff, def_buff, wis_buff, "
    "awarded";

std::string key(int64_t value) {
    return std::to_string(value);
}

int64_t campOf(const Json& state) {
    return integer(JsonFields::member(state, "user_info"), "camp");
}

// A whole decimal number without sign or other characters.
std::optional<int64_t> wholeNumber(const std::string& text) {
    int64_t value = 0;
    // Eighteen characters stay below the limit of int64_t, so a longer text is refused before it
    // is parsed. Text after the digits, as in "12x", fails at the check of the end.
    if (text.empty() || text.size() > 18) return std::nullopt;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The fighter's values raised by the buffs in percent (from the reply's "tourney_info").
void raise(std::vector<BattleFighter>& fighters, const Json& buffs) {
    // Hundreds and remainder are scaled apart, which keeps the products small without losing the
    // remainder's share: 250 raised by 30 percent is 250 + 2 * 30 + 50 * 30 / 100 = 325. The last
    // division rounds down.
    const auto scaled = [](int64_t value, int64_t percent) {
        return BattleFighters::bounded(value + value / 100 * percent + value % 100 * percent / 100);
    };
    for (auto& f : fighters) {
        f.hp = scaled(f.hp, integer(buffs, "hpBuff"));
        f.atk = scaled(f.atk, integer(buffs, "atkBuff"));
        f.def = scaled(f.def, integer(buffs, "defBuff"));
        f.wis = scaled(f.wis, integer(buffs, "wisBuff"));
    }
}

void run(sqlite3* db, const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        // The message is copied before sqlite3_free releases SQLite's buffer, and the throw comes
        // last so that the buffer is not leaked.
        std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw std::runtime_error("database: " + message);
    }
}

}  // namespace

// The tables have to exist before takeOverLedgerDocument, which inserts into them. With IF NOT
// EXISTS, a start on a database that has them already leaves them as they are.
TourneyRoutes::TourneyRoutes(PlayerStore& store, const ConfigFiles& config,
                             const RivalPlayers& rivals, uint64_t seed)
    : _store(store), _config(config), _rivals(rivals), _seed(seed) {
    sqlite3* db = _store.database();
    run(db,
        "CREATE TABLE IF NOT EXISTS tourney_players ("
        " day INTEGER NOT NULL, user_id INTEGER NOT NULL, name TEXT NOT NULL,"
        " camp INTEGER NOT NULL, seq INTEGER NOT NULL, score INTEGER NOT NULL,"
        " battles INTEGER NOT NULL, last INTEGER NOT NULL, atk_buff INTEGER NOT NULL,"
        " hp_buff INTEGER NOT NULL, def_buff INTEGER NOT NULL, wis_buff INTEGER NOT NULL,"
        " awarded INTEGER NOT NULL, PRIMARY KEY (day, user_id))");
    // The day's best without sorting the day, and an opponent by its place in its camp.
    run(db,
        "CREATE INDEX IF NOT EXISTS tourney_players_by_score"
        " ON tourney_players (day, score DESC, user_id)");
    // Being unique, the index also guarantees that a day, a camp and a seq name at most one
    // player, which the draw in battle() relies on.
    run(db,
        "CREATE UNIQUE INDEX IF NOT EXISTS tourney_players_by_seq"
        " ON tourney_players (day, camp, seq)");
    run(db,
        "CREATE TABLE IF NOT EXISTS tourney_camps ("
        " day INTEGER NOT NULL, camp INTEGER NOT NULL, members INTEGER NOT NULL,"
        " score INTEGER NOT NULL, rise INTEGER NOT NULL, bonus INTEGER NOT NULL,"
        " PRIMARY KEY (day, camp))");
    takeOverLedgerDocument();
}

// Only the two pinned phases have a text. Any other input gives nullopt, so Phase::Clock cannot be
// asked for by name.
std::optional<TourneyRoutes::Phase> TourneyRoutes::parsePhase(const std::string& text) {
    if (text == "signup") return Phase::SignUp;
    if (text == "battle") return Phase::Battle;
    return std::nullopt;
}

int64_t TourneyRoutes::dayOf(int64_t now) {
    return tools::server::dayOf(now);
}

// A pinned phase overrules the time of day. On the clock, the battle period runs from second
// battleStart of the day until midnight, that second included.
bool TourneyRoutes::inBattle(int64_t now) const {
    if (_phase != Phase::Clock) return _phase == Phase::Battle;
    return now - dayOf(now) * daySeconds >= battleStart;
}

// The seconds of the battle period gone by, which set how far the rivals' scores have grown. At
// second battleStart + 90 the result is 90; before battleStart it is 0 unless the battle phase is
// pinned.
int64_t TourneyRoutes::elapsed(int64_t now) const {
    const int64_t second = now - dayOf(now) * daySeconds;
    // A pinned battle period in the morning counts from midnight.
    if (second < battleStart) return _phase == Phase::Battle ? second : 0;
    return second - battleStart;
}

// Nothing is stored for a rival: the generator is seeded anew from the server's seed, the day and
// the rival's id, so repeated calls draw the same rate. Within a day the score therefore moves
// with `seconds` alone and does not fall as they grow.
int64_t TourneyRoutes::rivalScore(int64_t rivalId, int64_t day, int64_t seconds) const {
    Rng rng((_seed * 0x9E3779B97F4A7C15ull) ^ rateSalt ^
            (static_cast<uint64_t>(day) * 0xBF58476D1CE4E5B9ull) ^ static_cast<uint64_t>(rivalId));
    const int64_t rate = rng.range(lowestRate, highestRate);
    // A rate of 30 after 5400 seconds gives 30 * 5400 / 3600 = 45 points. The clamp stops the
    // growth at the length of the battle period.
    return rate * std::clamp<int64_t>(seconds, 0, daySeconds - battleStart) / 3600;
}

// Moves the ledger from one JSON document into the tables. The rows and the document's removal are
// committed together, so an interrupted take-over can start again from the document, and after a
// completed one the missing document ends the function at once.
void TourneyRoutes::takeOverLedgerDocument() {
    PlayerStore::Transaction transaction(_store, PlayerStore::Transaction::Kind::exclusive);
    const auto text = _store.document(ledgerKey);
    if (!text) return;
    // A damaged document holds nothing to keep: it goes, the tables stay as they are.
    const Json ledger = BoundedJson::parse(*text);
    const Json& days = JsonFields::member(ledger, "days");
    sqlite3* db = _store.database();
    // A named empty object, because items() keeps a reference to what it walks: the loop needs an
    // object that outlives it when "days" is not one.
    const Json noDays = Json::object();
    for (const auto& [dayKey, stored] : (days.is_object() ? days : noDays).items()) {
        const auto day = wholeNumber(dayKey);
        if (!day || !stored.is_object()) continue;
        {
            // A day the tables hold already is theirs.
            SqlStatement held(db, "SELECT 1 FROM tourney_camps WHERE day = ?1 LIMIT 1");
            held.bind(1, *day);
            if (held.step()) continue;
        }
        const Json& players = JsonFields::member(stored, "players");
        const Json& rise = JsonFields::member(stored, "rise");
        const Json& bonus = JsonFields::member(stored, "bonus");
        // Each camp's sign-ups in id order, as the document kept no order of its own.
        std::map<int64_t, const Json*> byId;
        // Ids that are not whole numbers and records that are not objects are left out. If two
        // texts give the same number, as "7" and "07" do, emplace keeps the first. The pointers
        // lead into `ledger`, which lives until the function ends.
        if (players.is_object())
            for (const auto& [id, record] : players.items())
                if (const auto userId = wholeNumber(id); userId && record.is_object())
                    byId.emplace(*userId, &record);
        std::map<int64_t, CampDay> camps;
        for (const auto& [userId, record] : byId) {
            Entry e;
            e.userId = userId;
            const Json& name = JsonFields::member(*record, "name");
            e.name = name.is_string() ? name.get<std::string>() : std::string();
            e.camp = integer(*record, "camp");
            CampDay& camp = camps[e.camp];
            // Set before the buffs are read below, as it decides whether the bonus is taken out of
            // them.
            camp.bonus = JsonFields::member(bonus, key(e.camp).c_str()).is_boolean();
            // The count before the raise is the member's place, so places run from 0 without gaps,
            // as in sign().
            e.seq = camp.members++;
            e.score = std::max<int64_t>(0, integer(*record, "score"));
            e.battles = std::max<int64_t>(0, integer(*record, "battles"));
            e.last = std::max<int64_t>(0, integer(*record, "last"));
            // The document's buffs hold the camp's bonus: the rows keep what was bought.
            for (size_t i = 0; i < std::size(buffKeys); ++i) {
                // ownInfo adds the bonus on reading, so a bonus left in the row would count twice.
                // With a campBonus of 10, a held 25 is stored as 15 and reads as 25 again.
                const int64_t held = std::clamp<int64_t>(integer(*record, buffKeys[i]), 0, buffCap);
                e.buffs[i] = camp.bonus ? std::max<int64_t>(0, held - campBonus) : held;
            }
            e.awarded = JsonFields::member(*record, "awarded").is_boolean();
            // The stored sum covers players only; getList and outcomeOf add the rivals' scores
            // when they need the camp's total.
            camp.score = JsonFields::addClamped(camp.score, e.score);
            SqlStatement insert(db,
                                "INSERT INTO tourney_players (day, user_id, name, camp, seq, "
                                "score, battles, last, atk_buff, hp_buff, def_buff, wis_buff, "
                                "awarded) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, "
                                "?12, ?13)");
            insert.bind(1, *day).bind(2, e.userId).bind(3, e.name).bind(4, e.camp).bind(5, e.seq);
            insert.bind(6, e.score).bind(7, e.battles).bind(8, e.last);
            // Parameters 9 to 12 are the four buffs, in the order of buffKeys and of the columns
            // named in the statement.
            for (int i = 0; i < 4; ++i) insert.bind(9 + i, e.buffs[i]);
            insert.bind(13, e.awarded ? 1 : 0);
            insert.step();
        }
        // Camps 1 and 2 get a row even when nobody signed up. This keeps donations of a camp
        // without players, and it makes the day count as held in the check at the top of the loop.
        for (int64_t c = 1; c <= 2; ++c) {
            CampDay& camp = camps[c];
            camp.rise = std::max<int64_t>(0, integer(rise, key(c).c_str()));
            camp.bonus = JsonFields::member(bonus, key(c).c_str()).is_boolean();
        }
        for (const auto& [c, camp] : camps) saveCampDay(*day, c, camp);
    }
    _store.removeDocument(ledgerKey);
    transaction.commit();
}

// On day 100 the rows of day 98 and before go, while 99 and 100 stay, since yesterday's entry is
// still needed for its reward. The callers begin their write first.
void TourneyRoutes::dropOldRows(int64_t day) {
    sqlite3* db = _store.database();
    // A bounded batch: the next requests take the rest, so none pays for a whole day's rows.
    SqlStatement players(db,
                         "DELETE FROM tourney_players WHERE rowid IN (SELECT rowid FROM "
                         "tourney_players WHERE day <= ?1 LIMIT ?2)");
    players.bind(1, day - keptDays).bind(2, droppedPerRequest);
    players.step();
    // No limit is needed here, as a day has one row per camp and not one per player.
    SqlStatement camps(db, "DELETE FROM tourney_camps WHERE day <= ?1");
    camps.bind(1, day - keptDays);
    camps.step();
}

// No entry means that the player did not sign up on that day. The buffs are the bought ones,
// without the camp's bonus, so what is shown or used in a fight has to go through ownInfo.
std::optional<TourneyRoutes::Entry> TourneyRoutes::entry(int64_t day, int64_t userId) {
    SqlStatement s(_store.database(), (std::string("SELECT ") + entryColumns +
                                       " FROM tourney_players WHERE day = ?1 AND user_id = ?2")
                                          .c_str());
    s.bind(1, day).bind(2, userId);
    if (!s.step()) return std::nullopt;
    Entry e;
    e.userId = s.integer(0);
    e.name = s.text(1);
    e.camp = s.integer(2);
    e.seq = s.integer(3);
    e.score = s.integer(4);
    e.battles = s.integer(5);
    e.last = s.integer(6);
    // Columns 7 to 10 of entryColumns, counted from 0, are the buffs; column 11 is the award mark.
    for (int i = 0; i < 4; ++i) e.buffs[i] = s.integer(7 + i);
    e.awarded = s.integer(11) != 0;
    return e;
}

// A day without an entry appears as null. The buffs are the stored values, so the camp's bonus is
// not in them.
Json TourneyRoutes::ownRecords(int64_t userId, int64_t now) {
    const auto of = [&](int64_t day) {
        const auto e = entry(day, userId);
        if (!e) return Json();
        Json record{{"name", e->name},       {"camp", e->camp}, {"score", e->score},
                    {"battles", e->battles}, {"last", e->last}, {"awarded", e->awarded}};
        for (size_t i = 0; i < std::size(buffKeys); ++i) record[buffKeys[i]] = e->buffs[i];
        return record;
    };
    return Json{{"today", of(dayOf(now))}, {"yesterday", of(dayOf(now) - 1)}};
}

TourneyRoutes::CampDay TourneyRoutes::campDay(int64_t day, int64_t camp) {
    SqlStatement s(_store.database(),
                   "SELECT members, score, rise, bonus FROM tourney_camps WHERE day = ?1 AND "
                   "camp = ?2");
    s.bind(1, day).bind(2, camp);
    // A camp without a row yet counts as one with no members, score or donations, so callers need
    // no case of their own for it.
    if (!s.step()) return CampDay{};
    // The values fill CampDay by position, so the SELECT has to name its columns in the order of
    // the struct's fields.
    return CampDay{s.integer(0), s.integer(1), s.integer(2), s.integer(3) != 0};
}

// Writes the whole row, not a difference. The caller has to read it, change it and save it within
// one write, or a change made by another member in between is overwritten.
void TourneyRoutes::saveCampDay(int64_t day, int64_t camp, const CampDay& row) {
    SqlStatement s(_store.database(),
                   "INSERT INTO tourney_camps (day, camp, members, score, rise, bonus) VALUES "
                   "(?1, ?2, ?3, ?4, ?5, ?6) ON CONFLICT (day, camp) DO UPDATE SET members = ?3, "
                   "score = ?4, rise = ?5, bonus = ?6");
    s.bind(1, day).bind(2, camp).bind(3, row.members).bind(4, row.score).bind(5, row.rise);
    s.bind(6, row.bonus ? 1 : 0);
    s.step();
}

// The higher score leads, and on equal scores the lower id: 120 points of id 7 stand before 120
// points of id 9. The SQL in leaders and outcomeOf repeats this rule and has to change along with
// it.
bool TourneyRoutes::ahead(const Standing& a, const Standing& b) {
    return a.score != b.score ? a.score > b.score : a.id < b.id;
}

std::vector<TourneyRoutes::Standing> TourneyRoutes::rivalStandings(int64_t day,
                                                                   int64_t seconds) const {
    std::vector<Standing> list;
    for (const auto& rival : _rivals.list())
        list.push_back(
            {rival.userId, rival.name, rival.camp, rivalScore(rival.userId, day, seconds)});
    return list;
}

// Reading topCount players is enough: one further down already has that many players ahead and
// cannot enter the list, whatever the rivals' scores. The two lists are merged, sorted by the same
// rule and cut to length.
std::vector<TourneyRoutes::Standing> TourneyRoutes::leaders(const std::vector<Standing>& rivals,
                                                            int64_t day) {
    std::vector<Standing> list = rivals;
    SqlStatement s(_store.database(),
                   "SELECT user_id, name, camp, score FROM tourney_players WHERE day = ?1 "
                   "ORDER BY score DESC, user_id LIMIT ?2");
    s.bind(1, day).bind(2, static_cast<int64_t>(topCount));
    while (s.step())
        list.push_back({s.integer(0), s.text(1), s.integer(2), std::max<int64_t>(0, s.integer(3))});
    std::stable_sort(list.begin(), list.end(), ahead);
    if (list.size() > topCount) list.resize(topCount);
    return list;
}

Json TourneyRoutes::ownInfo(const Entry& entry, bool campBonus) {
    Json info{{"score", std::max<int64_t>(0, entry.score)}};
    // The parameter hides the constant of the same name, hence the class name in front. The sum is
    // clamped after the addition, so the bonus cannot lift a buff past buffCap.
    const int64_t bonus = campBonus ? TourneyRoutes::campBonus : 0;
    for (size_t i = 0; i < std::size(buffKeys); ++i)
        info[buffKeys[i]] = std::clamp<int64_t>(entry.buffs[i] + bonus, 0, buffCap);
    return info;
}

// Reads the contest without writing to its tables. Today's entry and yesterday's are both needed:
// the first for the player's standing, the second for a reward still open.
Routes::Reply TourneyRoutes::getList(int64_t userId, Json& state, int64_t now) {
    const int64_t day = dayOf(now);
    const bool battle = inBattle(now);
    const auto rivals = rivalStandings(day, elapsed(now));
    const auto own = entry(day, userId);
    const auto before = entry(day - 1, userId);
    // Index 0 is a filler, so that a camp's number serves as its index.
    const CampDay camps[3] = {CampDay{}, campDay(day, 1), campDay(day, 2)};

    Reply reply;
    Json& data = reply.data;
    data["in_progress"] = battle ? 1 : 0;
    // Yesterday's reward is offered only when the place or the camp earned one.
    const bool awardDue =
        before && !before->awarded &&
        !rewardLists(outcomeOf(*before, day - 1, static_cast<int64_t>(topCount))).empty();
    // An open reward goes before today's sign-up: a player who has both gets 2, and 1 only once
    // yesterday's reward is collected or when none is due.
    data["status"] = awardDue ? 2 : own ? 1 : 0;
    const Json& table = JsonFields::member(_config.table("baseConfig"), "tourney");
    const Json& rank = JsonFields::member(table, "rank_reward");
    const Json& camp = JsonFields::member(table, "camp_reward");
    data["rank_reward"] = rank.is_object() ? rank : Json::object();
    data["camp_reward"] = camp.is_array() ? camp : Json::array();
    Json top = Json::array();
    for (const auto& s : leaders(rivals, day))
        top.push_back(
            Json{{"id", key(s.id)}, {"name", s.name}, {"score", s.score}, {"camp", s.camp}});
    data["top_list"] = top;
    // The players' stored sums are the start, and the rivals' scores of this moment are added for
    // the reply alone; nothing of them is saved.
    int64_t sums[3] = {0, camps[1].score, camps[2].score};
    for (const auto& s : rivals)
        if (s.camp == 1 || s.camp == 2)
            sums[s.camp] = JsonFields::addClamped(sums[s.camp], s.score);
    Json campData = Json::object();
    for (int c = 1; c <= 2; ++c)
        campData[key(c)] = Json{{"score", sums[c]}, {"rise", std::max<int64_t>(0, camps[c].rise)}};
    data["camp"] = campData;
    // The camp is checked before it is used as an index, as `camps` has entries for 1 and 2 only.
    const bool ownBonus = own && (own->camp == 1 || own->camp == 2) && camps[own->camp].bonus;
    data["user_tourney"] = own ? ownInfo(*own, ownBonus) : Json(false);
    // The second of the day gives the time left. The battle period ends at midnight, the sign-up
    // at battleStart; a sign-up phase pinned past battleStart counts down to midnight instead.
    const int64_t second = now - day * daySeconds;
    if (battle)
        data["time_remain"] = Json{{"battle_finish", daySeconds - second}};
    else
        data["time_remain"] = Json{
            {"sign_finish", second < battleStart ? battleStart - second : daySeconds - second}};
    PlayerState::addCommonPart(data, state, now);
    return reply;
}

Routes::Reply TourneyRoutes::sign(int64_t userId, Json& state, int64_t now) {
    if (inBattle(now)) return fail(Refusal::signUpClosed);
    const int64_t camp = campOf(state);
    if (camp != 1 && camp != 2) return fail(Refusal::noCamp);
    const int64_t day = dayOf(now);
    // The camp's count of members is read and raised by one writer at a time.
    _store.beginWrite();
    dropOldRows(day);
    // Looked up before the insert, which the primary key of day and user would otherwise reject.
    // The row found here also keeps the member from being counted twice.
    if (entry(day, userId)) return fail(Refusal::signedUpAlready);
    CampDay campRow = campDay(day, camp);
    const Json& name = JsonFields::member(JsonFields::member(state, "user_info"), "name");
    Entry e;
    e.userId = userId;
    e.name = name.is_string() ? name.get<std::string>() : std::string();
    e.camp = camp;
    // The new member takes the next free place: with 3 members, at places 0 to 2, it gets 3 and
    // the count becomes 4. battle() draws a place below the count, so count and places have to
    // stay in step.
    e.seq = campRow.members;
    SqlStatement insert(_store.database(),
                        "INSERT INTO tourney_players (day, user_id, name, camp, seq, score, "
                        "battles, last, atk_buff, hp_buff, def_buff, wis_buff, awarded) VALUES "
                        "(?1, ?2, ?3, ?4, ?5, 0, 0, 0, 0, 0, 0, 0, 0)");
    insert.bind(1, day).bind(2, userId).bind(3, e.name).bind(4, camp).bind(5, e.seq);
    insert.step();
    ++campRow.members;
    saveCampDay(day, camp, campRow);
    Reply reply;
    // A camp past its donation target already gives its bonus to those who join later.
    reply.data["user_tourney"] = ownInfo(e, campRow.bonus);
    return reply;
}

// Ranks a player on a finished day, so the rivals stand at their score for the full battle period.
// The place starts at 1 and rises by one for each rival and each player ahead: two rivals and
// three players ahead make place 6.
TourneyRoutes::Outcome TourneyRoutes::outcomeOf(const Entry& own, int64_t day, int64_t upTo) {
    const auto rivals = rivalStandings(day, daySeconds - battleStart);
    const Standing self{own.userId, own.name, own.camp, std::max<int64_t>(0, own.score)};
    Outcome outcome;
    outcome.place = 1;
    int64_t sums[3] = {0, campDay(day, 1).score, campDay(day, 2).score};
    for (const auto& s : rivals) {
        if (ahead(s, self)) ++outcome.place;
        if (s.camp == 1 || s.camp == 2)
            sums[s.camp] = JsonFields::addClamped(sums[s.camp], s.score);
    }
    {
        // The players ranked before this one: a walk along the day's index of scores, which
        // stops at `upTo` of them when the place past that does not matter.
        SqlStatement before(_store.database(),
                            "SELECT (SELECT COUNT(*) FROM (SELECT 1 FROM tourney_players WHERE "
                            "day = ?1 AND score > ?2 LIMIT ?4)) + (SELECT COUNT(*) FROM (SELECT 1 "
                            "FROM tourney_players WHERE day = ?1 AND score = ?2 AND user_id < ?3 "
                            "LIMIT ?4))");
        // The limit holds for each of the two counts. With `upTo` 10 and 500 players on a higher
        // score, the first count stops at 10, so the place comes out past 10 but is not the exact
        // one.
        before.bind(1, day).bind(2, self.score).bind(3, own.userId).bind(4, upTo);
        if (before.step()) outcome.place += before.integer(0);
    }
    const int64_t camp = own.camp;
    // 3 - camp is the other camp, 2 for 1 and 1 for 2. Equal sums are a win for neither.
    outcome.campWon = (camp == 1 || camp == 2) && sums[camp] > sums[3 - camp];
    return outcome;
}

// The pointers lead into the configuration's table, so nothing is copied and they hold as long as
// that table does. Missing or empty lists are left out, so an empty result means that nothing is
// due, which getList tests.
std::vector<const TourneyRoutes::Json*> TourneyRoutes::rewardLists(const Outcome& outcome) const {
    const int64_t place = outcome.place;
    const char* group = place == 1                  ? "1"
                        : place >= 2 && place <= 3  ? "2-3"
                        : place >= 4 && place <= 10 ? "4-10"
                                                    : nullptr;
    const Json& table = JsonFields::member(_config.table("baseConfig"), "tourney");
    std::vector<const Json*> lists;
    const auto add = [&lists](const Json& rewards) {
        if (rewards.is_array() && !rewards.empty()) lists.push_back(&rewards);
    };
    // The two rewards are independent: place 2 in the winning camp gets both lists, place 11 in it
    // the camp's alone.
    if (group) add(JsonFields::member(JsonFields::member(table, "rank_reward"), group));
    if (outcome.campWon) add(JsonFields::member(table, "camp_reward"));
    return lists;
}

// The reward is for yesterday only: after another midnight the entry is out of reach here, even if
// its row has not been removed yet.
Routes::Reply TourneyRoutes::getAward(int64_t userId, Json& state, int64_t now) {
    const int64_t day = dayOf(now) - 1;
    const auto own = entry(day, userId);
    if (!own || own->awarded) return fail(Refusal::noRewardDue);
    const Outcome outcome = outcomeOf(*own, day);
    const int64_t place = outcome.place;
    const bool campWon = outcome.campWon;
    Json entries = Json::array();
    // The grants go straight into the player's state. A reward for which grant returns null is
    // left out of the reply and of the notice.
    for (const Json* rewards : rewardLists(outcome))
        for (const auto& reward : *rewards) {
            Json entry = RewardGrant::grant(_config, state, "item", integer(reward, "id"),
                                            integer(reward, "num"), now);
            if (!entry.is_null()) entries.push_back(entry);
        }
    _store.beginWrite();
    dropOldRows(dayOf(now));
    // The mark makes a second request end in noRewardDue. It is set even when no list applied, in
    // which case the reply carries an empty "reward" and the place.
    SqlStatement mark(_store.database(),
                      "UPDATE tourney_players SET awarded = 1 WHERE day = ?1 AND user_id = ?2");
    mark.bind(1, day).bind(2, userId);
    mark.step();
    // The outcome stays with the player for the battle notices.
    Json& notices = state["battle_notices"];
    if (!notices.is_array()) notices = Json::array();
    // The newest notice stands last, so the loop that follows removes the oldest from the front
    // until keptNotices are left.
    notices.push_back(Json{{"kind", "tourney"},
                           {"day", day},
                           {"place", place},
                           {"camp_won", campWon},
                           {"reward", entries},
                           {"time", now}});
    while (notices.size() > keptNotices) notices.erase(notices.begin());
    Reply reply;
    reply.data["reward"] = entries;
    reply.data["place"] = place;
    PlayerState::addCommonPart(reply.data, state, now);
    return reply;
}

// Checks come first, then the choice of an opponent, the battle and the saving. Until the battle
// counter is raised nothing has been changed, so a refusal costs neither a fight nor the waiting
// time.
Routes::Reply TourneyRoutes::battle(int64_t userId, Json& state, int64_t now) {
    if (!inBattle(now)) return fail(Refusal::battlePeriodNotBegun);
    const int64_t day = dayOf(now);
    // The player's own row changes only by its own requests, which the server runs one at a
    // time: read before the write begins.
    auto own = entry(day, userId);
    if (!own) return fail(Refusal::notSignedUp);
    // A `last` of 0 means no battle yet today, so no wait applies. With a battleGap of 60, a
    // battle at 1000 and a request at 1045 leave 15 seconds, which go into the refusal.
    const int64_t wait = own->last + battleGap - now;
    if (own->last > 0 && wait > 0) return fail(Refusal::nextBattleIn, key(wait));
    std::vector<BattleFighter> attack = BattleFighters::ofLineUp(_config, state);
    if (attack.empty()) return fail(Refusal::lineUpEmpty);
    const int64_t camp = own->camp;
    const bool bonus = (camp == 1 || camp == 2) && campDay(day, camp).bonus;
    // The values from ownInfo are used, so bought buffs and the camp's bonus count together, up to
    // buffCap.
    raise(attack, ownInfo(*own, bonus));

    // The opponent: a signed player of another camp, drawn from the seed among that camp's
    // rivals (in id order), then its players (in the order they signed up).
    const auto rivals = rivalStandings(day, elapsed(now));
    std::vector<int64_t> otherCamps;
    for (int64_t c = 1; c <= 2; ++c)
        if (c != camp) otherCamps.push_back(c);
    // Counted in the same order and by the same rules as the search below, so that a pick below
    // this number falls on a rival or a member's place.
    int64_t candidates = 0;
    for (int64_t c : otherCamps) {
        candidates += campDay(day, c).members;
        for (const auto& s : rivals) candidates += s.camp == c ? 1 : 0;
    }
    if (candidates == 0) return fail(Refusal::nobodyOfTheOtherCamp);
    const int64_t battles = std::max<int64_t>(0, own->battles);
    // The battle count is shifted into the upper half, away from the low bits of the user id, so
    // that the player's next battle of the day draws from another seed.
    Rng draw((_seed * 0x9E3779B97F4A7C15ull) ^ drawSalt ^ static_cast<uint64_t>(userId) ^
             (static_cast<uint64_t>(battles) << 32));
    // With 3 rivals and 5 members, picks 0 to 2 are the rivals. Pick 4 is lowered by one at each
    // rival and arrives at the members as 1, which is the seq looked up.
    int64_t pick = static_cast<int64_t>(draw.next() % static_cast<uint64_t>(candidates));
    std::optional<Standing> target;
    for (int64_t c : otherCamps) {
        // The comparison hits at 0 and the decrement then takes the pick below it, so no later
        // rival of the camp can match as well.
        for (const auto& s : rivals)
            if (s.camp == c && pick-- == 0) target = s;
        if (target) break;
        const int64_t members = campDay(day, c).members;
        if (pick < members) {
            SqlStatement s(_store.database(),
                           "SELECT user_id, name FROM tourney_players WHERE day = ?1 AND "
                           "camp = ?2 AND seq = ?3");
            s.bind(1, day).bind(2, c).bind(3, pick);
            if (s.step()) target = Standing{s.integer(0), s.text(1), c, 0};
            break;
        }
        // Not in this camp: the rest of the pick counts on from the start of the next one.
        pick -= members;
    }
    if (!target) return fail(Refusal::opponentWithoutLineUp);
    std::vector<BattleFighter> defense;
    // The id tells the two kinds apart: a rival's fighters come from RivalPlayers, a player's from
    // the line-up in the stored state. A damaged state is treated like an empty line-up and
    // refused below, so it does not abort the attacker's request. Buffs raise the attack alone,
    // not this side.
    if (RivalPlayers::inRange(target->id)) {
        defense = _rivals.fighters(target->id);
    } else {
        std::optional<Json> stored;
        try {
            stored = _store.player(target->id);
        } catch (const PlayerStore::DamagedState&) {
        }
        if (stored) defense = BattleFighters::ofLineUp(_config, *stored);
    }
    if (defense.empty()) return fail(Refusal::opponentWithoutLineUp);

    const int64_t fight = std::max<int64_t>(0, integer(state, "battle_count"));
    state["battle_count"] = JsonFields::addClamped(fight, 1);
    const auto outcome =
        BattleResolver::resolve(attack, defense, BattleResolver::seedOf(_seed, userId, fight));
    // Won or lost, the same amount goes to the player's score here and to the camp's sum below,
    // which keeps the two in step.
    const int64_t gained = outcome.win ? winScore : lossScore;
    own->score = JsonFields::addClamped(std::max<int64_t>(0, own->score), gained);
    own->battles = JsonFields::addClamped(battles, 1);
    own->last = now;
    _store.beginWrite();
    dropOldRows(day);
    SqlStatement save(_store.database(),
                      "UPDATE tourney_players SET score = ?3, battles = ?4, last = ?5 WHERE "
                      "day = ?1 AND user_id = ?2");
    save.bind(1, day).bind(2, userId).bind(3, own->score).bind(4, own->battles).bind(5, now);
    save.step();
    // The camp's sum, read again inside the write: other camp members fight meanwhile.
    CampDay campRow = campDay(day, camp);
    campRow.score = JsonFields::addClamped(campRow.score, gained);
    saveCampDay(day, camp, campRow);

    Reply reply;
    reply.data["battle"] = outcome.battle;
    reply.data["target"] = Json{{"name", target->name}};
    reply.data["time"] = battleGap;
    // The bonus comes from the row read inside the write, so a donation that reached the target
    // during the battle already shows.
    reply.data["tourney_info"] = ownInfo(*own, campRow.bonus);
    PlayerState::addCommonPart(reply.data, state, now);
    return reply;
}

Routes::Reply TourneyRoutes::buyBuff(const FormParams& params, int64_t userId, Json& state,
                                     int64_t now) {
    static const char* const columns[] = {"atk_buff", "hp_buff", "def_buff", "wis_buff"};
    const std::string type = params.getOr("type", "");
    const char* const kinds[] = {"atk", "hp", "def", "wis"};
    const auto kind = std::find(std::begin(kinds), std::end(kinds), type);
    if (kind == std::end(kinds)) return fail(Refusal::badParameters);
    // One index serves kinds, columns, buffKeys and own->buffs, which all keep the order atk, hp,
    // def, wis.
    const size_t at = static_cast<size_t>(kind - std::begin(kinds));
    const int64_t day = dayOf(now);
    // The camp's bonus is read inside the write: a donation that reaches the target meanwhile
    // may leave nothing to buy.
    _store.beginWrite();
    dropOldRows(day);
    auto own = entry(day, userId);
    if (!own) return fail(Refusal::notSignedUp);
    const bool bonus = (own->camp == 1 || own->camp == 2) && campDay(day, own->camp).bonus;
    // The value checked includes the camp's bonus. With a buffCap of 50, a bought 40 and a bonus
    // of 10 leave nothing to buy.
    const int64_t value = integer(ownInfo(*own, bonus), buffKeys[at]);
    if (value >= buffCap) return fail(Refusal::buffAtHighest);
    if (!state["user_info"].is_object()) state["user_info"] = Json::object();
    Json& info = state["user_info"];
    const int64_t coin = integer(info, "coin");
    if (coin < buffCost) return fail(Refusal::notEnoughGold);
    // The price leaves the player's state while the buff goes into the table, so a request has to
    // keep both changes or neither.
    info["coin"] = coin - buffCost;
    // The stored value may end above buffCap after a step; ownInfo cuts it back on reading.
    own->buffs[at] = std::clamp<int64_t>(own->buffs[at], 0, buffCap) + buffStep;
    // A column name cannot be a bound parameter, so it is joined into the text. It comes from the
    // fixed array above, not from the request.
    SqlStatement save(_store.database(), (std::string("UPDATE tourney_players SET ") + columns[at] +
                                          " = ?3 WHERE day = ?1 AND user_id = ?2")
                                             .c_str());
    save.bind(1, day).bind(2, userId).bind(3, own->buffs[at]);
    save.step();
    Reply reply;
    reply.data["tourney_info"] = ownInfo(*own, bonus);
    PlayerState::addCommonPart(reply.data, state, now);
    return reply;
}

Routes::Reply TourneyRoutes::buyCampBuff(const FormParams& params, int64_t userId, Json& state,
                                         int64_t now) {
    const auto num = wholeNumber(params.getOr("num", ""));
    if (!num || *num < 1) return fail(Refusal::badParameters);
    const int64_t day = dayOf(now);
    // Read before the write: of this entry the camp and the bought buffs are used, and donations
    // of other members change neither.
    const auto own = entry(day, userId);
    if (!own) return fail(Refusal::notSignedUp);
    if (!state["user_info"].is_object()) state["user_info"] = Json::object();
    Json& info = state["user_info"];
    const int64_t money = integer(info, "money");
    if (*num > money) return fail(Refusal::notEnoughSilver);
    // The whole amount is taken, even if the camp needed less to reach its target or has passed it
    // already.
    info["money"] = money - *num;
    _store.beginWrite();
    dropOldRows(day);
    // Every member's donation adds to one row: read inside the write.
    CampDay campRow = campDay(day, own->camp);
    // With a campTarget of 1000, a rise of 900 and a donation of 150 make 1050 and set the bonus.
    // Later donations still add to the rise, and the bonus stays set for the day.
    campRow.rise = JsonFields::addClamped(std::max<int64_t>(0, campRow.rise), *num);
    // Reaching the target raises the buffs of every member of the camp once a day: the bonus
    // is added to each member's bought buffs whenever they are read.
    if (campRow.rise >= campTarget) campRow.bonus = true;
    saveCampDay(day, own->camp, campRow);
    Reply reply;
    reply.data["rise"] = campRow.rise;
    reply.data["tourney_info"] = ownInfo(*own, campRow.bonus);
    PlayerState::addCommonPart(reply.data, state, now);
    return reply;
}

}  // namespace tools::server
