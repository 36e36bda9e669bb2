// The generated art a player tells things apart by: every card's face and head differs from
// every other's, the battle's two sides have frames of their own colours, the pictures of the
// controls whose states or kinds a player must read (stars, the settings' switch, tabs, areas,
// attributes, badges, the quantity chooser's steps, the close cross) differ in pairs, each
// meaning a mark stands for has a mark of its own, and the camp leaders are their cards' figures.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <numbers>
#include <string>
#include <vector>

#include "ArtgenPaths.h"
#include "SharedGlyphs.h"
#include "artgen/Generator.h"
#include "artgen/ImageFile.h"
#include "artgen/Portraits.h"
#include "json/Json.h"

namespace {

namespace fs = std::filesystem;
using tools::artgen::Canvas;
using tools::artgen::ImageFile;
using tools::artgen::Portraits;
using tools::artgen::Rgba;

// A picture reduced to cells of its mean colour and cover: what the eye compares at a glance.
struct Cells {
    int columns = 0, rows = 0;
    std::vector<int> values;  // r, g, b, a per cell
};

Cells cellsOf(const Canvas& c, int cell) {
    Cells out{c.width() / cell, c.height() / cell, {}};
    out.values.assign(size_t(out.columns) * size_t(out.rows) * 4, 0);
    for (int y = 0; y < out.rows * cell; ++y)
        for (int x = 0; x < out.columns * cell; ++x) {
            const Rgba p = c.at(x, y);
            int* v = &out.values[(size_t(y / cell) * size_t(out.columns) + size_t(x / cell)) * 4];
            // Colour counts by its cover, so that a clear pixel's colour does not.
            v[0] += p.r * p.a / 255, v[1] += p.g * p.a / 255, v[2] += p.b * p.a / 255, v[3] += p.a;
        }
    for (int& v : out.values) v /= cell * cell;
    return out;
}

// The share of cells where two pictures differ at a glance (some channel by more than 40).
double differing(const Cells& a, const Cells& b) {
    if (a.values.size() != b.values.size() || a.values.empty()) return 1;
    size_t count = 0;
    for (size_t i = 0; i < a.values.size(); i += 4)
        for (size_t k = 0; k < 4; ++k)
            if (std::abs(a.values[i + k] - b.values[i + k]) > 40) {
                ++count;
                break;
            }
    return double(count) / double(a.values.size() / 4);
}

std::vector<std::pair<std::string, Cells>> folderCells(const std::string& folder, int cell) {
    std::vector<std::pair<std::string, Cells>> out;
    for (const auto& e :
         fs::directory_iterator(fs::path(artgen_test::appDir()) / "assets" / folder))
        if (e.path().extension() == ".png")
            out.emplace_back(e.path().stem().string(),
                             cellsOf(ImageFile::readPng(e.path().string()), cell));
    return out;
}

TEST(TellingArtTest, EveryCardFaceAndHeadDiffersFromEveryOther) {
    for (const auto& [folder, cell] : {std::pair{"cards", 10}, std::pair{"cardHead", 5}}) {
        const auto pictures = folderCells(folder, cell);
        ASSERT_GT(pictures.size(), 150u) << folder;
        double least = 1;
        std::string pair;
        for (size_t i = 0; i < pictures.size(); ++i)
            for (size_t j = i + 1; j < pictures.size(); ++j) {
                const double d = differing(pictures[i].second, pictures[j].second);
                if (d < least) least = d, pair = pictures[i].first + " and " + pictures[j].first;
            }
        // More than a small fraction: a twentieth of the picture at the least.
        EXPECT_GT(least, 0.05) << folder << ": " << pair << " differ in " << least * 100 << "%";
    }
}

// A texture of a generated atlas, cut out of its sheet.
class AtlasTextures {
public:
    Canvas get(const std::string& atlas, const std::string& name) {
        auto& sheet = _sheets[atlas];
        if (!sheet.first.width()) {
            sheet.first = ImageFile::readPng(artgen_test::embedded(atlas + ".png").string());
            pugi::xml_document xml;
            EXPECT_TRUE(xml.load_file(artgen_test::embedded(atlas + ".xml").c_str()));
            for (const pugi::xml_node sub : xml.child("TextureAtlas").children("SubTexture"))
                sheet.second[sub.attribute("name").as_string()] = {
                    sub.attribute("x").as_int(), sub.attribute("y").as_int(),
                    sub.attribute("width").as_int(), sub.attribute("height").as_int()};
        }
        const auto it = sheet.second.find(name);
        EXPECT_NE(it, sheet.second.end()) << atlas << " has no " << name;
        if (it == sheet.second.end()) return Canvas();
        const auto [x, y, w, h] = it->second;
        Canvas c(w, h);
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i) c.set(i, j, sheet.first.at(x + i, y + j));
        return c;
    }

private:
    std::map<std::string, std::pair<Canvas, std::map<std::string, std::array<int, 4>>>> _sheets;
};

