#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace game::utils {

// Sorts list in place with a comparator that answers, as the game's comparators do, a negative
// number when a goes before b, 0 for equal order and a positive number when b goes before a.
//
// The game's comparators are not all consistent: some answer "a first" for a pair in both
// orders. Only a positive answer moves an element, so such a pair keeps its order. Each element
// is put right before the first element already placed that it must go before (cmp(placed, x)
// is positive), or at the end: equal elements keep their order, every element stays, and the
// pairs a comparator orders the same way from both sides come out in that order whenever that
// relation is transitive, which a merge of sorted runs cannot promise when some pairs answer
// "a first" both ways. Indexes stay inside the list whatever the comparator answers. The cost is
// quadratic in comparisons, meant for the game's lists of owned cards and pieces.
template <class T, class Cmp>
void stableSort(std::vector<T>& list, Cmp cmp) {
    if (list.size() < 2) return;
    std::vector<T> placed;
    placed.reserve(list.size());
    for (T& x : list) {
        size_t at = placed.size();
        for (size_t i = 0; i < placed.size(); ++i) {
            if (cmp(placed[i], x) > 0) {
                at = i;
                break;
            }
        }
        placed.insert(placed.begin() + static_cast<std::ptrdiff_t>(at), std::move(x));
    }
    list = std::move(placed);
}

}  // namespace game::utils
