// The names of the generated tables as a player reads them: unique within their table, free of
// their ids' digits, whole in every field of the screens that show them (measured with the
// bitmap font the build drew), and drawn by the fonts.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "json/Json.h"
#include "support/FileText.h"
#include "tools/gamedata/Names.h"

namespace {

using Json = nlohmann::ordered_json;
using tools::gamedata::Names;
using tools::gamedata::Rng;

namespace fs = std::filesystem;

const fs::path namesConfigDir = fs::path(GAMEDATA_DIR) / "package" / "config_file";

Json namesTable(const std::string& file) {
    return Json::parse(testsupport::readFileText(namesConfigDir / (file + ".txt")), nullptr, false);
}

std::u32string namesDecode(const std::string& s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        const int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        char32_t cp = n == 1 ? c : c & (0xFF >> (n + 1));
        for (int k = 1; k < n && i + k < s.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(cp);
        i += static_cast<size_t>(n);
    }
    return out;
}

// The names of a table by id: its rows' "name" (the missions' and areas' under their keys).
std::map<std::string, std::string> namesOf(const std::string& table) {
    std::map<std::string, std::string> names;
    Json file = namesTable(table == "mission" || table == "area" ? "duplicate" : table);
    if (table == "mission" || table == "area") file = file[table];
    for (const auto& [key, row] : file.items())
        if (row.is_object()) names[key] = row["name"].get<std::string>();
    return names;
}

// The bitmap font the build drew for worded texts ("BASEFONT"): every glyph's offset, width and
// advance at the font's own size.
class NamesFont {
public:
    struct Glyph {
        double xoffset = 0, width = 0, advance = 0;
    };
    explicit NamesFont(const std::string& file) {
        pugi::xml_document xml;
        EXPECT_TRUE(xml.load_file((fs::path(GAME_APP_DIR) / "assets" / "embedded" / file).c_str()));
        const pugi::xml_node font = xml.document_element();
        _size = font.child("info").attribute("size").as_double();
        for (const pugi::xml_node c : font.child("chars").children("char"))
            _glyphs[c.attribute("id").as_uint()] = {c.attribute("xoffset").as_double(),
                                                    c.attribute("width").as_double(),
                                                    c.attribute("xadvance").as_double()};
    }
    bool has(char32_t c) const { return _glyphs.count(c) > 0; }
    // Whether the text lies on one line of a field that wide at that size, as the font lays
    // it out (a glyph that ends beyond the width goes to the next line).
    bool fits(const std::string& text, double width, double size) const {
        const double room = width / (size / _size);
        double x = 0;
        for (char32_t c : namesDecode(text)) {
            const auto it = _glyphs.find(c);
            if (it == _glyphs.end()) return false;
            if (x + it->second.xoffset + it->second.width > room) return false;
            x += it->second.advance;
        }
        return true;
    }

private:
    double _size = 1;
    std::map<char32_t, Glyph> _glyphs;
};

// The fields of the screens that show a name whole: what they show, the width of the text box,
// the font size, the words drawn around the name, and the bitmap font (the worded texts' one
// unless given).
struct NameField {
    const char* table;
    const char* where;
    int width;
    int size;
    const char* before = "";
    const char* after = "";
    const char* font = "base_font.fnt";
};

const NameField kNameFields[] = {
    {"cards", "card face, the name over the frame", 366, 35, "【", "】"},
    {"cards", "card head rows (handbook, choosers)", 160, 25},
    {"cards", "line-up window's name plate", 118, 20},
    {"cards", "battle award", 286, 25, "【", "】"},
    {"cards", "stage result", 200, 25},
    {"cards", "daily login rewards", 134, 25},
    {"cards", "training and breakthrough", 256, 26},
    {"cards", "inheritance", 200, 25},
    {"cards", "chooser row's owner", 200, 25, "归属"},
    {"cards", "battle gifts, a card's shadow", 270, 25, "", "魂魄"},
    {"skill", "equipment and skill icons' name", 160, 25},
    {"skill", "card window's skill plate", 120, 25},
    {"skill", "card window's inborn skill", 130, 20},
    {"skill", "skill chapter page", 130, 25},
    {"skill", "skill upgrade", 256, 30},
    {"skill", "daily login rewards", 134, 25},
    {"equipments", "equipment and skill icons' name", 160, 25},
    {"equipments", "card window's equipment plate", 120, 25},
    {"equipments", "equipment strengthening", 256, 30},
    {"equipments", "shop row, a forge map", 200, 25, "", "图纸"},
    {"items", "shop row", 200, 25},
    {"items", "reward popups' rows", 200, 25},
    {"mission", "stage list row", 200, 35},
    {"area", "area button", 162, 30, "", "", "btn_font.fnt"},
    {"bond", "card window's line-up bonds", 96, 20},
    {"shop", "shop row's description", 350, 25},
};

// The names a field shows; "bond" the line-up bonds' names, "shop" the descriptions of the
// items the shop sells.
std::map<std::string, std::string> namesOfField(const std::string& table) {
    std::map<std::string, std::string> names;
    if (table == "shop") {
        const Json items = namesTable("items");
        const Json base = namesTable("baseConfig");
        for (const auto& id : base["shop"]) names[id.dump()] = items[id.dump()]["comment"];
        return names;
    }
    if (table != "bond") return namesOf(table);
    const Json partners = namesTable("cards_partner");
    for (const auto& [key, bonds] : partners.items())
        if (bonds.is_array())
            for (const auto& bond : bonds) names[key + "/" + bond["name"].dump()] = bond["name"];
    return names;
}

TEST(GeneratedNames, UniqueWithinTheirTableAndFreeOfTheirIds) {
    for (const char* table : {"cards", "skill", "equipments", "items", "mission", "area"}) {
        std::set<std::string> seen;
        const auto names = namesOf(table);
        ASSERT_FALSE(names.empty()) << table;
        for (const auto& [id, name] : names) {
            EXPECT_FALSE(name.empty()) << table << " " << id;
            EXPECT_TRUE(seen.insert(name).second) << table << " " << id << ": " << name;
            EXPECT_EQ(name.find_first_of("0123456789"), std::string::npos)
                << table << " " << id << ": " << name;
        }
    }
    // The generator's stated limits hold, and no two cards share a first character (their
    // faces show it large).
    const std::map<std::string, int> longest{{"cards", Names::cardNameLength},
                                             {"skill", Names::skillNameLength},
                                             {"equipments", Names::equipmentNameLength},
                                             {"mission", Names::missionNameLength}};
    for (const auto& [table, limit] : longest)
        for (const auto& [id, name] : namesOf(table))
            EXPECT_LE(namesDecode(name).size(), size_t(limit)) << table << " " << id << " " << name;
    std::set<char32_t> firsts;
    for (const auto& [id, name] : namesOf("cards"))
        EXPECT_TRUE(firsts.insert(namesDecode(name).front()).second) << id << " " << name;
    // Descriptions name what they describe, never by number.
    const Json cards = namesTable("cards");
    for (const auto& [id, row] : cards.items())
        if (row.is_object()) {
            EXPECT_EQ(row["comment"].get<std::string>().find(id), std::string::npos) << id;
        }
    const Json partners = namesTable("cards_partner");
    auto cardNames = namesOf("cards");
    for (const auto& [id, bonds] : partners.items()) {
        if (!bonds.is_array()) continue;
        const std::string partner = cardNames[bonds[0]["id"].dump()];
        EXPECT_NE(bonds[0]["desc"].get<std::string>().find(partner), std::string::npos) << id;
    }
}

TEST(GeneratedNames, EveryNameFitsEveryFieldThatShowsItWhole) {
    const NamesFont font("base_font.fnt");
    for (const NameField& field : kNameFields) {
        const NamesFont fieldFont(field.font);
        size_t checked = 0;
        for (const auto& [id, name] : namesOfField(field.table)) {
            ++checked;
            const std::string text = field.before + name + field.after;
            EXPECT_TRUE(fieldFont.fits(text, field.width, field.size))
                << field.table << " " << id << " \"" << text << "\" in the " << field.where << " ("
                << field.width << " wide, size " << field.size << ")";
        }
        EXPECT_GT(checked, 0u) << field.where;
    }
    // The longest names the generator makes still fit the line-up's plate, the narrowest.
    EXPECT_TRUE(font.fits("赵子澜", 118, 20));
    EXPECT_FALSE(font.fits("赵子澜赵子澜", 118, 20)) << "the measure sees a cut name";
}

TEST(GeneratedNames, EveryCharacterIsInTheGatheredFonts) {
    for (const char* file : {"base_font.fnt", "btn_font.fnt", "bb_font.fnt"}) {
        const NamesFont font(file);
        for (const char* table : {"cards", "skill", "equipments", "items", "mission", "area"})
            for (const auto& [id, name] : namesOf(table))
                for (char32_t c : namesDecode(name))
                    EXPECT_TRUE(font.has(c)) << file << " " << table << " " << id << " " << name;
    }
}

TEST(GeneratedNames, TheSeedDecidesTheNames) {
    const auto draw = [](uint64_t seed) {
        Names::Drawer drawer("cards", seed);
        std::vector<std::string> names;
        for (int32_t id = 1; id <= 200; ++id)
            names.push_back(drawer.draw(id, [](Rng& rng) { return Names::card(rng, 1); }));
        return names;
    };
    const auto first = draw(Names::defaultSeed);
    EXPECT_EQ(first, draw(Names::defaultSeed));
    EXPECT_NE(first, draw(Names::defaultSeed + 1));
    EXPECT_EQ(std::set<std::string>(first.begin(), first.end()).size(), first.size());
    // A table whose words run out says so instead of repeating a name.
    const auto drawTwenty = [] {
        Names::Drawer bonds("bonds");
        for (int32_t id = 0; id < 20; ++id)
            bonds.draw(id, [](Rng& rng) { return Names::bond(rng); });
    };
    EXPECT_THROW(drawTwenty(), std::runtime_error);
}

}  // namespace
