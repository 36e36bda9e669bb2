/*
 * Gift entries are turned into display records and booked into the player's holdings, each by its
 * type. Equipment, skills and cards go through replaceable hooks, which here return a small record
 * of their arguments or write a line into a list. Items, gold and silver use the real item records
 * and the ItemManager. The showing tests therefore check which lookup ran and with what id, and
 * the booking tests check what was written, in which order, and which refresh flags were set.
 */
#include "game/managers/GiftsManager.h"

#include <gtest/gtest.h>

#include "ManagerFixture.h"

namespace game_testing {
namespace {

using game::managers::GiftsManager;
using game::managers::ItemManager;
using game::managers::StandIns;
using game::model::ItemVo;

// A record that tells which lookup made it.
class Shown : public platform::Object {
public:
    Shown(std::string kind, int32_t id, bool fromConfig, int32_t num)
        : kind(std::move(kind)), id(id), fromConfig(fromConfig), num(num) {}
    std::string kind;
    int32_t id;
    bool fromConfig;
    int32_t num;
};

class GiftsManagerTest : public ManagerFixture {
protected:
    // The item list is emptied first, so that an item found later can only come from a booking in
    // the test.
    void SetUp() override {
        ManagerFixture::SetUp();
        ItemManager::gi().initAllItems(Json::object());
        // The lookup hooks pass their arguments on unchanged, so a test can read which id and
        // count the gift code chose.
        StandIns::equipVO = [](int32_t id, bool fromConfig, int32_t num) {
            return platform::Ref<platform::Object>(
                platform::make<Shown>("equipment", id, fromConfig, num));
        };
        StandIns::skillVO = [](int32_t id, bool fromConfig, int32_t num) {
            return platform::Ref<platform::Object>(
                platform::make<Shown>("skill", id, fromConfig, num));
        };
        // The card hook is given no fromConfig, so its record always says false.
        StandIns::cardVO = [](int32_t id, int32_t num) {
            return platform::Ref<platform::Object>(platform::make<Shown>("card", id, false, num));
        };
        // The booking hooks are static but capture this fixture object, so each test must set them
        // again for the lines to reach its own list.
        StandIns::addEquipInfo = [this](const Json& e) {
            booked.push_back("equipment " + e.dump());
        };
        StandIns::addSkillInfo = [this](const Json& s) { booked.push_back("skill " + s.dump()); };
        StandIns::addAUserCadVo = [this](const Json& c) { booked.push_back("card " + c.dump()); };
        StandIns::addCardShadow = [this](int32_t id, int32_t num, bool add) {
            booked.push_back("shadow " + std::to_string(id) + "x" + std::to_string(num) +
                             (add ? " add" : ""));
        };
    }

    // A copy of what the lookup made for entry (kind "" when nothing).
    static Shown shownOf(const Json& entry, bool fromConfig = false) {
        auto record = GiftsManager::getShowGiftVO(entry, fromConfig);
        // A null record or one of another type fails the cast and comes back with an empty kind.
        auto* shown = dynamic_cast<Shown*>(record.get());
        return shown ? Shown(shown->kind, shown->id, shown->fromConfig, shown->num)
                     : Shown("", 0, false, 0);
    }

