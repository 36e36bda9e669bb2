// Development: a new player made a long-standing one by the server's own routes and grants.

#include "BattleRewards.h"
#include "DailyActivityRoutes.h"
#include "JsonFields.h"
#include "NewPlayer.h"
#include "RewardGrant.h"
#include "RivalPlayers.h"
#include "Routes.h"
#include "StageRoutes.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace tools::server {
namespace {

using Json = nlohmann::ordered_json;

constexpr int64_t kVeteranLevel = 36;
constexpr int64_t kVeteranVip = 7;
constexpr size_t kVeteranCards = 60;
constexpr size_t kVeteranLineUp = 8;
// The line-up's cards stand nearest this level, and the stages are passed up to the current
// one: its eight rivals and the line-up stand each other through both rounds, so that its
// battle most often ends in the finale with all eight of the line-up standing (the strongest
// cards would fell the rivals before it).
constexpr int64_t kVeteranLineUpLevel = 20;
constexpr int kVeteranStagesPassed = 42;
// What the player saved of its rewards over its days of play, before the strengthenings.
constexpr int64_t kVeteranGold = 1200000;
constexpr int64_t kVeteranSilver = 200000;

std::string decimalText(int64_t value) {
    return std::to_string(value);
}

// The experience a card of level 1 needs to reach the level.
int64_t cardExpToLevel(const ConfigFiles& config, int64_t level) {
    int64_t exp = 0;
    const Json& levels = config.table("levelConfig");
    for (int64_t l = 1; l < level; ++l) exp += integer(levels, decimalText(l).c_str());
    return exp;
}

// The rows of a table, in its order, that pass the test.
template <typename Test>
std::vector<int64_t> rowIdsWhere(const Json& table, Test test) {
    std::vector<int64_t> ids;
    if (!table.is_object()) return ids;
    for (const auto& [id, row] : table.items())
        if (row.is_object() && integer(row, "id") > 0 && test(row))
            ids.push_back(integer(row, "id"));
    return ids;
}

// The ids of the pieces a grant made ("info" one piece or a list).
std::vector<int64_t> piecesMadeBy(const Json& granted) {
    std::vector<int64_t> ids;
    const Json& info = JsonFields::member(granted, "info");
    if (info.is_object()) ids.push_back(integer(info, "id"));
    if (info.is_array())
        for (const auto& piece : info) ids.push_back(integer(piece, "id"));
    return ids;
}

}  // namespace