// Mean colour of the covered pixels.
Rgba meanColour(const Canvas& c) {
    long sum[3] = {0, 0, 0}, n = 0;
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x) {
            const Rgba p = c.at(x, y);
            if (p.a < 128) continue;
            sum[0] += p.r, sum[1] += p.g, sum[2] += p.b, ++n;
        }
    n = std::max(n, 1L);
    return {uint8_t(sum[0] / n), uint8_t(sum[1] / n), uint8_t(sum[2] / n), 255};
}

int brightness(Rgba c) {
    return (c.r * 30 + c.g * 59 + c.b * 11) / 100;
}

TEST(TellingArtTest, TheBattleSidesFramesHaveTheirSidesColours) {
    AtlasTextures atlas;
    for (const auto& [own, rival] : {std::pair{"b_bgr01", "b_bgb01"}, {"b_bgr02", "b_bgb02"}}) {
        const Rgba red = meanColour(atlas.get("bgUI", own));
        const Rgba blue = meanColour(atlas.get("bgUI", rival));
        // The player's side red as its half of the field, the rival's blue.
        EXPECT_GT(red.r, red.b + 60) << own;
        EXPECT_GT(blue.b, blue.r + 60) << rival;
    }
}

TEST(TellingArtTest, ControlsWhoseStatesAPlayerReadsDifferInPairs) {
    AtlasTextures atlas;
    struct Pair {
        const char *atlasA, *a, *atlasB, *b;
        double least = 0.05;  // the share of the picture that differs at the least
    };
    const std::vector<Pair> pairs{
        // Steps of the quantity chooser, each from the others.
        {"buttonUI", "u_cutcutbtn", "buttonUI", "u_cutbtn"},
        {"buttonUI", "u_cutbtn", "buttonUI", "u_addbtn"},
        {"buttonUI", "u_addbtn", "buttonUI", "u_addaddbtn"},
        {"buttonUI", "u_cutcutbtn", "buttonUI", "u_addaddbtn"},
        // The settings' switch on and off, a tab and the chosen tab, an area and the chosen one.
        {"buttonUI", "u_buttenA01", "buttonUI", "u_buttenH01"},
        {"buttonUI", "u_buttenD02", "buttonUI", "u_buttenD01"},
        {"buttonUI", "u_buttenJ01", "buttonUI", "u_buttenJ02"},
        // The fight button of the rival rows is no grey face.
        {"buttonUI", "u_jhbuttenhei", "buttonUI", "u_buttenA03"},
        // Attributes, each from the others.
        {"iconUI", "icon_xue", "iconUI", "icon_gong"},
        {"iconUI", "icon_gong", "iconUI", "icon_fang"},
        {"iconUI", "icon_fang", "iconUI", "icon_yi"},
        {"iconUI", "icon_yi", "iconUI", "icon_xue"},
        {"iconUI", "pra_xue", "iconUI", "pra_gong"},
        {"iconUI", "pra_gong", "iconUI", "pra_fang"},
        {"iconUI", "pra_fang", "iconUI", "pra_yi"},
        {"iconUI", "pra_yi", "iconUI", "pra_xue"},
        // Badges: grades, and VIP levels (neighbours by their numbers, tiers by colour too).
        {"iconUI", "u_scbannerA", "iconUI", "u_scbannerB"},
        {"iconUI", "u_scbannerC", "iconUI", "u_scbannerD"},
        {"iconUI", "u_vip01", "iconUI", "u_vip02", 0.015},
        {"iconUI", "u_vip05", "iconUI", "u_vip15"},
    };
    for (const Pair& p : pairs) {
        const Cells a = cellsOf(atlas.get(p.atlasA, p.a), 2);
        const Cells b = cellsOf(atlas.get(p.atlasB, p.b), 2);
        EXPECT_GT(differing(a, b), p.least) << p.a << " and " << p.b;
    }
    // A grade's badge and a VIP badge differ in colour, whichever grade and level.
    for (const char* grade : {"u_scbannerA", "u_scbannerB", "u_scbannerC", "u_scbannerD"})
        for (const char* vip : {"u_vip01", "u_vip06", "u_vip11"}) {
            const Rgba g = meanColour(atlas.get("iconUI", grade));
            const Rgba v = meanColour(atlas.get("iconUI", vip));
            EXPECT_GT(std::abs(g.r - v.r) + std::abs(g.g - v.g) + std::abs(g.b - v.b), 40)
                << grade << " and " << vip;
        }
    // An earned star is brighter than an empty place, the switch's off face is no green.
    EXPECT_GT(brightness(meanColour(atlas.get("iconUI", "u_star"))),
              brightness(meanColour(atlas.get("battleUI", "win_starbai"))) + 60);
    const Rgba off = meanColour(atlas.get("buttonUI", "u_buttenH01"));
    EXPECT_GT(off.b, off.g) << "the off face is blue";
    // The close cross carries its mark: its middle differs from a plain face's of its colour.
    const Canvas cross = atlas.get("buttonUI", "u_buttenF01");
    const Rgba centre = cross.at(cross.width() / 2, cross.height() / 2);
    const Rgba edge = cross.at(cross.width() / 2, cross.height() / 6);
    EXPECT_GT(brightness(centre), brightness(edge) + 60) << "no white cross in the middle";
}

