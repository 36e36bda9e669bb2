/*
 * Checks the game's generated config tables as they lie on disk, in a package copy and a server
 * copy. The GeneratedData fixture parses both copies once, and its tests then compare the copies,
 * follow ids from one table into another and check the value types and numbering that readers
 * depend on. Two further sources are held against the files: the id lists in GameIds and the texts
 * table. One test also rebuilds the package copy with ConfigBuilder and compares it with the files
 * byte for byte. The last test uses no generated file and feeds TextsTable small inputs directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "json/Json.h"
#include "support/FileText.h"
#include "tools/gamedata/ConfigBuilder.h"
#include "tools/gamedata/GameIds.h"
#include "tools/gamedata/TextsTable.h"

namespace {

using Json = nlohmann::ordered_json;
using tools::gamedata::ConfigBuilder;
using tools::gamedata::GameIds;
using tools::gamedata::TextsTable;

// Both directories use the same file names, so one name from GameIds::configFiles() finds a table
// in either copy.
const std::filesystem::path packageDir =
    std::filesystem::path(GAMEDATA_DIR) / "package" / "config_file";
const std::filesystem::path serverDir = std::filesystem::path(GAMEDATA_DIR) / "server" / "config";

using testsupport::readFileText;

// Every generated file, parsed, by file name.
class GeneratedData : public ::testing::Test {
protected:
    // GoogleTest runs this once, before the fixture's first test. Parsing is told not to throw, so
    // a malformed file becomes a discarded value that later fails is_object() under its own name
    // instead of ending the setup.
    static void SetUpTestSuite() {
        for (const auto& name : GameIds::configFiles()) {
            package()[name] =
                Json::parse(readFileText(packageDir / (name + ".txt")), nullptr, false);
            server()[name] = Json::parse(readFileText(serverDir / (name + ".txt")), nullptr, false);
        }
    }
    // The map is a function-local static because GoogleTest makes a new fixture object for each
    // test, while the parsed tables must outlast them all. Indexing it with an unknown name adds a
    // null table rather than failing, so a mistyped name shows up only in the checks that follow.
    static std::map<std::string, Json>& package() {
        static std::map<std::string, Json> files;
        return files;
    }
    static std::map<std::string, Json>& server() {
        static std::map<std::string, Json> files;
        return files;
    }
    static const Json& table(const std::string& name) { return package()[name]; }
    // contains() has to come first: operator[] on a const Json may not be given an absent key. Ids
    // are ints in GameIds but string keys in the files, hence to_string.
    static bool hasRow(const std::string& name, int id) {
        return table(name).contains(std::to_string(id)) &&
               table(name)[std::to_string(id)].is_object();
    }
};

TEST_F(GeneratedData, FifteenFilesEachAnObjectWithItsStorageName) {
    ASSERT_EQ(GameIds::configFiles().size(), 15u);
    for (const auto& name : GameIds::configFiles()) {
        for (auto* files : {&package(), &server()}) {
            const Json& file = (*files)[name];
            ASSERT_TRUE(file.is_object()) << name;
            // The name inside a file is its storage key. It equals the file name except for lang,
            // and the version list is keyed by it too.
            const std::string expected = name == "lang" ? "langConfig" : name;
            EXPECT_EQ(file["name"], expected) << name;
        }
    }
}

TEST_F(GeneratedData, PackageCardsUseLettersAndServerCardsNumbers) {
    const std::map<int, std::string> letters{{1, "D"}, {2, "C"}, {3, "B"}, {4, "A"}};
    size_t rows = 0;
    // Each table holds its rows beside a "name" entry, which is a string and has to be skipped
    // before fields are read.
    for (const auto& [key, row] : package()["cards"].items()) {
        if (key == "name") continue;
        ++rows;
        const Json& serverRow = server()["cards"][key];
        ASSERT_TRUE(row["rarity"].is_string()) << key;
        ASSERT_TRUE(serverRow["rarity"].is_number_integer()) << key;
        EXPECT_EQ(letters.at(serverRow["rarity"].get<int>()), row["rarity"]) << key;
        // Rarity is the one field allowed to differ. Overwriting it in a copy of the server row
        // lets a single comparison cover all the other fields; as ordered_json keeps insertion
        // order, the order of the fields counts as well.
        Json same = serverRow;
        same["rarity"] = row["rarity"];
        EXPECT_EQ(same, row) << key;
    }
    // Matching the count to the id list catches surplus card rows, which looking up known ids
    // would miss.
    EXPECT_EQ(rows, GameIds::allCards().size());
    for (const auto& name : GameIds::configFiles()) {
        if (name != "cards") {
            EXPECT_EQ(package()[name], server()[name]) << name;
        }
    }
}

TEST_F(GeneratedData, EveryIdTheGameNamesHasARow) {
    for (int id : GameIds::hyCards()) {
        // ASSERT rather than EXPECT, because the next line indexes the row and must not run
        // without it.
        ASSERT_TRUE(hasRow("cards", id)) << id;
        EXPECT_EQ(table("cards")[std::to_string(id)]["camp"], 1) << id;
    }
    for (int id : GameIds::hzCards()) {
        ASSERT_TRUE(hasRow("cards", id)) << id;
        EXPECT_EQ(table("cards")[std::to_string(id)]["camp"], 2) << id;
    }
    for (int id : GameIds::recruitHYBg()) EXPECT_TRUE(hasRow("cards", id)) << id;
    for (int id : GameIds::recruitHZBg()) EXPECT_TRUE(hasRow("cards", id)) << id;
    EXPECT_TRUE(hasRow("cards", GameIds::leaderHeadId()));
    for (int id : GameIds::allSkills()) EXPECT_TRUE(hasRow("skill", id)) << id;
    for (const auto& [from, to] : GameIds::skillLink()) {
        EXPECT_TRUE(hasRow("skill", from)) << from;
        EXPECT_TRUE(hasRow("skill", to)) << to;
    }
    for (int id : GameIds::allEquips()) EXPECT_TRUE(hasRow("equipments", id)) << id;
    for (int id : {1031, 1030, 1012, 1013, 1010, 1011, 1029, 1009, 1004, 1008, 1003,
                   1007, 1002, 1006, 1001, 1005, 1025, 1026, 1027, 1028, 1032})
        EXPECT_TRUE(hasRow("items", id)) << id;
    // The sizes are pinned because the loops above pass trivially on a shortened or empty list.
    EXPECT_EQ(GameIds::hyCards().size(), 67u);
    EXPECT_EQ(GameIds::hzCards().size(), 92u);
    EXPECT_EQ(GameIds::allSkills().size(), 117u);
    EXPECT_EQ(GameIds::allEquips().size(), 74u);
}

TEST_F(GeneratedData, RowsHaveTheTypesTheirReadersExpect) {
    for (const auto& [key, row] : table("cards").items()) {
        if (key == "name") continue;
        EXPECT_EQ(row["id"], std::stoi(key));
        for (const char* stat : {"hp", "atk", "def", "wis"})
            EXPECT_TRUE(row["attr"]["base"][stat].is_number()) << key << " " << stat;
        for (const char* field : {"baseHp", "maxLevel", "skillId1", "cardType", "price"})
            EXPECT_TRUE(row[field].is_number_integer()) << key << " " << field;
        EXPECT_TRUE(hasRow("skill", row["skillId1"].get<int>())) << key;
        EXPECT_TRUE(row["money"]["base"].is_number_integer());
    }
    for (const auto& [key, row] : table("equipments").items()) {
        if (key == "name") continue;
        EXPECT_GE(row["type"].get<int>(), 1);
        EXPECT_LE(row["type"].get<int>(), 3);
        const std::string rarity = row["rarity"];
        EXPECT_TRUE(rarity == "A" || rarity == "B" || rarity == "C" || rarity == "D");
        // dump() turns the integer type into the key used here, so type 2 looks up "2".
        EXPECT_TRUE(table("equipmentMerge")[rarity][row["type"].dump()]["1027"].is_number());
        // Its forge map is an item.
        const Json& map = table("items")[std::to_string(std::stoi(key) * 100)];
        // The map's id is the equipment's id times 100: equipment 12 would need item 1200, whose
        // equipId leads back to 12.
        EXPECT_EQ(map["type"], 10) << key;
        EXPECT_EQ(map["equipId"], std::stoi(key)) << key;
    }
    // Leader entries name cards of their camp.
    for (const auto& [camp, entries] : table("baseConfig")["create_user"]["choose_camp"].items()) {
        ASSERT_EQ(entries.size(), 2u) << camp;
        for (const auto& entry : entries) {
            const std::string text = entry;
            const auto sep = text.find("##");
            ASSERT_NE(sep, std::string::npos) << text;
            // The card id follows the two-character separator, so "x##25" gives 25.
            const int id = std::stoi(text.substr(sep + 2));
            ASSERT_TRUE(hasRow("cards", id)) << text;
            EXPECT_EQ(table("cards")[std::to_string(id)]["camp"], camp == "hy" ? 1 : 2) << text;
        }
    }
    const Json& vip = table("baseConfig")["user_vip"];
    for (int level = 1; level <= 12; ++level)
        EXPECT_TRUE(vip[std::to_string(level)].is_array()) << level;
    for (const char* camp : {"1", "2"})
        for (int day = 1; day <= 7; ++day)
            for (const auto& entry : table("activity_clogin")[camp][std::to_string(day)])
                EXPECT_EQ(entry.size(), 3u);
}

TEST_F(GeneratedData, AreasAreContiguousAndMissionIdsRunOnAcrossThem) {
    const Json& dup = table("duplicate");
    int expectedArea = 1;
    int nextMission = 1;
    // This relies on ordered_json keeping the file's order. A sorted map would put "10" before "2"
    // and break the running count.
    for (const auto& [key, area] : dup["area"].items()) {
        EXPECT_EQ(key, std::to_string(expectedArea));
        const int count = area["number"];
        ASSERT_GT(count, 0);
        // nextMission is not reset between areas. With areas of 3 and 2 missions, the first owns
        // ids 1 to 3 and the second 4 and 5.
        for (int m = 0; m < count; ++m, ++nextMission) {
            const Json& mission = dup["mission"][std::to_string(nextMission)];
            ASSERT_TRUE(mission.is_object()) << nextMission;
            EXPECT_EQ(mission["area"], expectedArea);
            EXPECT_EQ(mission["id"], nextMission);
            EXPECT_TRUE(dup["type"][mission["type"].dump()]["limit_times"].is_number());
        }
        EXPECT_EQ(area["name"], table("lang")["area"][key]);
        ++expectedArea;
    }
    // nextMission ends one past the last id, so equal sizes mean that no mission lies outside the
    // areas' ranges.
    EXPECT_EQ(dup["mission"].size(), static_cast<size_t>(nextMission - 1));
}

// The mission info stands its "proposelevel" label and a level banner before the mission's
// "level_notice": the notice is the level alone.
TEST_F(GeneratedData, AMissionsSuggestedLevelIsTheLevelAlone) {
    // Counted so that a table without mission rows fails instead of passing with nothing checked.
    size_t missions = 0;
    for (const auto& [key, mission] : table("duplicate")["mission"].items()) {
        if (!mission.is_object()) continue;
        ++missions;
        const std::string notice = mission["level_notice"];
        ASSERT_FALSE(notice.empty()) << key;
        EXPECT_EQ(notice.find_first_not_of("0123456789"), std::string::npos)
            << key << ": " << notice;
        // The level is five times the area number: missions of area 3 say "15".
        EXPECT_EQ(notice, std::to_string(mission["area"].get<int>() * 5)) << key;
    }
    EXPECT_GT(missions, 0u);
}

TEST_F(GeneratedData, LevelsCoverEveryLevelTheServerHandsOut) {
    const Json& levels = table("levelConfig");
    // Starting from 0 makes level 1 need a positive amount, and each later level must need
    // strictly more than the one before.
    int previous = 0;
    for (int level = 1; level <= ConfigBuilder::maxLevel; ++level) {
        const Json& need = levels[std::to_string(level)];
        ASSERT_TRUE(need.is_number_integer()) << level;
        EXPECT_GT(need.get<int>(), previous);
        previous = need;
    }
}

TEST_F(GeneratedData, VersionsListEveryTableByItsStorageKey) {
    const Json& version = table("versionConfig");
    std::set<std::string> keys;
    for (const auto& [key, number] : version["config_version"].items()) {
        keys.insert(key);
        EXPECT_TRUE(number.is_number());
    }
    std::set<std::string> names;
    // versionConfig does not list itself. Comparing whole sets catches a table left out as well as
    // an entry that belongs to no table.
    for (const auto& name : GameIds::configFiles())
        if (name != "versionConfig") names.insert(table(name)["name"].get<std::string>());
    EXPECT_EQ(keys, names);
    EXPECT_GE(version["lastest_version"].get<double>(),
              version["force_upgrade_version"].get<double>());
}

TEST_F(GeneratedData, TheTextsTableHoldsEveryWordedText) {
    const TextsTable texts = TextsTable::load(GAMEDATA_TEXTS);
    ASSERT_GT(texts.entries().size(), 300u);
    const Json& lang = table("lang");
    for (const auto& entry : texts.entries()) {
        // value() with defaults turns a missing part or key into null, which differs from the text
        // and is reported with its part and key.
        EXPECT_EQ(lang.value(entry.part, Json::object()).value(entry.key, Json()), entry.text)
            << entry.part << " " << entry.key;
        // Worded: no text is its own key or plain ASCII.
        EXPECT_TRUE(std::any_of(entry.text.begin(), entry.text.end(),
                                [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
            << entry.part << " " << entry.key << ": " << entry.text;
    }
    EXPECT_TRUE(lang["setting"].is_array());
    EXPECT_GE(lang["setting"].size(), 9u);
    for (const char* part : {"button", "UI", "region", "area", "sentence", "remote", "activity"})
        EXPECT_TRUE(lang[part].is_object()) << part;
    // A name must not contain its own key, so an area "3" whose name has a 3 in it fails.
    for (const char* part : {"region", "area"})
        for (const auto& [key, name] : lang[part].items())
            EXPECT_EQ(name.get<std::string>().find(key), std::string::npos) << part << " " << key;
}

// The same but for the version, which is the time of the generation: a later one is newer.
TEST_F(GeneratedData, TheFilesOnDiskAreWhatTheBuilderMakesEveryTime) {
    ConfigBuilder builder(TextsTable::load(GAMEDATA_TEXTS));
    const Json& version = table("versionConfig");
    ASSERT_TRUE(version["lastest_version"].is_number_integer());
    EXPECT_GT(version["lastest_version"].get<int64_t>(), 1'600'000'000);
    for (const auto& [key, number] : version["config_version"].items())
        EXPECT_EQ(number, version["lastest_version"]) << key;
    // The version has to be taken from disk before building, or the time of generation alone would
    // make the output differ.
    builder.setVersion(version["lastest_version"].get<int64_t>());
    const auto first = builder.build(ConfigBuilder::Copy::Package);
    const auto second = builder.build(ConfigBuilder::Copy::Package);
    ASSERT_EQ(first.size(), 15u);
    // The two builds must agree with each other, which shows up unstable output, and the first
    // must match the disk exactly, including the one-space indent and the final newline.
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].second.dump(), second[i].second.dump()) << first[i].first;
        EXPECT_EQ(first[i].second.dump(1) + "\n",
                  readFileText(packageDir / (first[i].first + ".txt")))
            << first[i].first;
    }
}

TEST(TextsTableFile, ReadsTextsAndRefusesMalformedLines) {
    // Comments and blank lines yield no entry, and the text is the whole rest of the line, inner
    // spaces included. The doubled backslash puts a literal backslash and n in the input, and
    // parsing keeps them as two characters.
    std::istringstream good(
        "# comment\n\nbutton sure 确定\nsentence cost {1} 花费 {0}\\n金币\nUI title 标 题\n");
    const TextsTable texts = TextsTable::parse(good);
    ASSERT_EQ(texts.entries().size(), 3u);
    EXPECT_EQ(texts.entries()[1].placeholders, 2);
    EXPECT_EQ(texts.entries()[1].text, "{1} 花费 {0}\\n金币");
    EXPECT_EQ(texts.entries()[2].text, "标 题");
    // In order: no key, no text, an empty text, an unknown part, a repeated key, {1} without {0},
    // {0} twice, eleven placeholders, a placeholder in a UI text and a \n escape in a remote text.
    for (const char* bad :
         {"button\n", "button sure\n", "button sure \n", "words sure 确定\n",
          "button sure 确定\nbutton sure 取消\n", "sentence a {1}\n", "sentence a {0}{0}\n",
          "sentence a {0}{2}{1}{3}{5}{4}{6}{7}{8}{9}{10}\n", "UI a 第{0}\n",
          "remote a 行\\n行\n"}) {
        std::istringstream in(bad);
        EXPECT_THROW(TextsTable::parse(in), std::runtime_error) << bad;
    }
    // Braces around a letter, empty braces and an unclosed brace do not count as placeholders.
    EXPECT_EQ(TextsTable::placeholderCount("{a} {} {0"), 0);
}

}  // namespace
