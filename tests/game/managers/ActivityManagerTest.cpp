/*
 * Drives the chapter fragment counts, the chapter icons and the icon atlases that ActivityManager
 * keeps in static members. A test puts skill ids in skillChapData, then calls saveChapterData with
 * the server's records, which fills chapterData, chapterIcon and chapTypeNum. addChapNum then adds
 * won fragments on top of that. Because the state is static, the fixtures reset the game before
 * and after each test. The atlas tests also need a running engine and embedded picture files,
 * while the last test feeds random records through the same calls.
 */
#include "game/managers/ActivityManager.h"

#include <gtest/gtest.h>

#include <random>

#include "CtfEncoder.h"
#include "engine/core/RunningEngineFixture.h"
#include "engine/textures/Texture.h"
#include "engine/textures/TextureAtlas.h"
#include "game/RunState.h"
#include "game/managers/MediaFolder.h"
#include "game/tools/Config.h"

using game::managers::ActivityManager;
using platform::Json;

namespace {

// Skills 2001 ("A"), 2005 ("B") and 1002 ("C") in the skill table, as the generated table has
// them (rows keyed by id beside the table's "name").
class ActivityChapterTest : public ::testing::Test {
protected:
    // The skill table is set after the reset, so each test starts from these three rows. The id of
    // row 1002 is text while the others are numbers, yet the icons are expected to carry a number
    // for all three.
    void SetUp() override {
        game::resetGame();
        game::tools::Config::gi().skill = Json::parse(R"({"name": "skill",
            "2001": {"id": 2001, "name": "Fire", "rarity": "A"},
            "2005": {"id": 2005, "name": "Ice", "rarity": "B"},
            "1002": {"id": "1002", "name": "Wind", "rarity": "C"}})");
    }
    void TearDown() override { game::resetGame(); }
    // Keys are part numbers from 1, as text: counts({0, 3}) is {"1": 0, "2": 3}. Parts with no
    // fragment must be listed as 0, because the Json comparison is exact.
    static Json counts(std::initializer_list<int> values) {
        Json result = Json::object();
        int part = 1;
        for (int v : values) result[std::to_string(part++)] = v;
        return result;
    }
};

TEST_F(ActivityChapterTest, TheTwoRecordExampleAndThePartsOfEachRarity) {
    // An unknown or empty rarity falls back to 3 parts, the same as "C".
    for (const auto& [rarity, parts] : std::vector<std::pair<std::string, int>>{
             {"A", 6}, {"B", 4}, {"C", 3}, {"D", 3}, {"", 3}}) {
        EXPECT_EQ(ActivityManager::getChapNumByRariy(rarity), parts) << rarity;
    }
    // The records may come as an object, whose keys "a" and "b" play no part, or as an array as in
    // the later tests.
    const Json records = Json::parse(R"({"a": {"skillId": 2001, "blockType": 2, "num": 3},
                                          "b": {"skillId": 2001, "blockType": 5, "num": 1}})");
    // Ids are mixed on purpose: "2005" is text, and still has to find its row and give a numeric
    // id in the icon.
    ActivityManager::skillChapData = Json::array({2001, "2005", 1002});
    ActivityManager::saveChapterData(records);
    // Block type 2 with num 3 lands in part 2 and block type 5 with num 1 in part 5. The other
    // four of the six parts of rarity "A" stay 0.
    EXPECT_EQ(ActivityManager::chapterData["2001"], counts({0, 3, 0, 0, 1, 0}));
    EXPECT_EQ(ActivityManager::chapterData["2005"], counts({0, 0, 0, 0}));
    EXPECT_EQ(ActivityManager::chapterData["1002"], counts({0, 0, 0}));
    EXPECT_EQ(ActivityManager::chapTypeNum, 3);
    // The value is 0 after a reset and becomes 7 here, which is also the size of
    // defaultActivityIcon.
    EXPECT_EQ(ActivityManager::defaultIconNum, 7);
    EXPECT_EQ(ActivityManager::chapItems, records);
    // The icons follow the order of skillChapData. Their type 100 is the code under which
    // getActivityTexture looks in the r_chapterUI atlas.
    EXPECT_EQ(ActivityManager::chapterIcon,
              Json::parse(R"([{"id": 2001, "type": 100, "name": "Fire"},
                              {"id": 2005, "type": 100, "name": "Ice"},
                              {"id": 1002, "type": 100, "name": "Wind"}])"));
    EXPECT_FALSE(ActivityManager::isRemoveChap);
}