// The activity hub's icons tell the activities apart by their pictures, each from every other;
// the login backdrop has nothing in the middle, between the logo and the login rows, that
// stands out from the sky around it as a picture of its own would.
TEST(TellingArtTest, ActivityIconsDifferAndTheLoginBackdropHoldsNoShape) {
    AtlasTextures atlas;
    const std::vector<std::pair<const char*, const char*>> icons{
        {"eatUI", "act_eat_icon"},        {"stealSkyUI", "act_stealsky_icon"},
        {"cloginUI", "act_clogin1_icon"}, {"cloginUI", "act_clogin2_icon"},
        {"dashUI", "act_dash_icon"},      {"lotteryUI", "act_lottery_icon"},
        {"gowUI", "act_gow_icon"},        {"forgeUI", "act_forge_icon"}};
    std::vector<Cells> cells;
    for (const auto& [sheet, name] : icons) cells.push_back(cellsOf(atlas.get(sheet, name), 4));
    for (size_t i = 0; i < cells.size(); ++i)
        for (size_t j = i + 1; j < cells.size(); ++j)
            EXPECT_GT(differing(cells[i], cells[j]), 0.1)
                << icons[i].second << " and " << icons[j].second;

    const Canvas backdrop = ImageFile::readPng(artgen_test::embedded("login_bg.png").string());
    ASSERT_EQ(backdrop.width(), 640);
    const Cells middle = cellsOf(backdrop, 32);
    // Rows of cells from under the logo (y 192) to above the rows (y 480): along each row the
    // cells keep the row's colour, stars aside.
    for (int row = 6; row < 15; ++row) {
        const int* first = &middle.values[size_t(row * middle.columns) * 4];
        for (int column = 1; column < middle.columns; ++column) {
            const int* cell = &middle.values[size_t(row * middle.columns + column) * 4];
            for (int k = 0; k < 3; ++k)
                EXPECT_LT(std::abs(cell[k] - first[k]), 24) << "cell " << column << ", " << row;
        }
    }
}

