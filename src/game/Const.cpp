/*
 * Defines the id lists and lookup tables that the header only declares, writing the long lists as
 * compact ranges that are expanded during static initialisation. The helper stands first because
 * the lists below call it while they are being initialised. The last definition hands the class's
 * three changeable lists to RunState.
 */
#include "game/Const.h"

#include <initializer_list>
#include <utility>
#include "game/RunState.h"

namespace game {

namespace {

// The ids of the given runs, each run first to last inclusive.
std::vector<int32_t> runs(std::initializer_list<std::pair<int32_t, int32_t>> list) {
    std::vector<int32_t> ids;
    for (const auto& [first, last] : list) {
        // Both ends are included and the given order is kept: {1001, 1005}, {1008, 1017} gives 5 +
        // 10 = 15 ids. A run whose first id exceeds its last adds nothing, and overlapping runs
        // would leave duplicates.
        for (int32_t id = first; id <= last; ++id) ids.push_back(id);
    }
    return ids;
}

}  // namespace

const std::vector<int32_t> Const::noOpenProps{1012};
// Each of the four box lists pairs an id with the one 4 above it.
const std::vector<int32_t> Const::muBoxLink{1004, 1008};
const std::vector<int32_t> Const::tongBoxLink{1003, 1007};
const std::vector<int32_t> Const::yinBoxLink{1002, 1006};
const std::vector<int32_t> Const::jinBoxLink{1001, 1005};
const std::vector<int32_t> Const::recruitHYBg{3010, 2001, 1013};
const std::vector<int32_t> Const::recruitHZBg{3035, 2042, 1036};

// The value is the level plus 2. Levels below 3 or above 12 have no entry.
const platform::Json Const::vip_battle_cost{{"3", 5},   {"4", 6},  {"5", 7},  {"6", 8},
                                            {"7", 9},   {"8", 10}, {"9", 11}, {"10", 12},
                                            {"11", 13}, {"12", 14}};
const platform::Json Const::vip_battle_clear{{"1", 1}, {"2", 5}, {"3", 10}};
const platform::Json Const::skillLink{
    {"2041", 2038}, {"3005", 2009}, {"3011", 2006}, {"3014", 2034}, {"3021", 2026}};

// The gaps between runs are ids left out of the list, such as 1006 and 1007. No id is in both
// hyCards and hzCards.
const std::vector<int32_t> Const::hyCards =
    runs({{1001, 1005}, {1008, 1017}, {1020, 1020}, {1022, 1026}, {1028, 1032}, {1072, 1072},
          {1074, 1074}, {1076, 1077}, {1086, 1086}, {2001, 2001}, {2003, 2003}, {2005, 2005},
          {2007, 2016}, {2019, 2020}, {2022, 2023}, {2025, 2025}, {2027, 2032}, {2035, 2035},
          {2067, 2067}, {3012, 3012}, {3015, 3020}, {5001, 5003}});
const std::vector<int32_t> Const::hzCards = runs({{1033, 1033},
                                                  {1036, 1036},
                                                  {1038, 1068},
                                                  {1078, 1079},
                                                  {1081, 1081},
                                                  {1083, 1085},
                                                  {2036, 2046},
                                                  {2049, 2063},
                                                  {3021, 3027},
                                                  {3029, 3034},
                                                  {3037, 3043},
                                                  {3045, 3047},
                                                  {3049, 3049},
                                                  {5004, 5006}});
// 45 + 41 + 22 + 9 = 117 ids.
const std::vector<int32_t> Const::allSkills =
    runs({{1001, 1045}, {2001, 2041}, {3001, 3022}, {4001, 4009}});
// 18 + 28 + 16 + 12 = 74 ids.
const std::vector<int32_t> Const::allEquips =
    runs({{1001, 1018}, {2001, 2028}, {3001, 3016}, {4001, 4012}});

namespace {
// These three are the only members of Const that can change, so the constant lists need no place
// here.
const RunState::Entry constRunState{
    RunState::Part::Values,
    RunState::restoring(Const::userCards, Const::userEquips, Const::userSkills)};
}  // namespace

}  // namespace game