TEST_F(ActivityChapterTest, FragmentRecordsAreMatchedLooselyAndTheFirstMatchCounts) {
    // The leading 7 is not an object and must be skipped. Ids, block types and counts may be text
    // or numbers, and a record may lack any of them.
    const Json records = Json::parse(R"([7, {"skillId": "2001", "blockType": "3", "num": "4"},
        {"skillId": 2001, "blockType": 3, "num": 9}, {"skillId": 2001, "blockType": 4},
        {"skillId": 2001, "num": 5}, {"skillId": 2001, "blockType": 6, "num": 2.9}])");
    // Two records fit skill 2001 and part 3, with 4 and 9. The first one decides, so the result is
    // neither 9 nor the sum 13.
    EXPECT_EQ(ActivityManager::getChapNum(records, 2001, 3), 4);
    EXPECT_EQ(ActivityManager::getChapNum(records, 2001, 4), 0) << "no num";
    // A fractional count is cut, not rounded: 2.9 gives 2.
    EXPECT_EQ(ActivityManager::getChapNum(records, 2001, 6), 2);
    EXPECT_EQ(ActivityManager::getChapNum(records, 2005, 3), 0);
    EXPECT_EQ(ActivityManager::getChapNum(nullptr, 2001, 3), 0);
    // With 4 parts asked for, part 3 takes 4 from the first match and part 4 is 0 for want of a
    // num. Part 1 comes out as 1 though no record names it, because the last argument selects it.
    // The record for part 6 is left out.
    EXPECT_EQ(ActivityManager::getChapById(records, 2001, 4, 1), counts({1, 0, 4, 0}));
}

TEST_F(ActivityChapterTest, AShorterRecountSetsIsRemoveChapForGood) {
    ActivityManager::skillChapData = Json::array({2001, 2005});
    ActivityManager::saveChapterData(nullptr);
    EXPECT_FALSE(ActivityManager::isRemoveChap);
    // Going from two chapters to one is what sets the flag.
    ActivityManager::skillChapData = Json::array({2001});
    ActivityManager::saveChapterData(nullptr);
    EXPECT_TRUE(ActivityManager::isRemoveChap);
    EXPECT_EQ(ActivityManager::chapTypeNum, 1);
    EXPECT_EQ(ActivityManager::chapterIcon.size(), 1u);
    // Growing from one chapter to three does not clear the flag again; a game reset does, as the
    // defaults test shows.
    ActivityManager::skillChapData = Json::array({2001, 2005, 1002});
    ActivityManager::saveChapterData(nullptr);
    EXPECT_TRUE(ActivityManager::isRemoveChap);
}

TEST_F(ActivityChapterTest, WonFragmentsOfAKnownChapterAddUpAndListTheSkillOnce) {
    ActivityManager::skillChapData = Json::array({2001, 2005});
    ActivityManager::saveChapterData(
        Json::array({Json{{"skillId", 2005}, {"blockType", 1}, {"num", 2}}}));
    // Part 1 of 2005 goes from the recorded 2 to 5, and part 4 from 0 to 2. Skill 2001 is won in
    // between, to check that a second win of 2005 is not listed again.
    ActivityManager::addChapNum(2005, 1, 3);
    ActivityManager::addChapNum(2001, 6, 1);
    ActivityManager::addChapNum(2005, 4, 2);
    EXPECT_FALSE(ActivityManager::isNewChap);
    EXPECT_EQ(ActivityManager::chapterData["2005"], counts({5, 0, 0, 2}));
    EXPECT_EQ(ActivityManager::chapterData["2001"], counts({0, 0, 0, 0, 0, 1}));
    // The order is that of each skill's first win.
    EXPECT_EQ(ActivityManager::chapNums, Json::array({2005, 2001}));
    EXPECT_EQ(ActivityManager::chapTypeNum, 2);
}