// The marks laid over cards, items and rows, one for each meaning: in the line-up, worn, chosen,
// a skill's fragment and a card's, the player's team, experience, an empty place to add to and
// the spinner. Each differs from every other and from a plain disc of the icons' colour (what
// every one of them was once), so that a player reads the meaning, not the place.
TEST(TellingArtTest, EachMeaningHasAMarkOfItsOwn) {
    AtlasTextures atlas;
    const std::vector<const char*> marks{"u_yishangzhen", "u_yizhuangbei", "u_select",
                                         "u_scsui",       "u_scying",      "u_pzhen",
                                         "u_pwei",        "u_sadd",        "u_loading"};
    std::vector<Cells> cells;
    for (const char* name : marks) cells.push_back(cellsOf(atlas.get("iconUI", name), 2));
    const Cells plain = cellsOf(atlas.get("iconUI", "lv_XS"), 2);
    for (size_t i = 0; i < marks.size(); ++i) {
        EXPECT_GT(differing(cells[i], plain), 0.1) << marks[i] << " is a plain disc";
        for (size_t j = i + 1; j < marks.size(); ++j)
            EXPECT_GT(differing(cells[i], cells[j]), 0.1) << marks[i] << " and " << marks[j];
    }
    // The spinner's dots fade round the circle: turned, its bright end leads.
    const Canvas spinner = atlas.get("iconUI", "u_loading");
    const double r = spinner.width() * 0.35, c = spinner.width() / 2.0;
    const auto dot = [&](double turn) {
        const double a = -std::numbers::pi / 2 + 2 * std::numbers::pi * turn;
        return spinner.at(int(c + r * std::cos(a)), int(c + r * std::sin(a)));
    };
    EXPECT_GT(dot(0).a, dot(0.5).a + 30);
    EXPECT_GT(dot(0.5).a, dot(11.0 / 12).a + 60);
}

// A camp leader's figure is drawn from the card its leader entry names, as the card's portrait
// is: the picture in the atlas is that row's figure, each leader's differs from the others', and
// a leader with another card would look otherwise.
TEST(TellingArtTest, TheCampLeadersAreTheirCardsFigures) {
    const auto leaders =
        tools::artgen::Generator::leaderRecords(artgen_test::appDir() + "/config_file");
    ASSERT_EQ(leaders.size(), 4u);
    AtlasTextures atlas;
    std::vector<Cells> cells;
    for (const auto& [name, row] : leaders) {
        const Canvas shown = atlas.get("chooseCampUI", name);
        const Canvas drawn =
            Portraits::leader(row, shown.width(), shown.height(), artgen_test::glyphs());
        EXPECT_EQ(shown.pixels(), drawn.pixels()) << name << " is not its card's figure";
        cells.push_back(cellsOf(shown, 4));
    }
    for (size_t i = 0; i < cells.size(); ++i)
        for (size_t j = i + 1; j < cells.size(); ++j)
            EXPECT_GT(differing(cells[i], cells[j]), 0.1) << "leaders " << i << " and " << j;
    nlohmann::ordered_json other = leaders.begin()->second;
    other["id"] = 999999;
    EXPECT_NE(Portraits::leader(other, 160, 260, artgen_test::glyphs()).pixels(),
              Portraits::leader(leaders.begin()->second, 160, 260, artgen_test::glyphs()).pixels());
}

// The line-up window hangs the rarity banner over its slot's top right corner (x 70 to 84 and
// y 0 to 24 of the 85 x 113 slot, the face at 0.3 centred on it): the name's character on the
// face's seal lies clear of it.
TEST(TellingArtTest, TheLineUpsRarityBannerLeavesTheNameSealClear) {
    nlohmann::ordered_json row{
        {"id", 7}, {"name", "甲乙丙"}, {"rarity", 3}, {"camp", 1}, {"cardType", 1}};
    const Canvas one = Portraits::cardFace(row, 300, 420, artgen_test::glyphs());
    row["name"] = "丁乙丙";
    const Canvas other = Portraits::cardFace(row, 300, 420, artgen_test::glyphs());
    // Slot to face: x = (slot x + 2.5) / 0.3, y = (slot y + 6.5) / 0.3.
    const int left = int((70 + 2.5) / 0.3), bottom = int((24 + 6.5) / 0.3);
    int ink = 0, underBanner = 0;
    for (int y = 0; y < 420; ++y)
        for (int x = 0; x < 300; ++x) {
            if (one.at(x, y) == other.at(x, y)) continue;
            ++ink;
            underBanner += x >= left && y <= bottom;
        }
    EXPECT_GT(ink, 500) << "the seal shows no character";
    EXPECT_EQ(underBanner, 0);
}

}  // namespace
