/*
 * Tries each power-of-two width from 64 to maxSide, fills shelves from left to right and keeps the
 * sheet with the smallest area. The order, tallest first, is fixed once for all widths, while
 * places are stored under the original index.
 */
#include "AtlasPacker.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>

namespace tools::artgen {

namespace {
// Packs at a fixed sheet width; returns the used height, or -1 when a rectangle is too wide.
int shelves(const std::vector<std::pair<int, int>>& sizes, const std::vector<size_t>& order,
            int width, int gap, std::vector<AtlasPacker::Place>& places) {
    int x = 0, y = 0, shelf = 0;
    for (size_t i : order) {
        auto [w, h] = sizes[i];
        if (w > width) return -1;
        // The gap counts only between neighbours. At width 64 and gap 2, two rectangles 31 wide
        // end exactly at 64 and share a shelf.
        if (x + w > width) {
            y += shelf + gap;
            x = 0;
            shelf = 0;
        }
        places[i] = {x, y};
        x += w + gap;
        shelf = std::max(shelf, h);
    }
    return y + shelf;
}

int powerOfTwo(int v) {
    int p = 1;
    while (p < v) p *= 2;
    return p;
}
}  // namespace

AtlasPacker::Result AtlasPacker::pack(const std::vector<std::pair<int, int>>& sizes, int gap,
                                      int maxSide) {
    std::vector<size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), 0);
    // A stable sort keeps equal heights in the order given, so the same input yields the same
    // sheet.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return sizes[a].second > sizes[b].second; });
    Result best;
    long bestArea = -1;
    for (int width = 64; width <= maxSide; width *= 2) {
        std::vector<Place> places(sizes.size());
        int used = shelves(sizes, order, width, gap, places);
        if (used < 0) continue;
        // No rectangles at all use height 0; raising it to 1 yields a 64 x 1 sheet.
        int height = powerOfTwo(std::max(used, 1));
        if (height > maxSide) continue;
        long area = long(width) * height;
        // Squarer sheets win ties.
        bool squarer =
            area == bestArea && std::max(width, height) < std::max(best.width, best.height);
        // 64 x 256 and 128 x 128 have equal area; the second wins because its longer side is
        // shorter.
        if (bestArea < 0 || area < bestArea || squarer) {
            bestArea = area;
            best = {width, height, std::move(places)};
        }
    }
    if (bestArea < 0) throw std::runtime_error("pictures do not fit one sheet of the largest size");
    return best;
}

}  // namespace tools::artgen