// Fragment counts at the top of the 32-bit range stay there (the sanitizer build checks for
// overflow), also when the server sent one beyond it.
TEST_F(ActivityChapterTest, HugeFragmentCountsAreClamped) {
    ActivityManager::skillChapData = Json::array({2005});
    // 5000000000 is beyond INT32_MAX (2147483647), so reading it must clamp before anything is
    // added to it.
    ActivityManager::saveChapterData(
        Json::array({Json{{"skillId", 2005}, {"blockType", 1}, {"num", INT32_MAX}},
                     Json{{"skillId", 2005}, {"blockType", 2}, {"num", 5000000000.0}}}));
    EXPECT_EQ(ActivityManager::chapterData["2005"]["2"], INT32_MAX);
    // Part 1 already holds INT32_MAX, so a plain int sum would overflow. The same goes for adding
    // 1 to part 2 in the next call.
    ActivityManager::addChapNum(2005, 1, INT32_MAX);
    ActivityManager::addChapNum(2005, 2, 1);
    EXPECT_EQ(ActivityManager::chapterData["2005"], counts({INT32_MAX, INT32_MAX, 0, 0}));
}

TEST_F(ActivityChapterTest, TheFirstFragmentOfANewChapterCountsItsNum) {
    ActivityManager::skillChapData = Json::array({2001});
    ActivityManager::saveChapterData(nullptr);
    // 2005 is not in skillChapData, so this call has to create the chapter with its 4 parts, its
    // icon and its id.
    ActivityManager::addChapNum(2005, 2, 3);
    EXPECT_TRUE(ActivityManager::isNewChap);
    EXPECT_EQ(ActivityManager::chapTypeNum, 2);
    EXPECT_EQ(ActivityManager::chapterData["2005"], counts({0, 3, 0, 0}));
    EXPECT_EQ(ActivityManager::chapterIcon.back(),
              Json::parse(R"({"id": 2005, "type": 100, "name": "Ice"})"));
    EXPECT_EQ(ActivityManager::chapterIcon.size(), 2u);
    // The new id is appended as text while the old one stays a number, so code comparing ids in
    // this list must accept both forms.
    EXPECT_EQ(ActivityManager::skillChapData, Json::array({2001, "2005"}));
    // chapNums lists wins for chapters that were already known, so the win that creates a chapter
    // is not entered.
    EXPECT_TRUE(ActivityManager::chapNums.empty());

    // The next fragment of it is a known chapter's.
    ActivityManager::addChapNum(2005, 2, 1);
    EXPECT_FALSE(ActivityManager::isNewChap);
    EXPECT_EQ(ActivityManager::chapterData["2005"]["2"], 4);
    EXPECT_EQ(ActivityManager::chapTypeNum, 2);
}

// No fixture is used here, so the test resets the state itself before reading the first values.
TEST(ActivityDefaultsTest, TheFixedIconsAndTheFirstValues) {
    game::resetGame();
    EXPECT_EQ(ActivityManager::defaultActivityIcon.size(), 7u);
    // The last icon has type 8, not 7. Code 8 has an atlas in the test below, and code 7 has none.
    EXPECT_EQ(ActivityManager::defaultActivityIcon[6], (Json{{"id", "gow"}, {"type", 8}}));
    EXPECT_TRUE(ActivityManager::isNewChap);
    EXPECT_FALSE(ActivityManager::isRemoveChap);
    EXPECT_EQ(ActivityManager::defaultIconNum, 0);
}

