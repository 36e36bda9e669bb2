// The recruitment's pictures are drawn at the sizes its screens lay them out by.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "ArtgenPaths.h"

namespace artgen_test {
namespace {

TEST(RecruitArtSizesTest, TheShowAndTheTierCardsHaveTheirLayoutSizes) {
    std::map<std::string, std::pair<int, int>> sizes;
    for (const auto& atlas : assets().atlases)
        if (atlas.name == "recruitUI")
            for (const auto& t : atlas.textures) sizes[t.name] = {t.width, t.height};
    // The door and the swirl are centred on the stage by these sizes (the swirl turns about
    // (106, 106)); the gift plate is 560 wide.
    EXPECT_EQ(sizes["rec_rdoor"], std::make_pair(360, 408));
    EXPECT_EQ(sizes["rec_xuanwo"], std::make_pair(212, 212));
    EXPECT_EQ(sizes["rec_shadowg"], std::make_pair(560, 140));
    // A tier card is 200 wide: its frame at x 15, its banner at x 20 and its portraits (at
    // most 20 right of the frame, 22 to 50 below its top) stay on the card and in the frame.
    EXPECT_LE(15 + sizes["rec_headbg"].first, 200);
    for (const char* banner : {"rec_scbanner03", "rec_scbanner04", "rec_scbanner05"})
        EXPECT_LE(20 + sizes[banner].first, 200) << banner;
    const std::pair<const char*, std::pair<int, int>> heads[] = {
        {"rec_head11", {20, 50}}, {"rec_head12", {8, 26}}, {"rec_head13", {8, 22}}};
    for (const auto& [head, at] : heads) {
        ASSERT_TRUE(sizes.count(head)) << head;
        EXPECT_LE(at.first + sizes[head].first, sizes["rec_headbg"].first) << head;
        EXPECT_LE(at.second + sizes[head].second, sizes["rec_headbg"].second) << head;
    }
}

}  // namespace
}  // namespace artgen_test
