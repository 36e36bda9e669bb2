/*
 * Packs lists of rectangle sizes and checks the sheet that comes back: power-of-two sides, each
 * rectangle inside it and a gap between each pair. Lists too large for the sheet must end in a
 * runtime_error, while an empty list is accepted.
 */
#include "artgen/AtlasPacker.h"

#include <gtest/gtest.h>

using tools::artgen::AtlasPacker;

namespace {

TEST(AtlasPackerTest, PlacesEveryRectangleApartOnAPowerOfTwoSheet) {
    std::vector<std::pair<int, int>> sizes;
    // The remainders scatter the sizes alike on every run, with widths from 10 to 209 and heights
    // from 8 to 97; i = 2 gives 84 x 24.
    for (int i = 0; i < 60; ++i) sizes.emplace_back(10 + (i * 37) % 200, 8 + (i * 53) % 90);
    AtlasPacker::Result r = AtlasPacker::pack(sizes, 2);
    EXPECT_EQ(r.width & (r.width - 1), 0);
    EXPECT_EQ(r.height & (r.height - 1), 0);
    ASSERT_EQ(r.places.size(), sizes.size());
    for (size_t i = 0; i < sizes.size(); ++i) {
        auto [x, y] = r.places[i];
        EXPECT_LE(x + sizes[i].first, r.width);
        EXPECT_LE(y + sizes[i].second, r.height);
        for (size_t j = 0; j < i; ++j) {
            auto [x2, y2] = r.places[j];
            // Two rectangles are apart once the 2-pixel padding separates them along one axis, so
            // they may share a row or a column.
            bool apart = x + sizes[i].first + 2 <= x2 || x2 + sizes[j].first + 2 <= x ||
                         y + sizes[i].second + 2 <= y2 || y2 + sizes[j].second + 2 <= y;
            EXPECT_TRUE(apart) << i << " overlaps " << j;
        }
    }
}

TEST(AtlasPackerTest, RefusesWhatDoesNotFitTheLargestSheet) {
    EXPECT_THROW(AtlasPacker::pack({{3000, 10}}), std::runtime_error);
    // 600 squares of 100 x 100 need 6,000,000 pixels, and a 1024 x 1024 sheet has 1,048,576.
    EXPECT_THROW(AtlasPacker::pack(std::vector<std::pair<int, int>>(600, {100, 100}), 2, 1024),
                 std::runtime_error);
    EXPECT_NO_THROW(AtlasPacker::pack({}));
}

}  // namespace