// The eight atlases, each a 16 x 16 compressed texture with one region named after it.
class ActivityAtlasTest : public engine_test::RunningEngineFixture {
protected:
    void SetUp() override {
        RunningEngineFixture::SetUp();
        createEngine(100, 100);
        game::resetGame();
        // 16 x 16 pixels of 4 bytes each, all 0xFF. The picture is encoded once and the same bytes
        // serve all eight atlases, so only the region names tell them apart.
        tools::ctf::Picture picture{16, 16, std::vector<uint8_t>(16 * 16 * 4, 0xFF)};
        const auto ctf = tools::ctf::CtfEncoder::encode(picture, {});
        for (const char* atlas : {"eatUI", "stealSkyUI", "r_chapterUI", "cloginUI", "dashUI",
                                  "lotteryUI", "gowUI", "forgeUI"}) {
            folder.embed(std::string(atlas) + ".ctf", std::string(ctf.begin(), ctf.end()));
            folder.embed(std::string(atlas) + ".xml",
                         "<TextureAtlas imagePath=\"a.png\"><SubTexture name=\"" +
                             std::string(atlas) +
                             "_icon\" x=\"0\" y=\"0\" width=\"8\" height=\"4\"/></TextureAtlas>");
        }
    }
    // The game state is reset while the engine still exists; the base fixture goes last.
    void TearDown() override {
        game::resetGame();
        RunningEngineFixture::TearDown();
    }

    game_test::MediaFolder folder;
};

TEST_F(ActivityAtlasTest, TheAtlasesAreBuiltOnceAndHandOutTexturesByActivityCode) {
    EXPECT_EQ(ActivityManager::getActivityTexture("eatUI_icon", ActivityManager::EAT), nullptr)
        << "before the atlases are built";
    ActivityManager::initActivityUI();
    const struct {
        int code;
        const char* atlas;
    } cases[] = {{1, "eatUI"},   {2, "stealSkyUI"}, {3, "cloginUI"}, {4, "dashUI"},
                 {5, "forgeUI"}, {6, "lotteryUI"},  {8, "gowUI"},    {100, "r_chapterUI"}};
    // Each code must find its own atlas's region, and only code 1 may find eatUI_icon, so two
    // codes leading to the wrong atlas would show.
    for (const auto& c : cases) {
        auto texture = ActivityManager::getActivityTexture(std::string(c.atlas) + "_icon", c.code);
        ASSERT_TRUE(texture) << c.atlas;
        EXPECT_EQ(texture->width(), 8);
        EXPECT_EQ(ActivityManager::getActivityTexture("eatUI_icon", c.code) != nullptr,
                  c.code == 1);
    }
    // Codes without an atlas give null instead of raising an error, including 7 and 9 on either
    // side of the valid 8.
    for (int code : {0, 7, 9, 101}) {
        EXPECT_EQ(ActivityManager::getActivityTexture("eatUI_icon", code), nullptr) << code;
    }
    engine::textures::TextureAtlas* eat = ActivityManager::atlasOf(ActivityManager::EAT);
    ActivityManager::initActivityUI();
    EXPECT_EQ(ActivityManager::atlasOf(ActivityManager::EAT), eat) << "built once";
}

TEST_F(ActivityAtlasTest, AMissingOrBrokenAtlasRaisesTheEnginesError) {
    // Embedding under a name already used replaces the good file of SetUp. The build stops at
    // dashUI, but cloginUI, built earlier, stays available: a failed initActivityUI does not undo
    // its work.
    folder.embed("dashUI.ctf", "broken");
    EXPECT_THROW(ActivityManager::initActivityUI(), platform::Error);
    EXPECT_NE(ActivityManager::atlasOf(ActivityManager::CLOGIN), nullptr)
        << "the atlases before it were built";
    // Names are passed with _ctf and _xml in place of the file extensions. The XML exists here, so
    // the absent picture alone causes the error.
    EXPECT_THROW(ActivityManager::makeTextureAtlasFromCTF("absentUI_ctf", "eatUI_xml"),
                 platform::Error);
}

}  // namespace

