// Atlas textures and pictures by name share one texture cache keyed by the bare name, so no
// generated atlas may hold the name of a picture.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <filesystem>
#include <set>
#include <string>

#include "ArtgenPaths.h"

namespace fs = std::filesystem;

namespace {

// Gathers the picture names first, as file names without extension, then looks up each SubTexture
// name of the embedded atlases among them. A match is a clash, because the cache key carries
// neither folder nor atlas.
TEST(AtlasPictureNamesTest, NoGeneratedAtlasHoldsAPictureName) {
    const fs::path assets = fs::path(artgen_test::appDir()) / "assets";
    std::set<std::string> pictures;
    for (const char* folder : {"cards", "cardHead", "equipment", "skillIcon", "props",
                               "duplication", "storyHead", "region", "other", "ui/background"}) {
        // With the error code a folder that does not exist contributes no names instead of
        // throwing.
        std::error_code ec;
        for (fs::directory_iterator it(assets / folder, ec), end; !ec && it != end;
             it.increment(ec))
            pictures.insert(it->path().stem().string());
    }
    // These names prove that the folders were really read; with an empty set the clash check below
    // would pass without testing a thing.
    for (const char* background :
         {"u_mainbg", "u_backgroundB", "u_campbg", "u_recruitbg", "u_createman"})
        EXPECT_TRUE(pictures.count(background)) << background << " is drawn as a picture";

    int atlases = 0;
    for (const auto& entry : fs::directory_iterator(assets / "embedded")) {
        if (entry.path().extension() != ".xml") continue;
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_file(entry.path().c_str())) << entry.path();
        pugi::xml_node root = doc.child("TextureAtlas");
        if (!root) continue;  // a font description
        ++atlases;
        for (pugi::xml_node sub : root.children("SubTexture")) {
            const std::string name = sub.attribute("name").as_string();
            EXPECT_FALSE(pictures.count(name))
                << entry.path().filename() << " holds the picture name " << name;
        }
    }
    // Guards the other side in the same way: without atlases no name would have been compared.
    EXPECT_GE(atlases, 4);
}

}  // namespace
