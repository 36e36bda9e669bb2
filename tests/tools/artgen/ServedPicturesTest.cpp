// The pictures by name of the application folder are the ones the local server serves under
// "/cdn/", so a picture missing from the folder downloads as the same picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "ArtgenPaths.h"
#include "tools/server/ServerFixture.h"

namespace {

using ServedPicturesTest = tools_testing::ServerFixture;

std::string servedFileText(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

TEST_F(ServedPicturesTest, TheServerHandsOutThePicturesOfTheApplicationFolder) {
    auto assets = std::filesystem::path(artgen_test::appDir()) / "assets";
    for (const char* file :
         {"cards/card_1001.png", "cardHead/cardHead_1001.png", "ui/background/u_mainbg.png"}) {
        auto res = _client->Get(std::string("/cdn/") + file);
        ASSERT_TRUE(res) << file;
        EXPECT_EQ(res->status, 200) << file;
        EXPECT_EQ(res->body, servedFileText(assets / file)) << file;
    }
}

}  // namespace
