#pragma once

#include <vector>

namespace tools::artgen {

// Places rectangles on a power-of-two sheet, shelf by shelf, tallest first, with a gap between
// them so that filtering never bleeds one picture into its neighbour.
class AtlasPacker {
public:
    struct Place {
        int x = 0, y = 0;
    };
    struct Result {
        int width = 0, height = 0;
        std::vector<Place> places;  // in the order of the sizes given
    };

    // sizes: (width, height) pairs. Throws std::runtime_error when they do not fit maxSide.
    static Result pack(const std::vector<std::pair<int, int>>& sizes, int gap = 2,
                       int maxSide = 2048);
};

}  // namespace tools::artgen
