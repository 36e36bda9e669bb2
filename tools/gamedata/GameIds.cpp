/*
 * Builds the fixed lists of card, skill, equipment and item ids, with consecutive ids given as
 * ranges and the rest one by one. Each list is a function-local static, filled on the first call
 * and handed out by const reference from then on. The card lists also feed allCards, which merges
 * them, and campOf, which searches the HY ones, so an edit to a list changes those answers too.
 */
#include "GameIds.h"

#include <algorithm>

namespace tools::gamedata {
namespace {

// Both ends are included: 1001 to 1005 appends five ids. When from is greater than to, nothing is
// added.
void addRange(std::vector<int32_t>& ids, int32_t from, int32_t to) {
    for (int32_t id = from; id <= to; ++id) ids.push_back(id);
}

}  // namespace

const std::vector<int32_t>& GameIds::hyCards() {
    // The lambda runs once, so the finished vector can be const and references to it stay valid
    // until the program ends.
    static const std::vector<int32_t> ids = [] {
        std::vector<int32_t> v;
        addRange(v, 1001, 1005);
        addRange(v, 1008, 1017);
        v.push_back(1020);
        addRange(v, 1022, 1026);
        addRange(v, 1028, 1032);
        for (int32_t id : {1072, 1074, 1076, 1077, 1086, 2001, 2003, 2005}) v.push_back(id);
        addRange(v, 2007, 2016);
        for (int32_t id : {2019, 2020, 2022, 2023, 2025}) v.push_back(id);
        addRange(v, 2027, 2032);
        for (int32_t id : {2035, 2067, 3012}) v.push_back(id);
        addRange(v, 3015, 3020);
        addRange(v, 5001, 5003);
        return v;
    }();
    return ids;
}

const std::vector<int32_t>& GameIds::hzCards() {
    static const std::vector<int32_t> ids = [] {
        std::vector<int32_t> v;
        v.push_back(1033);
        v.push_back(1036);
        addRange(v, 1038, 1068);
        for (int32_t id : {1078, 1079, 1081}) v.push_back(id);
        addRange(v, 1083, 1085);
        addRange(v, 2036, 2046);
        addRange(v, 2049, 2063);
        addRange(v, 3021, 3027);
        addRange(v, 3029, 3034);
        addRange(v, 3037, 3043);
        addRange(v, 3045, 3047);
        v.push_back(3049);
        addRange(v, 5004, 5006);
        return v;
    }();
    return ids;
}

const std::vector<int32_t>& GameIds::allSkills() {
    static const std::vector<int32_t> ids = [] {
        std::vector<int32_t> v;
        addRange(v, 1001, 1045);
        addRange(v, 2001, 2041);
        addRange(v, 3001, 3022);
        addRange(v, 4001, 4009);
        return v;
    }();
    return ids;
}

const std::vector<int32_t>& GameIds::allEquips() {
    // Ids are unique only within their own kind: 1001 is also a card, a skill and a special item.
    static const std::vector<int32_t> ids = [] {
        std::vector<int32_t> v;
        addRange(v, 1001, 1018);
        addRange(v, 2001, 2028);
        addRange(v, 3001, 3016);
        addRange(v, 4001, 4012);
        return v;
    }();
    return ids;
}

const std::vector<int32_t>& GameIds::specialItems() {
    static const std::vector<int32_t> ids = [] {
        std::vector<int32_t> v;
        addRange(v, 1001, 1032);
        return v;
    }();
    return ids;
}

const std::vector<int32_t>& GameIds::recruitHYBg() {
    static const std::vector<int32_t> ids{3010, 2001, 1013};
    return ids;
}

// 3035 stands in no handbook list, while 2042 and 1036 are in hzCards as well.
const std::vector<int32_t>& GameIds::recruitHZBg() {
    static const std::vector<int32_t> ids{3035, 2042, 1036};
    return ids;
}

// Both ids of each pair lie within the ranges of allSkills.
const std::vector<std::pair<int32_t, int32_t>>& GameIds::skillLink() {
    static const std::vector<std::pair<int32_t, int32_t>> links{
        {2041, 2038}, {3005, 2009}, {3011, 2006}, {3014, 2034}, {3021, 2026}};
    return links;
}

std::vector<int32_t> GameIds::allCards() {
    std::vector<int32_t> ids = hyCards();
    ids.insert(ids.end(), hzCards().begin(), hzCards().end());
    ids.insert(ids.end(), recruitHYBg().begin(), recruitHYBg().end());
    ids.insert(ids.end(), recruitHZBg().begin(), recruitHZBg().end());
    ids.push_back(leaderHeadId());
    // unique drops only neighbouring equals, so the sort must come first. Repeats do occur: 2001
    // and 1013 come from hyCards and recruitHYBg, and the leader head 2056 is already in hzCards.
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

// Only the HY lists are searched, so 3010 gives 1 through recruitHYBg, and any id found in neither
// gives 2, even one that belongs to no card.
int32_t GameIds::campOf(int32_t cardId) {
    auto in = [cardId](const std::vector<int32_t>& ids) {
        return std::find(ids.begin(), ids.end(), cardId) != ids.end();
    };
    if (in(hyCards()) || in(recruitHYBg())) return 1;
    return 2;
}

const std::vector<std::string>& GameIds::configFiles() {
    static const std::vector<std::string> names{
        "baseConfig", "levelConfig",     "cards",          "cards_partner", "equipments",
        "skill",      "items",           "skill_level",    "duplicate",     "annex",
        "card_merge", "activity_clogin", "equipmentMerge", "lang",          "versionConfig"};
    return names;
}

}  // namespace tools::gamedata
