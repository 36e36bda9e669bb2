#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tools::gamedata {

// The ids that the game names in its own constants; the generated tables hold a row for each.
class GameIds {
public:
    static const std::vector<int32_t>& hyCards();
    static const std::vector<int32_t>& hzCards();
    static const std::vector<int32_t>& allSkills();
    static const std::vector<int32_t>& allEquips();
    // Item ids with a special meaning (currencies, medicines, boxes and openers, maps, chapters).
    static const std::vector<int32_t>& specialItems();
    static const std::vector<int32_t>& recruitHYBg();
    static const std::vector<int32_t>& recruitHZBg();
    static int32_t leaderHeadId() { return 2056; }
    // Pairs of linked skill ids (the key's id, the linked id).
    static const std::vector<std::pair<int32_t, int32_t>>& skillLink();

    // Every card id with a row: both handbook lists, the recruitment backgrounds and the leader
    // head.
    static std::vector<int32_t> allCards();
    // The camp of a card id: 1 (HY) or 2 (HZ).
    static int32_t campOf(int32_t cardId);

    // The fifteen configuration files in the order the game reads them.
    static const std::vector<std::string>& configFiles();
};

}  // namespace tools::gamedata
