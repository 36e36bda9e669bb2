#pragma once

#include <cstdint>
#include <unordered_set>
#include <vector>

namespace game::utils {

// Appends ids to a list that names each id once (the picture pre-load's lists), without searching
// the list for every id: the ids it holds are gathered once, when the object is made. The list
// must not change otherwise while the object is in use.
class UniqueIds {
public:
    explicit UniqueIds(std::vector<int32_t>& list) : mList(list), mHeld(list.begin(), list.end()) {}

    // Appends the id unless the list names it already.
    void add(int32_t id) {
        if (mHeld.insert(id).second) mList.push_back(id);
    }

private:
    std::vector<int32_t>& mList;
    std::unordered_set<int32_t> mHeld;
};

}  // namespace game::utils
