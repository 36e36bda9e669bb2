/*
 * Runs damaged server replies through the classes for items, stages, battles, rewards and slot
 * saves. ReplyMutationTest damages the JSON text at random, or makes it huge or deeply nested, and
 * passes it through takeOver, where a failure shows as an exception or a crash.
 * WrongTypedReplyTest damages one member at a time and compares snapshots of the state the client
 * holds. The classes keep their state in shared objects, so every pass begins with a reset.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "ManagerFixture.h"
#include "game/HeldState.h"
#include "game/managers/GiftsManager.h"
#include "game/tools/Record.h"
#include "platform/Trace.h"
#include "support/WrongTypedMembers.h"

namespace game_testing {
namespace {

using game::gameScene::cardInfo::CardSendURL;
using game::managers::BattleManager;
using game::managers::DuplicateManager;
using game::managers::GiftsManager;
using game::managers::ItemManager;
using game::managers::StandIns;
using game::tools::Record;

// The parts of the server's replies that the stage, item, reward and slot classes read.
const std::string kReplies = R"({
 "user_items": {"1004": {"itemId": 1004, "num": 1, "type": 3}, "1008": {"itemId": 1008, "num": 2, "type": 4},
                "17": {"itemId": 17, "num": 3, "type": 7}, "eqBlock": {"a": 1}},
 "equipment_paper": {"57": {"num": 2}},
 "duplicateList": {"1": {"energy": 0, "missions": [{"id": 1, "times": 1, "star": 3, "limit_times": 3},
                                                   {"id": 2, "times": 0, "star": 0, "limit_times": 10}]},
                   "2": {"energy": 1, "missions": [{"id": "4", "star": "0"}]}},
 "battle": {"result": true, "star": 2, "record": {"unit_init": {
    "attack": [{"cardId": 2040, "hp": 120, "will": 1, "rarity": 2, "skill": [3], "index": 0}],
    "defense": [{"cardId": 2041, "hp": 90, "index": 1}]}}},
 "award": [{"type": "item", "id": 17, "num": 2}, {"type": 2, "num": 2, "info": [{"id": 5}, {"id": 6}]},
           {"type": 3, "num": 1, "info": {"id": 8, "skillId": 501}}, {"type": 1, "num": 100},
           {"type": 6, "id": 2041, "num": 3}, {"type": 5, "id": 2040, "num": 1, "info": {"cid": 9}}],
 "deck": {"cards": [{"cid": 1}], "deck_info": {"cardId1": 2040}},
 "card": {"card_info": {"cid": 1}, "wareoff": {"2": {"cid": 2}}}})";

// Returns a reference into replies, which must outlive the result, or one to a shared null when
// the key is missing. Since that null can be passed in again, calls can be chained through several
// levels without a test at each step.
const Json& part(const Json& replies, const char* key) {
    static const Json none;
    const Json* value = Record::member(replies, key);
    return value ? *value : none;
}

// Hands every part of the replies to the classes that read it, as the screens would.
void takeOver(const Json& replies) {
    ManagerFixture::resetAll();
    // The empty reference means that the code under test gets no object for any equipment or skill
    // and has to cope with that.
    StandIns::equipVO = [](int32_t, bool, int32_t) { return platform::Ref<platform::Object>(); };
    StandIns::skillVO = StandIns::equipVO;
    StandIns::addEquipInfo = [](const Json&) {};
    StandIns::getSkillInfo = [](int32_t id) { return Json{{"id", id}}; };
    StandIns::changeSkillVO = [](const Json&) {};
    StandIns::skillSelectPropsId = [] { return std::optional<int32_t>(3); };

    auto& items = ItemManager::gi();
    items.initAllItems(part(replies, "user_items"));
    items.initEquipMapItems(part(replies, "equipment_paper"));
    // The valid reply holds just one item 1004, so this takes the last one. After a mutation the
    // item may be missing altogether.
    items.removeItem(1004, 1, ItemManager::TREASURE);
    items.addItem(17, 1);
    // The outer test passes null on if user_items is no longer an object, so addItemInfo is also
    // called with nothing to read.
    items.addItemInfo(
        part(replies, "user_items").is_object() ? part(part(replies, "user_items"), "17") : Json());
    // The result is dropped on purpose: the calls only have to get through whatever the lists now
    // hold.
    for (int list = 0; list <= 5; ++list) (void)items.returnItemVoArr(items.itemList(list));

    auto& stages = DuplicateManager::gi();
    stages.setDuplicateData(part(replies, "duplicateList"));
    (void)stages.getAllAreaData();
    const Json& battle = part(replies, "battle");
    // Updates one stage only, the first with a status other than 0 in the first area. Both breaks
    // leave the loops right after the call, so no iterator is used once updataDupData may have
    // changed the lists.
    for (const auto& [area, list] : stages.areaLists()) {
        for (size_t i = 0; i < list.size(); ++i) {
            if (list[i]->status == 0) continue;
            // The position is passed counting from 1, so the first stage in the list is 1.
            stages.updataDupData(area, list[i]->id, Record::intField(battle, "star"),
                                 static_cast<int32_t>(i + 1), list[i]->status);
            break;
        }
        break;
    }
    const Json& units = part(part(battle, "record"), "unit_init");
    BattleManager::setBattleCardData(part(units, "attack"), true);
    BattleManager::setBattleCardData(part(units, "defense"), false);

    const Json& award = part(replies, "award");
    // A range loop over a Json also accepts objects and single values, so anything but an array is
    // kept out here.
    if (award.is_array()) {
        for (const auto& entry : award) {
            (void)GiftsManager::getShowGiftVO(entry);
            (void)GiftsManager::getShowGiftVO(entry, true);
            // Each reward is saved twice, without and with the flag, so both ways meet the same
            // damaged entry.
            GiftsManager::saveGifts(entry);
            GiftsManager::saveGifts(entry, true);
        }
    }
    CardSendURL::onChangeCardSucc(part(replies, "deck"));
    // The slot type is not part of the reply but kept in this static, so it is set before the
    // reply is handled.
    CardSendURL::_equipType = 1;
    CardSendURL::onExchEquipSucc(part(replies, "card"));
}

class ReplyMutationTest : public ManagerFixture {
protected:
    // Two areas with two missions each match the ids in kReplies. The second area of the reply
    // names only mission 4, and as text, so mission 3 is known to the table alone.
    void SetUp() override {
        ManagerFixture::SetUp();
        game::tools::Config::gi().duplicate =
            Json::parse(R"({"area": {"1": {"number": 2}, "2": {"number": 2}},
            "type": {"1": {"limit_times": 10}},
            "mission": {"1": {"id": 1, "area": 1, "type": 1}, "2": {"id": 2, "area": 1, "type": 1},
                        "3": {"id": 3, "area": 2, "type": 1}, "4": {"id": 4, "area": 2, "type": 1}}})");
    }
};

TEST_F(ReplyMutationTest, MutatedRepliesAreTakenOverOrIgnored) {
    // The undamaged reply goes first, so that a failure in takeOver itself is not mistaken for the
    // effect of a mutation.
    takeOver(Json::parse(kReplies));
    std::mt19937 rng(30);
    // Mostly JSON punctuation and digits, so that a fair share of the edits still leaves text that
    // parses.
    const std::string alphabet = "{}[]\":,0123456789-.eE aZtrufnl";
    int takenOver = 0, refused = 0;
    for (int i = 0; i < 2000; ++i) {
        std::string text = kReplies;
        const int edits = 1 + static_cast<int>(rng() % 6);
        // Erasing can use the text up, and an empty one would make the modulo below divide by
        // zero.
        for (int e = 0; e < edits && !text.empty(); ++e) {
            const size_t at = rng() % text.size();
            switch (rng() % 3) {
                case 0:
                    text[at] = alphabet[rng() % alphabet.size()];
                    break;
                case 1:
                    // Removes 1 to 8 characters. Close to the end erase takes only what is there,
                    // and at is below the size, so it cannot throw.
                    text.erase(at, 1 + rng() % 8);
                    break;
                default:
                    text.insert(at, 1, alphabet[rng() % alphabet.size()]);
                    break;
            }
        }
        // With exceptions switched off the parser reports bad text as a discarded value, which has
        // to be tested for before anything reads it.
        const Json replies = Json::parse(text, nullptr, false);
        if (replies.is_discarded()) {
            ++refused;
        } else {
            ++takenOver;
            takeOver(replies);
        }
    }
    // The mutations reach both the parser's refusals and the take-over of odd replies.
    EXPECT_GT(takenOver, 100);
    EXPECT_GT(refused, 100);
}

TEST_F(ReplyMutationTest, HugeAndDeepReplies) {
    Json huge = Json::parse(kReplies);
    Json missions = Json::array();
    // Only seven different ids for 10000 entries, with negative times and a limit far beyond any
    // integer type, so repeats and conversions are tested together.
    for (int id = 1; id <= 10000; ++id)
        missions.push_back(
            Json{{"id", id % 7}, {"star", id % 2}, {"times", -id}, {"limit_times", 1e300}});
    // Two keys carry the same 10000 missions, one of them a negative area that the table lacks,
    // and the third key does not fit into 32 bits. The count expected below is that of one list,
    // not 20000.
    huge["duplicateList"] = Json{{"1", {{"missions", missions}}},
                                 {"-5", {{"missions", missions}}},
                                 {"99999999999", {{"energy", "x"}}}};
    Json items = Json::object();
    // The ids are multiples of 13, so 17 and 1004, which takeOver adds and removes, are not among
    // them. Each count is already the largest 32-bit number.
    for (int id = 0; id < 5000; ++id)
        items[std::to_string(id * 13)] =
            Json{{"itemId", id * 13}, {"num", 2147483647}, {"type", id % 12}};
    huge["user_items"] = items;
    takeOver(huge);
    EXPECT_EQ(DuplicateManager::gi().missionNum, 10000);

    // Deep nesting wherever a reply may carry any value.
    Json deep = 1;
    // Builds from the inside out, wrapping the value in one more array each round. Moving it
    // avoids copying a chain that grows to 2000 levels.
    for (int i = 0; i < 2000; ++i) {
        Json wrapper = Json::array();
        wrapper.push_back(std::move(deep));
        deep = std::move(wrapper);
    }
    Json nested = Json::parse(kReplies);
    nested["award"].push_back(Json{{"type", 2}, {"num", 1}, {"info", deep}});
    nested["battle"]["record"]["unit_init"]["attack"][0]["skill"] = deep;
    nested["user_items"]["17"]["data"] = deep;
    takeOver(nested);
    // The one attacker is still taken over although its skill is 2000 arrays deep.
    EXPECT_EQ(BattleManager::selfCards.size(), 1u);
}

// A reply member of another type than its reader reads keeps what the client holds. Readers
// that take a reply over (the line-up, a slot save) are read after the valid reply and must
// leave its state; readers that add to what is held (items, stages, battles, rewards) must read
// the damaged reply as they read the valid one without that member.
class WrongTypedReplyTest : public ReplyMutationTest {
protected:
    using Reader = std::function<void(const Json&)>;

    // From a fresh state and `start`, the damaged reply leaves the state the lacking one leaves.
    static void expectReadAsLacking(const Json& valid, const testing_support::MemberKinds& kinds,
                                    const Reader& start, const Reader& read) {
        // The lacking reply is the damaged one's yardstick: both are read from the same start, so
        // any difference comes from the wrong value itself.
        for (const auto& [where, reply, lacking] :
             testing_support::wrongTypedMembers(valid, kinds)) {
            afresh(start);
            read(reply);
            // The snapshot has to be taken before the next reset, which wipes the state it
            // describes.
            const Json damaged = game::testing::heldState();
            afresh(start);
            read(lacking);
            EXPECT_EQ(damaged, game::testing::heldState()) << where;
        }
    }
    // After the valid reply, the damaged one leaves the state as it was.
    static void expectStateKept(const Json& valid, const testing_support::MemberKinds& kinds,
                                const Reader& read) {
        // The state after the valid reply is the one to keep. It is built again for each damaged
        // reply, so an earlier one cannot influence the result.
        afresh([&](const Json&) { read(valid); });
        const Json held = game::testing::heldState();
        for (const auto& [where, reply, lacking] :
             testing_support::wrongTypedMembers(valid, kinds)) {
            afresh([&](const Json&) { read(valid); });
            read(reply);
            EXPECT_EQ(game::testing::heldState(), held) << where;
        }
    }
    // The start step runs last, on a clean state. It gets a null value only to fit the Reader
    // type; the starters used here ignore it.
    static void afresh(const Reader& start) {
        ManagerFixture::resetAll();
        game::testing::resetHeldState();
        start(Json());
    }

    const Json replies = Json::parse(kReplies);
    platform::TraceCapture quiet;
};

TEST_F(WrongTypedReplyTest, ItemsStagesBattlesAndRewards) {
    const Reader noStart = [](const Json&) {};
    // Adding needs something to add to, so item and reward readers start with the valid items
    // already held.
    const Reader items = [this](const Json&) {
        ItemManager::gi().initAllItems(replies["user_items"]);
    };
    expectReadAsLacking(replies["user_items"]["17"], {}, items,
                        [](const Json& item) { ItemManager::gi().addItemInfo(item); });
    expectReadAsLacking(replies["duplicateList"], {}, noStart,
                        [](const Json& list) { DuplicateManager::gi().setDuplicateData(list); });
    const Json& units = replies["battle"]["record"]["unit_init"];
    // A reply may lack either side, and a const Json must not be read at an absent key, so null is
    // passed instead.
    expectReadAsLacking(units, {}, noStart, [](const Json& u) {
        BattleManager::setBattleCardData(u.contains("attack") ? u["attack"] : Json(), true);
        BattleManager::setBattleCardData(u.contains("defense") ? u["defense"] : Json(), false);
    });
    // The entries differ in shape: type is the text "item" in the first and a number in the
    // others, and info is an array, an object or absent. Each is therefore damaged and checked on
    // its own.
    for (const Json& entry : replies["award"]) {
        testing_support::MemberKinds kinds;
        kinds.whole = {"/info"};
        kinds.texts = {"/type"};
        expectReadAsLacking(entry, kinds, items, [](const Json& e) {
            GiftsManager::saveGifts(e);
            GiftsManager::saveGifts(e, true);
        });
    }
}

TEST_F(WrongTypedReplyTest, LineUpAndSlotSaves) {
    testing_support::MemberKinds kinds;
    kinds.whole = {"/card_info", "/wareoff"};
    expectStateKept(replies["deck"], kinds,
                    [](const Json& reply) { CardSendURL::onChangeCardSucc(reply); });
    expectStateKept(replies["card"], kinds, [](const Json& reply) {
        // Set inside the reader, because the state is reset before each valid reply is read again.
        CardSendURL::_equipType = 1;
        CardSendURL::onExchEquipSucc(reply);
    });
}

}  // namespace
}  // namespace game_testing