void Routes::makeVeteran(Session& session, int64_t now) {
    // Read once: a member added to the state moves the others, so no reference is kept.
    const int64_t camp = integer(JsonFields::member(session.state, "user_info"), "camp");
    const int64_t leader = integer(JsonFields::member(session.state, "user_info"), "myCardId");
    const int64_t day = dayOf(now);
    const auto at = [day](int64_t daysBack, int64_t second) {
        return (day - daysBack) * secondsADay + second;
    };
    // One route of the player's, as its client would send it: the store holds the state first
    // (the friends' routes read it there) and the state follows what the route kept.
    const auto step = [&](const std::string& route, const std::string& params,
                          int64_t time) -> Reply {
        const bool readsTheStore = route.rfind("/grudge/", 0) == 0;
        if (readsTheStore) _store.savePlayer(session.userId, session.state);
        Reply reply = act(route, params, time, session);
        if (readsTheStore)
            if (auto kept = _store.player(session.userId)) session.state = std::move(*kept);
        return reply;
    };

    // Past the tutorial, with its end's grant; the days it logged in on.
    session.state["user_info"]["guide"] = 1;
    NewPlayer::grantAfterTutorial(_config, session.state, now);
    for (int64_t back = 6; back >= 1; --back)
        DailyActivityRoutes::countLogin(session.state, at(back, 8 * 3600));
    session.state["user_info"]["vipLevel"] = kVeteranVip;
    // The levels, each reached by its experience and paid as the level-up pays it.
    while (integer(session.state["user_info"], "level") < kVeteranLevel) {
        Json& user = session.state["user_info"];
        const int64_t level = integer(user, "level");
        user["exp"] = integer(user, "exp") +
                      integer(_config.table("levelConfig"), decimalText(level).c_str());
        if (step("/user/levelup", "", at(3, 0)).errnoValue != 0) break;
    }
    {
        Json& user = session.state["user_info"];
        user["coin"] = JsonFields::addClamped(integer(user, "coin"), kVeteranGold);
        user["money"] = JsonFields::addClamped(integer(user, "money"), kVeteranSilver);
    }

    // Stages fought in order as the energy came back, from the first not passed, until the
    // given number is passed (or the fights run out), on the day so many days back.
    const auto fightStages = [&](int fights, int passedTarget, int64_t daysBack) {
        for (int fight = 0; fight < fights; ++fight) {
            const Json missions =
                StageRoutes::getData(_config, session.state, at(daysBack, 0)).data;
            int64_t id = 0, area = 0;
            int passed = 0;
            for (const auto& [areaKey, entry] :
                 JsonFields::member(missions, "duplicateList").items())
                for (const auto& m : JsonFields::member(entry, "missions")) {
                    if (integer(m, "star") > 0) ++passed;
                    if (!id && integer(m, "star") == 0) {
                        id = integer(m, "id");
                        area = JsonFields::toInteger(Json(areaKey));
                    }
                }
            if (!id || passed >= passedTarget) break;
            step("/duplicate/start", "id=" + decimalText(id) + "&copyId=" + decimalText(area),
                 at(daysBack, 6 * 3600 + fight * 400));
        }
    };
    // The stages of two days ago, fought with the cards of the first days.
    fightStages(40, kVeteranStagesPassed, 2);

    // Draws of the paid tiers, a pack of the shop.
    for (const char* tier : {"2", "3", "2", "3"})
        step("/card/recruit", std::string("type=") + tier, now);
    step("/item/buyItem", "itemId=1101&num=1", now);
    // Cards of its camp up to sixty, each at a level of two digits.
    const Json& cardTable = _config.table("cards");
    for (int64_t id :
         rowIdsWhere(cardTable, [camp](const Json& row) { return integer(row, "camp") == camp; })) {
        if (JsonFields::member(session.state, "user_cards").size() >= kVeteranCards) break;
        bool owned = false;
        for (const auto& card : session.state["user_cards"])
            owned = owned || integer(card, "cardId") == id;
        if (!owned) RewardGrant::grant(_config, session.state, "card", id, 1, now);
    }
    int64_t index = 0;
    for (auto& card : session.state["user_cards"]) {
        const int64_t target = 10 + (index++ * 7) % (kVeteranLevel - 9);
        const int64_t level = integer(card, "level");
        if (level < target)
            BattleRewards::addCardExp(
                _config, session.state, card,
                cardExpToLevel(_config, target) - cardExpToLevel(_config, level));
    }
    // The line-up: the leader and the seven others nearest the line-up's level.
    std::vector<Json*> cards;
    for (auto& card : session.state["user_cards"]) cards.push_back(&card);
    std::stable_sort(cards.begin(), cards.end(), [leader](const Json* a, const Json* b) {
        if ((integer(*a, "cardId") == leader) != (integer(*b, "cardId") == leader))
            return integer(*a, "cardId") == leader;
        const auto off = [](const Json* card) {
            return std::abs(integer(*card, "level") - kVeteranLineUpLevel);
        };
        return off(a) < off(b);
    });
    std::string deck;
    std::vector<int64_t> lineUp;
    for (size_t i = 0; i < cards.size() && i < kVeteranLineUp; ++i) {
        deck += (deck.empty() ? "" : "&") + std::string("card") + decimalText(int64_t(i) + 1) +
                "=" + decimalText(integer(*cards[i], "cardId"));
        lineUp.push_back(integer(*cards[i], "cid"));
    }
    step("/deck/save", deck, now);

    // Pieces of each kind and skills, worn by the line-up, the pieces strengthened.
    const Json& pieceTable = _config.table("equipments");
    std::vector<int64_t> pieces[4];
    for (int64_t kind = 1; kind <= 3; ++kind)
        for (int64_t id : rowIdsWhere(
                 pieceTable, [kind](const Json& row) { return integer(row, "type") == kind; })) {
            if (pieces[kind].size() >= kVeteranLineUp + 2) break;
            for (int64_t made :
                 piecesMadeBy(RewardGrant::grant(_config, session.state, "equipment", id, 1, now)))
                pieces[kind].push_back(made);
        }
    std::vector<int64_t> skills;
    for (int64_t id : rowIdsWhere(_config.table("skill"), [](const Json&) { return true; })) {
        if (skills.size() >= 3 * kVeteranLineUp) break;
        for (int64_t made :
             piecesMadeBy(RewardGrant::grant(_config, session.state, "skill", id, 1, now)))
            skills.push_back(made);
    }
    for (size_t place = 0; place < lineUp.size(); ++place) {
        std::string params = "cid=" + decimalText(lineUp[place]);
        const char* slots[] = {"", "weapon", "armor", "adorn"};
        for (int64_t kind = 1; kind <= 3; ++kind)
            if (place < pieces[kind].size())
                params += std::string("&") + slots[kind] + "=" + decimalText(pieces[kind][place]);
        if (2 * place + 1 < skills.size())
            params += "&bskill1=" + decimalText(skills[2 * place]) +
                      "&bskill2=" + decimalText(skills[2 * place + 1]);
        step("/card/save", params, now);
        for (int64_t kind = 1; kind <= 3; ++kind)
            if (place < pieces[kind].size())
                for (size_t times = 0; times <= place % 2; ++times)
                    step("/equipment/upLevel",
                         "id=" + decimalText(pieces[kind][place]) + "&type=quick", now);
    }
    // Four worn skills strengthened with the unworn ones.
    for (size_t i = 0; i < 4 && 2 * kVeteranLineUp + 2 * i + 1 < skills.size(); ++i)
        step("/skill/strengthenSkill",
             "id=" + decimalText(skills[2 * i]) +
                 "&skillId_1=" + decimalText(skills[2 * kVeteranLineUp + 2 * i]) +
                 "&skillId_2=" + decimalText(skills[2 * kVeteranLineUp + 2 * i + 1]),
             now);

    // Yesterday's stages, fought by the line-up up to the current one.
    fightStages(2 * kVeteranStagesPassed, kVeteranStagesPassed, 1);

    // Practice fed with fragments.
    for (const char* attribute : {"hp", "wis", "def", "atk"})
        for (const auto& fragment : JsonFields::member(session.state, "user_cards_shadow"))
            if (integer(fragment, "amount") >= 2) {
                step("/annex/absorb",
                     std::string("type=") + attribute + "&shadow_list={\"" +
                         decimalText(integer(fragment, "cardId")) + "\":2}",
                     now);
                break;
            }

    // Friends and enemies among the rivals, the welcome notice in the mail.
    const auto rivals = _rivals.list();
    for (size_t i = 0; i < rivals.size() && i < 8; ++i) {
        if (i < 5)
            step("/grudge/request_friend", "receiver_userid=" + decimalText(rivals[i].userId), now);
        else
            step("/grudge/add_enemy", "enemy_userid=" + decimalText(rivals[i].userId), now);
    }
    step("/grudge/get_messages_list", "", now);
    step("/notice/get_notice_list", "type=0", now);

    // Yesterday's duels and tourney: a few challenges up the ranking, a sign-up and battles,
    // and today the tourney's reward collected.
    step("/duel/getList", "", at(1, 9 * 3600));
    for (int duel = 0; duel < 4; ++duel) {
        const Json list = answerOf("/duel/getList", "", at(1, 9 * 3600 + duel * 300), session);
        const Json& above = JsonFields::member(list, "attack_list");
        if (!above.is_array() || above.empty()) break;
        step("/duel/attack",
             "userid=" + JsonFields::member(above.back(), "userId").get<std::string>(),
             at(1, 9 * 3600 + duel * 300 + 60));
    }
    step("/tourney/sign", "", at(1, 10 * 3600));
    for (int battle = 0; battle < 5; ++battle)
        step("/tourney/battle", "", at(1, 13 * 3600 + battle * 120));
    step("/tourney/getAward", "", now);
    // Items of every kind, last (no route reads them): a hundred and more of each box and key.
    for (int64_t id : rowIdsWhere(_config.table("items"), [](const Json&) { return true; })) {
        const int64_t type =
            integer(JsonFields::member(_config.table("items"), decimalText(id).c_str()), "type");
        RewardGrant::grant(_config, session.state, "item", id,
                           type == 3 || type == 4 ? 120
                           : type == 10           ? 1
                                                  : 10,
                           now);
    }
    _store.savePlayer(session.userId, session.state);
}

}  // namespace tools::server