    // One line for each booking, in call order.
    std::vector<std::string> booked;
};

TEST_F(GiftsManagerTest, EachKindShowsItsRecordAndTextsAreNoKinds) {
    struct Case {
        const char* entry;
        const char* kind;  // "" for no record
        int32_t id;
    };
    // A type may be a number or a word, and both 5 and 6 lead to a card. A number written as text,
    // such as "2", matches nothing, and neither does 8 or a missing type.
    const Case cases[] = {
        {R"({"type": 2, "id": 5, "num": 1})", "equipment", 5},
        {R"({"type": "equipment", "id": 5, "num": 1})", "equipment", 5},
        {R"({"type": 3, "id": 8, "num": 1})", "skill", 8},
        {R"({"type": "skill", "id": 8, "num": 1})", "skill", 8},
        {R"({"type": 5, "id": 2040, "num": 1})", "card", 2040},
        {R"({"type": 6, "id": 2041, "num": 7})", "card", 2041},
        {R"({"type": "2", "id": 5, "num": 1})", "", 0},
        {R"({"type": "1", "num": 1})", "", 0},
        {R"({"type": 8, "id": 5, "num": 1})", "", 0},
        {R"({"id": 5, "num": 1})", "", 0},
    };
    for (const auto& c : cases) {
        auto record = GiftsManager::getShowGiftVO(Json::parse(c.entry));
        if (std::string(c.kind).empty()) {
            EXPECT_EQ(record, nullptr) << c.entry;
            continue;
        }
        auto* shown = dynamic_cast<Shown*>(record.get());
        ASSERT_NE(shown, nullptr) << c.entry;
        EXPECT_EQ(shown->kind, c.kind) << c.entry;
        EXPECT_EQ(shown->id, c.id) << c.entry;
    }

    // The entry carries no name, so "potion" has to come from the items table by id 17.
    auto item = GiftsManager::getShowGiftVO(Json::parse(R"({"type": "item", "id": 17, "num": 3})"));
    auto* itemVo = dynamic_cast<ItemVo*>(item.get());
    ASSERT_NE(itemVo, nullptr);
    EXPECT_EQ(itemVo->name, "potion");
    EXPECT_EQ(itemVo->num, 3);
    // Silver needs no id in the entry; the record gets 1030 by itself.
    auto silver = GiftsManager::getShowGiftVO(Json::parse(R"({"type": 7, "num": 250})"));
    auto* silverVo = dynamic_cast<ItemVo*>(silver.get());
    ASSERT_NE(silverVo, nullptr);
    EXPECT_EQ(silverVo->name, "Silver");
    EXPECT_EQ(silverVo->itemId, 1030);
    EXPECT_EQ(silverVo->num, 250);
}

TEST_F(GiftsManagerTest, EveryGoldEntryShowsItsOwnCount) {
    auto first = GiftsManager::getShowGiftVO(Json::parse(R"({"type": 1, "num": 100})"));
    auto second = GiftsManager::getShowGiftVO(Json::parse(R"({"type": 1, "num": 300})"));
    // The two records must be separate objects, or the second count of 300 would overwrite the
    // first of 100.
    ASSERT_NE(first.get(), second.get());
    auto* a = dynamic_cast<ItemVo*>(first.get());
    auto* b = dynamic_cast<ItemVo*>(second.get());
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->num, 100);
    EXPECT_EQ(b->num, 300);
    EXPECT_EQ(a->name, "Gold");
    EXPECT_EQ(a->itemId, 1031);
}

TEST_F(GiftsManagerTest, InfoPicksPlayerOrTemplateIdsAndAListShowsItsFirstPiece) {
    // The info holds the player's own id, 88, and the template id, 501; fromConfig decides which
    // one is looked up.
    const Json skill = Json::parse(R"({"type": 3, "num": 1, "info": {"id": 88, "skillId": 501}})");
    EXPECT_EQ(shownOf(skill).id, 88);
    EXPECT_EQ(shownOf(skill, true).id, 501);

    const Json pieces = Json::parse(
        R"({"type": 2, "num": 2, "info": [{"id": 41, "eqTypeId": 3001}, {"id": 42, "eqTypeId": 3002}]})");
    const Shown own = shownOf(pieces);
    EXPECT_EQ(own.kind, "equipment");
    EXPECT_EQ(own.id, 41);
    // The count is that of the entry, not of the piece, although only the first of the two pieces
    // is shown.
    EXPECT_EQ(own.num, 2);
    EXPECT_FALSE(own.fromConfig);
    EXPECT_EQ(shownOf(pieces, true).id, 3001);
}

TEST_F(GiftsManagerTest, BookingByKind) {
    // A list books each of its pieces, while the single object in the next call is booked as one.
    GiftsManager::saveGifts(
        Json::parse(R"({"type": "equipment", "num": 2, "info": [{"id": 1}, {"id": 2}]})"));
    GiftsManager::saveGifts(Json::parse(R"({"type": 2, "num": 1, "info": {"id": 3}})"));
    GiftsManager::saveGifts(Json::parse(R"({"type": 3, "num": 1, "info": [{"id": 4}]})"), true);
    // The card is booked from its info, so the line holds cid 9 and not the entry's id 2040.
    GiftsManager::saveGifts(
        Json::parse(R"({"type": 5, "id": 2040, "num": 1, "info": {"cid": 9}})"));
    // A type 6 entry has no info; it goes to the shadow hook with its id and count.
    GiftsManager::saveGifts(Json::parse(R"({"type": 6, "id": 2041, "num": 7})"));
    GiftsManager::saveGifts(Json::parse(R"({"type": "2", "num": 1, "info": {"id": 5}})"));
    GiftsManager::saveGifts(Json::parse(R"({"type": 1, "num": 100})"));
    // Eight... entries go in, but the text type "2" and the gold entry leave no line, so the list
    // ends with the shadow.
    EXPECT_EQ(booked, (std::vector<std::string>{R"(equipment {"id":1})", R"(equipment {"id":2})",
                                                R"(equipment {"id":3})", R"(skill {"id":4})",
                                                R"(card {"cid":9})", "shadow 2041x7 add"}));
    EXPECT_TRUE(game::Global::refreshEquips);
    EXPECT_TRUE(game::Global::refreshSkills);
    EXPECT_TRUE(game::Global::refreshCards);
}

TEST_F(GiftsManagerTest, GoldAndSilverItemsAreNeverBooked) {
    // Both spellings of the item type are tried, since the exception depends on the item id and
    // not on how the type is written.
    for (const char* entry : {R"({"type": "item", "id": 1031, "num": 500})",
                              R"({"type": 4, "id": 1030, "num": 500})"}) {
        GiftsManager::saveGifts(Json::parse(entry));
        EXPECT_FALSE(ItemManager::refreshList) << entry;
    }
    EXPECT_EQ(ItemManager::gi().item(1031), nullptr);
    EXPECT_EQ(ItemManager::gi().item(1030), nullptr);

    // An ordinary item of the same type is booked, which shows that the ids 1030 and 1031 made the
    // difference above.
    GiftsManager::saveGifts(Json::parse(R"({"type": 4, "id": 17, "num": 3})"));
    EXPECT_TRUE(ItemManager::refreshList);
    ASSERT_NE(ItemManager::gi().item(17), nullptr);
    EXPECT_EQ((*ItemManager::gi().item(17))["num"], 3);
}

}  // namespace
}  // namespace game_testing
