/*
 * Seven pieces of equipment are loaded into the shared EquipmentManager before each test, and the
 * tests read them back through its lists and lookups. The ids, templates, rarities and owners are
 * chosen so that an expected order can be traced to the loaded rows. Later tests add, update,
 * delete and refresh, and check what the held map keeps. The manager is reached through gi(), so
 * the tests rely on SetUp replacing its contents.
 */
#include "game/managers/EquipmentManager.h"

#include <gtest/gtest.h>

#include "game/GameStateFixture.h"
#include "platform/Trace.h"

namespace {

using game::Const;
using game::managers::EquipmentManager;
using Json = platform::Json;

class EquipmentManagerTest : public game::testing::GameStateFixture {
protected:
    // Pieces 14, 15 and 16 have a belonging other than 0 and count as worn. Piece 14 gives its
    // owner as the text "501", so an owner must be understood both as text and as a number.
    void SetUp() override {
        GameStateFixture::SetUp();
        EquipmentManager::gi().initAllEquipment(Json::parse(R"({
            "11": {"id": 11, "eqTypeId": 2005, "type": 2, "rarity": "A", "belonging": 0},
            "12": {"id": 12, "eqTypeId": 2003, "type": 2, "rarity": "D", "belonging": 0},
            "13": {"id": 13, "eqTypeId": 2001, "type": 2, "rarity": "D", "belonging": 0},
            "14": {"id": 14, "eqTypeId": 2002, "type": 2, "rarity": "D", "belonging": "501"},
            "15": {"id": 15, "eqTypeId": 1001, "type": 1, "rarity": "B", "belonging": 501},
            "16": {"id": 16, "eqTypeId": 3001, "type": 3, "rarity": "C", "belonging": 777},
            "17": {"id": 17, "eqTypeId": 1002, "type": 1, "rarity": "B", "belonging": 0}})"));
    }
    static std::vector<int32_t> ids(const std::vector<EquipmentManager::EquipRef>& list) {
        std::vector<int32_t> out;
        for (const auto& e : list) out.push_back(e->id);
        return out;
    }
};

// The picture pre-load's list: every type owned, worn or not, once.
TEST_F(EquipmentManagerTest, OwnedTemplatesListedOnce) {
    EXPECT_EQ(Const::userEquips, (std::vector<int32_t>{2005, 2003, 2001, 2002, 1001, 3001, 1002}));
}

TEST_F(EquipmentManagerTest, OfficeListsFilteredAndSorted) {
    auto& equips = EquipmentManager::gi();
    struct Case {
        int32_t kind;
        bool excludeWorn;
        std::vector<int32_t> ids;
    };
    for (const Case& c : {
             // Worn first, the higher card id first (two pieces of one card keep their order);
             // unworn "A" to "D", by template id within one rarity.
             Case{0, false, {16, 14, 15, 11, 17, 13, 12}},
             Case{2, true, {13, 12, 11}},
             Case{1, false, {15, 17}},
             Case{3, true, {}},
         }) {
        // Kind 0 takes in all kinds: 16 leads with owner 777, 14 and 15 share owner 501, then come
        // 11 (A), 17 (B), 13 and 12 (both D, templates 2001 and 2003). With worn pieces left out,
        // kind 2 gives 13, 12, 11, so the A piece comes last there.
        EXPECT_EQ(ids(equips.getTypeEquipment(c.kind, c.excludeWorn)), c.ids)
            << c.kind << c.excludeWorn;
    }
    EXPECT_EQ(ids(equips.getArmorEquipmentVo()), (std::vector<int32_t>{14, 11, 13, 12}));
    EXPECT_EQ(ids(equips.getWeaponEquipmentVo()), (std::vector<int32_t>{15, 17}));
    EXPECT_EQ(ids(equips.getAdornEquipmentVo()), (std::vector<int32_t>{16}));
    EXPECT_EQ(equips.getAllEquipVo().size(), 7u);
}

TEST_F(EquipmentManagerTest, AddKeepsAnExistingEntryAndUpdatesReplace) {
    auto& equips = EquipmentManager::gi();
    // Id 11 is already held, so the new record is dropped and template 2005 stays.
    equips.addEquipInfo(Json{{"id", 11}, {"eqTypeId", 9999}});
    EXPECT_EQ(equips.getEquipVo(11)->eqTypeId, 2005);
    equips.addEquipInfo(Json{{"id", 18}, {"eqTypeId", 1003}});
    EXPECT_EQ(equips.getEquipVo(18)->eqTypeId, 1003);

    // The id comes as text here and must still find the entry loaded with the number 12.
    equips.updataEquipData(Json{{"id", "12"}, {"eqTypeId", 2003}, {"level", 5}});
    EXPECT_EQ(equips.getEquipVo(12)->level, 5);
    // The whole map is compared, so an update for an unknown id may neither change an entry nor
    // create one.
    const Json before = equips.allEquipment;
    equips.updataEquipData(Json{{"id", 404}, {"level", 5}});
    EXPECT_EQ(equips.allEquipment, before);

    EXPECT_EQ((*equips.getEquipInfo(13))["eqTypeId"], 2001);
    EXPECT_EQ(equips.getEquipInfo(404), nullptr);
    // The raw lookup gives null for an unknown id, while the record lookup gives an empty record
    // with id 0 that can be read without a null check.
    auto missing = equips.getEquipVo(404);
    EXPECT_EQ(missing->id, 0);
    EXPECT_TRUE(missing->obj.is_null());

    // Seven loaded pieces and the added 18 make eight; 11 and 12 go, the unknown 404 is passed
    // over, and six remain.
    equips.deleteEquipments(Json::array({11, 404, 12}));
    EXPECT_EQ(equips.allEquipment.size(), 6u);
    EXPECT_FALSE(equips.allEquipment.contains("11"));
}

TEST_F(EquipmentManagerTest, TemplateRowsAndRefresh) {
    config().equipments = Json::parse(R"({"name": "equipments",
        "1001": {"id": 1001, "eqTypeId": 1001, "name": "Blade", "rarity": "B"}})");
    auto& equips = EquipmentManager::gi();
    EXPECT_EQ(equips.getConfigEqVOById(1001)->name, "Blade");
    EXPECT_EQ(equips.getConfigEqVOById(404)->id, 0);
    int calls = 0;
    // The callback is set again before the second refresh, and the count must rise by one for each
    // refresh.
    equips.refreshCallBack = [&] { ++calls; };
    equips.refreshAllEquipment(Json::parse(R"({"equipments_list": {"5": {"id": 5}}})"));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(equips.getAllEquipVo().size(), 1u);
    // A success without the list keeps the held one.
    equips.refreshCallBack = [&] { ++calls; };
    platform::TraceCapture trace;
    // The capture has to exist before this call, since the missing list is reported by a trace and
    // not by an error.
    equips.refreshAllEquipment(Json::object());
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(equips.getAllEquipVo().size(), 1u);
    EXPECT_TRUE(trace.contains("equipments_list"));
}

}  // namespace
