// The fighter's frame and hit-point plate are drawn at the sizes its layout counts on.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "ArtgenPaths.h"

namespace artgen_test {
namespace {

TEST(BattleArtSizesTest, FighterFramesAndPlatesHaveTheirLayoutSizes) {
    std::map<std::string, std::pair<int, int>> sizes;
    for (const auto& atlas : assets().atlases)
        if (atlas.name == "bgUI")
            for (const auto& t : atlas.textures) sizes[t.name] = {t.width, t.height};
    for (const char* frame : {"b_bgr01", "b_bgb01"}) {
        SCOPED_TRACE(frame);
        ASSERT_TRUE(sizes.count(frame));
        // Shown at 0.85: 72 x 96, the frame height the plate row sits under.
        EXPECT_EQ(std::lround(sizes[frame].first * 0.85), 72);
        EXPECT_EQ(std::lround(sizes[frame].second * 0.85), 96);
    }
    for (const char* plate : {"b_bgr02", "b_bgb02"}) {
        SCOPED_TRACE(plate);
        ASSERT_TRUE(sizes.count(plate));
        // The hit-point text lies over the plate at the same size.
        EXPECT_EQ(sizes[plate], std::make_pair(118, 54));
    }
}

}  // namespace
}  // namespace artgen_test
