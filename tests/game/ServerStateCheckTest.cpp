#include "game/ServerStateCheck.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/StartUpFixture.h"
#include "game/gameScene/setting/ActivityPan.h"
#include "game/managers/ItemManager.h"
#include "game/tools/AlertManager.h"
#include "game/tools/ImageCache.h"
#include "game/tools/TextureCache.h"
#include "game/ui/windows/BasePopUp.h"

namespace game_test {
namespace {

using platform::Json;

class ServerStateCheckTest : public StartUpFixture {
protected:
    // The main page and what it made in this case's context go with it.
    void TearDown() override { StartUpFixture::TearDown(); }
    static bool names(const std::vector<std::string>& lines, const std::string& part) {
        for (const std::string& line : lines)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }
};

// A signed-in new player agrees with the server; a difference made up in each group of fields
// is reported by its name, with both values.
TEST_F(ServerStateCheckTest, EachGroupOfFieldsReportsAMadeUpDifferenceByName) {
    withGameServer();
    enterAsNewPlayer("state-check", {{"name", "Check"}}, true);
    const Json server = serverPlayerState();
    ASSERT_TRUE(server.is_object());
    EXPECT_EQ(clientServerDifferences(server), std::vector<std::string>{});
    ASSERT_TRUE(server["user_cards"].is_array() && server["user_cards"].size() >= 2);
    ASSERT_FALSE(server["equipments_list"].empty());
    ASSERT_FALSE(server["skills_list"].empty());
    ASSERT_FALSE(server["user_cards_shadow"].empty());
    ASSERT_TRUE(server["user_items"].contains("1029"));
    const int64_t cid = server["user_cards"][0]["cid"].get<int64_t>();
    const std::string card = "card " + std::to_string(cid) + " ";
    const std::string piece = "equipment " + server["equipments_list"].begin().value()["id"].dump();
    const std::string skill = "skill " + server["skills_list"][0]["id"].dump();
    const std::string fragment =
        "fragments of card " + server["user_cards_shadow"][0]["cardId"].dump() + " amount";

    struct Case {
        const char* group;
        std::function<void(Json&)> change;
        std::string named;
    };
    auto add = [](Json& value, int64_t n) { value = value.get<int64_t>() + n; };
    const Case cases[] = {
        {"player", [&](Json& s) { add(s["user_info"]["level"], 1); },
         "player level: client 1, server 2"},
        {"player", [&](Json& s) { add(s["user_info"]["exp"], 7); }, "player exp"},
        {"player", [&](Json& s) { add(s["user_info"]["money"], 1); }, "player silver (money)"},
        {"player", [&](Json& s) { add(s["user_info"]["coin"], 1); }, "player gold (coin)"},
        {"player", [&](Json& s) { add(s["user_info"]["energy"], -1); }, "player energy"},
        {"player", [&](Json& s) { add(s["user_info"]["power"], -1); }, "player power"},
        {"player", [&](Json& s) { s["user_info"]["vipLevel"] = 3; },
         "player vipLevel: client 0, server 3"},
        {"line-up", [&](Json& s) { s["deck_info"]["cardId2"] = 0; }, "line-up cardId2"},
        {"cards", [&](Json& s) { add(s["user_cards"][0]["level"], 1); }, card + "level"},
        {"cards", [&](Json& s) { add(s["user_cards"][0]["hp"], 1); }, card + "hp"},
        {"cards", [&](Json& s) { add(s["user_cards"][0]["baseWis"], 1); }, card + "baseWis"},
        {"cards", [&](Json& s) { add(s["user_cards"][0]["potence"], 3); }, card + "potence"},
        {"cards", [&](Json& s) { add(s["user_cards"][0]["breach"], 1); }, card + "breach"},
        {"cards", [&](Json& s) { s["user_cards"][0]["BSkillId2"] = 9; }, card + "BSkillId2"},
        {"cards", [&](Json& s) { add(s["user_cards"][0]["weaponMoney"], 10); },
         card + "weaponMoney"},
        {"cards", [&](Json& s) { s["user_cards"].erase(s["user_cards"].size() - 1); },
         ": client held, server none"},
        {"fragments", [&](Json& s) { add(s["user_cards_shadow"][0]["amount"], 1); }, fragment},
        {"items", [&](Json& s) { add(s["user_items"]["1029"]["num"], 1); }, "item 1029 num"},
        {"items", [&](Json& s) { s["user_items"]["1029"]["type"] = 3; },
         "item 1029 type: client 11, server 3"},
        {"forge maps",
         [&](Json& s) {
             s["user_items"]["100100"] = {
                 {"itemId", 100100}, {"num", 1}, {"type", 10}, {"equipId", 1001}};
         },
         "forge map 100100 num: client 0, server 1"},
        {"equipment", [&](Json& s) { add(s["equipments_list"].begin().value()["level"], 1); },
         piece + " level"},
        {"equipment",
         [&](Json& s) {
             s["equipments_list"].begin().value()["property"] = {{"wis", 1}};
         },
         piece + " property"},
        {"equipment", [&](Json& s) { s["equipments_list"].begin().value()["belonging"] = 77; },
         piece + " belonging"},
        {"skills", [&](Json& s) { add(s["skills_list"][0]["level"], 1); }, skill + " level"},
        {"skills", [&](Json& s) { s["skills_list"][0]["property"] = 999; }, skill + " property"},
        {"chapters",
         [&](Json& s) {
             s["skill_block_list"] = Json::array({1003});
             s["user_block_items"] =
                 Json::array({{{"skillId", 1003}, {"blockType", 2}, {"num", 1}}});
         },
         "chapter 1003: client none, server held"},
    };
    for (const Case& c : cases) {
        Json changed = server;
        c.change(changed);
        const auto lines = clientServerDifferences(changed);
        EXPECT_TRUE(names(lines, c.named))
            << c.group << ": " << c.named << " not among " << testing::PrintToString(lines);
    }

    // The client's own side: a held item that its bag's tab no longer lists.
    game::managers::ItemManager::gi().deleteItem(1029, 11);
    EXPECT_TRUE(names(clientServerDifferences(server), "item 1029 in the bag: client no"));
}

}  // namespace
}  // namespace game_test