namespace {

// Fragment records come from server replies: any value in any field must be counted as the
// rules say (a mismatch counts 0) without harm, and huge or deeply nested replies too.
TEST_F(ActivityChapterTest, MutatedFragmentRecordsAreCountedWithoutHarm) {
    // The fixed seed gives the same number sequence on each run, so a failing round can be
    // repeated.
    std::mt19937 rng(2029);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    auto value = [&]() -> Json {
        switch (pick(10)) {
            case 0:
                return nullptr;
            case 1:
                return pick(2) == 0;
            case 2:
                // Gives 2001, 2005 or 2009; the last has no row in the skill table.
                return 2001 + pick(3) * 4;
            case 3:
                return std::to_string(pick(8));
            case 4:
                // Far outside the int range in both directions, so a direct cast to int would be
                // undefined.
                return 1e300 * (pick(2) ? 1 : -1);
            case 5:
                return "x" + std::to_string(pick(100));
            case 6:
                return Json::array({pick(7)});
            case 7:
                return Json{{"skillId", 2001}};
            case 8:
                return pick(7) - 1;
            default:
                return 2.5 * pick(4);
        }
    };
    const char* keys[] = {"skillId", "blockType", "num", "other"};
    for (int round = 0; round < 2000; ++round) {
        Json records = pick(2) ? Json::array() : Json::object();
        const int n = pick(6);
        for (int i = 0; i < n; ++i) {
            // About one record in eight is a bare random value. When that value happens to be an
            // object, it still gets the random fields below.
            Json record = pick(8) == 0 ? value() : Json::object();
            if (record.is_object()) {
                for (const char* key : keys) {
                    // Each field is present three times out of four, so missing fields are covered
                    // as well as wrong ones.
                    if (pick(4)) record[key] = value();
                }
            }
            if (records.is_array()) {
                records.push_back(record);
            } else {
                records[std::to_string(i)] = record;
            }
        }
        ActivityManager::skillChapData = Json::array();
        for (int i = pick(4); i > 0; --i) ActivityManager::skillChapData.push_back(value());
        ActivityManager::saveChapterData(pick(10) == 0 ? value() : records);
        for (const auto& [id, counts] : ActivityManager::chapterData.items()) {
            // Whatever the id was, a chapter has the part count of some rarity: 3, 4 or 6.
            ASSERT_TRUE(counts.size() == 3 || counts.size() == 4 || counts.size() == 6) << id;
        }
        // Part numbers run from -1 to 6 and counts from -2 to 2, so parts that do not exist and
        // negative wins are covered too.
        ActivityManager::addChapNum(2001 + pick(3) * 4, pick(8) - 1, pick(5) - 2);
        // Icons and ids go in step, one icon for each id, even for ids that name no skill and
        // after a new chapter was added.
        ASSERT_EQ(ActivityManager::chapterIcon.size(), ActivityManager::skillChapData.size());
    }

    Json huge = Json::array();
    for (int i = 0; i < 100000; ++i) {
        // Block types repeat every nine records, so part 5 first matches at i = 5 with num 5.
        // Later matches such as i = 14 must not count.
        huge.push_back({{"skillId", 2001}, {"blockType", i % 9}, {"num", i}});
    }
    EXPECT_EQ(ActivityManager::getChapNum(huge, 2001, 5), 5);
    Json deep = Json::array();
    // Wraps the array in itself 1000 times. No record is found inside, so the chapter below has
    // six zero parts.
    for (int i = 0; i < 1000; ++i) deep = Json::array({std::move(deep)});
    ActivityManager::skillChapData = Json::array({2001});
    ActivityManager::saveChapterData(deep);
    EXPECT_EQ(ActivityManager::chapterData["2001"], counts({0, 0, 0, 0, 0, 0}));
}

}  // namespace
