/*
 * Drives the forge page and its map chooser the way a player would: stored state is edited on the
 * server side, a new sign-in brings it to the client, and taps then lead from page to chooser and
 * back. The choice travels through static members of ForgeActivityPan, where -1 stands for no
 * choice, so it survives between visits to the chooser. The tests follow one map from selection to
 * the forged piece, feed damaged recipe tables to recipeOf, and check that maps stored with or
 * without their equipment id are both listed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "engine/text/TextField.h"
#include "game/ServerStateCheck.h"
#include "game/gameScene/activity/ChapterForgeFixture.h"
#include "game/gameScene/activity/forge/ForgeActivityPan.h"
#include "game/gameScene/activity/forge/ForgeEMapScene.h"
#include "game/items/EquipmentItemIcon.h"
#include "game/items/PropsItem.h"
#include "game/items/TextBgItem.h"
#include "game/managers/ItemManager.h"
#include "game/ui/button/GreenBigButton.h"
#include "support/MutatedTexts.h"
#include "tools/server/BattleRewards.h"
#include "tools/server/ConfigFiles.h"
#include "tools/server/LotteryRoutes.h"

namespace game_test {
namespace {

using game::gameScene::SceneController;
using game::gameScene::activity::forge::ForgeActivityPan;
using game::gameScene::activity::forge::ForgeEMapScene;

class ForgeTest : public ChapterForgeFixture {
protected:
    // Two equipments of rarity C (recipe 4 of 1027 and 2 of 1028).
    static std::pair<int32_t, int32_t> rarityCEquipments() {
        // The whole table is scanned and the first two matches in row order are used. With fewer
        // than two matches the pair is (0, 0), which ASSERT_GT(second, 0) in the callers turns
        // into a clear failure.
        std::vector<int32_t> ids;
        game::tools::Record::forEachRow(
            game::tools::Config::gi().equipments, [&](const std::string& key, const Json& row) {
                if (game::tools::Record::textField(row, "rarity") == "C")
                    ids.push_back(std::stoi(key));
            });
        return ids.size() >= 2 ? std::make_pair(ids[0], ids[1]) : std::make_pair(0, 0);
    }
    // The player owns the materials and one map of each equipment.
    void shapeBag(int32_t first, int32_t second, int n1027, int n1028) {
        // Both material records are replaced, not added to, so the counts are exact whatever the
        // player owned before.
        editStored([&](Json& state) {
            state["user_items"]["1027"] = Json{{"itemId", 1027}, {"num", n1027}, {"type", 2}};
            state["user_items"]["1028"] = Json{{"itemId", 1028}, {"num", n1028}, {"type", 2}};
            // A map's item id is its equipment's id times 100, so equipment 12 would have map
            // 1200; the checks on rowItemId rely on this.
            for (int32_t equipment : {first, second})
                state["user_items"][std::to_string(equipment * 100)] = Json{
                    {"itemId", equipment * 100}, {"num", 1}, {"type", 10}, {"equipId", equipment}};
        });
        // The edit touches only the stored state, so the client has to sign in again to see it.
        relogin();
    }
    // Type 5 sits at panel index 4. The result is null if another kind of panel is there, so
    // callers assert it before use.
    ForgeActivityPan* openForge() {
        SceneController::gi()->gotoActivityScene(5);
        settle();
        return dynamic_cast<ForgeActivityPan*>(hub()->panelAt(4));
    }
    ForgeEMapScene* chooser() {
        return dynamic_cast<ForgeEMapScene*>(SceneController::gi()->scene("equipMap"));
    }
    // Taps the slot and lays the chooser's list out.
    ForgeEMapScene* openChooser(ForgeActivityPan* pan) {
        tapOn(pan->drawItem());
        settle();
        auto* scene = chooser();
        // Validating lays the list out at once, so its rows can be read and tapped straight after
        // this call.
        if (scene && scene->cardList()) scene->cardList()->validate();
        return scene;
    }
    void ok(ForgeEMapScene* scene) {
        tapOn(scene->okBtn());
        settle();
    }
    // Each plate reads owned/needed: with 5 and 3 owned and a recipe of 4 and 2 the result is "5/4
    // 3/2", and without a map both needs are 0.
    static std::string plates(ForgeActivityPan* pan) {
        return pan->numTf1()->textTf()->text() + " " + pan->numTf2()->textTf()->text();
    }
    // Empty when no text field exists yet, so it can be called before anything has flown.
    static std::string flown() {
        auto* tf = game::tools::AlertManager::gi()->langTf();
        return tf ? tf->text() : "";
    }
};

TEST_F(ForgeTest, AMapChosenInTheChooserShowsItsRecipeAndForgesTheEquipment) {
    playOnTheMainPage("forge");
    const auto [first, second] = rarityCEquipments();
    ASSERT_GT(second, 0);
    // One more of each material than the recipe takes, so exactly 1 and 1 must remain after a
    // single forging; a second one would show.
    shapeBag(first, second, 5, 3);
    auto* pan = openForge();
    ASSERT_NE(pan, nullptr) << "the wiring builds the forge for type 5";
    EXPECT_EQ(plates(pan), "5/0 3/0");
    expectLayoutOk(game::Global::gameLayer.get(), "the forge");

    // No map: a flying text, nothing sent.
    tapOn(pan->forgeBtn());
    settle();
    EXPECT_EQ(flown(), "您还没有锻造图，去参加活动获得");
    EXPECT_EQ(asked("/equipment/mergeEquipment"), 0u);
    play(3000);  // the flying text leaves the slot

    auto* scene = openChooser(pan);
    ASSERT_NE(scene, nullptr) << "the wiring registers the chooser for \"equipMap\"";
    EXPECT_EQ(SceneController::gi()->currentSnece, scene);
    ASSERT_EQ(scene->rowCount(), 2u);
    EXPECT_EQ(scene->itemIdx(), -1);
    expectLayoutOk(game::Global::gameLayer.get(), "the forge map chooser");
    // A second tap clears a row; another row moves the choice.
    scene->onListItemClick(0);
    scene->onListItemClick(0);
    EXPECT_FALSE(scene->rowSelected(0));
    EXPECT_EQ(scene->itemIdx(), -1);
    tapOn(scene->row(1));
    tapOn(scene->row(0));
    EXPECT_TRUE(scene->rowSelected(0));
    EXPECT_FALSE(scene->rowSelected(1));
    // The ids are read from the row because the order of the list is not assumed; the end of the
    // test works out which map is left.
    const int32_t chosen = scene->rowEquipId(0);
    const int32_t mapItem = scene->rowItemId(0);
    EXPECT_EQ(mapItem, chosen * 100);
    ok(scene);
    EXPECT_EQ(SceneController::gi()->currentSnece, hub());
    EXPECT_EQ(ForgeActivityPan::equipId, chosen);
    EXPECT_EQ(ForgeActivityPan::itemId, mapItem);
    EXPECT_FALSE(ForgeActivityPan::hasRefresh) << "the hub handed the choice over";
    EXPECT_EQ(plates(pan), "5/4 3/2");
    expectLayoutOk(game::Global::gameLayer.get(), "the forge with a map");

    // A reply without the new piece books nothing and keeps the choice.
    pan->onResult(platform::Value::fromJson(Json::object()));
    // The empty reply must leave the choice in place, since the real forging below still depends
    // on it.
    EXPECT_EQ(ForgeActivityPan::equipId, chosen);
    EXPECT_FALSE(pan->equip()->visible());

    // Two quick taps forge once.
    doubleTapOn(pan->forgeBtn());
    settle();
    // The count covers the whole test, so it also proves that the earlier tap without a map sent
    // nothing.
    EXPECT_EQ(asked("/equipment/mergeEquipment"), 1u);
    EXPECT_EQ(flown(), "锻造成功");
    EXPECT_TRUE(pan->equip()->visible());
    EXPECT_EQ(ForgeActivityPan::equipId, -1);
    EXPECT_EQ(pan->shownEquipId(), -1);
    // 5 - 4 and 3 - 2 leave one of each, and the needs fall back to 0 because the choice was
    // cleared.
    EXPECT_EQ(plates(pan), "1/0 1/0");
    // The client may either drop the used map or keep it with a count of 0; both count as used.
    const auto map = game::managers::ItemManager::gi().getAItemVo(mapItem);
    EXPECT_TRUE(!map || map->num == 0) << "the map is used";
    EXPECT_EQ(stored()["user_items"]["1027"]["num"], 1);
    play(3000);
    expectLayoutOk(game::Global::gameLayer.get(), "the forged equipment");
    expectClientMatchesServer("the forged equipment");

    // The used map's row is gone: nothing is selected, OK clears the choice.
    scene = openChooser(pan);
    EXPECT_FALSE(pan->equip()->visible()) << "the slot's tap hides the forged piece";
    ASSERT_EQ(scene->rowCount(), 1u);
    EXPECT_EQ(scene->itemIdx(), -1);
    scene->onListItemClick(0);
    ok(scene);
    EXPECT_EQ(ForgeActivityPan::itemId, (chosen == first ? second : first) * 100);
    // The remembered map is selected again.
    scene = openChooser(pan);
    // The chooser selects the row of the stored choice when it opens, so the next click clears it
    // and OK then writes -1 to both ids.
    EXPECT_TRUE(scene->rowSelected(0));
    scene->onListItemClick(0);
    ok(scene);
    EXPECT_EQ(ForgeActivityPan::equipId, -1);
    EXPECT_EQ(ForgeActivityPan::itemId, -1);
    expectClientMatchesServer("the end");
}

// The turntable never gives the item whose picture the forge shows for every map.
TEST(ForgeMapPictureTest, TheTurntableKnowsThePictureTheForgeShowsForMaps) {
    // Client and server each have their own constant for this picture, and only this check ties
    // the two together.
    EXPECT_EQ(game::gameScene::activity::forge::ForgeActivityPan::MAP_PICTURE,
              tools::server::LotteryRoutes::mapPictureId);
}

TEST_F(ForgeTest, RecipesReadDamagedTablesAsNothingNeeded) {
    playOnTheMainPage("forge-recipes");
    auto& config = game::tools::Config::gi();
    // A copy of the shared table, put back at the end so that later tests read the real recipes.
    const Json table = config.equipmentMerge;
    const auto [first, second] = rarityCEquipments();
    EXPECT_EQ(ForgeActivityPan::recipeOf(first), std::make_pair(4, 2));
    EXPECT_EQ(ForgeActivityPan::recipeOf(-5), std::make_pair(0, 0));
    int read = 0;
    for (const auto& text : testing_support::mutatedTexts(table.dump(), 3000, 68)) {
        // Parsing without exceptions turns broken text into a discarded value, so recipeOf also
        // has to cope with a table that is no object at all.
        config.equipmentMerge = Json::parse(text, nullptr, false);
        const auto [n1, n2] = ForgeActivityPan::recipeOf(second);
        ASSERT_GE(n1, 0);
        ASSERT_GE(n2, 0);
        read += n1 > 0;
    }
    // Some damaged tables must still yield a need; otherwise the loop could pass with recipeOf
    // returning 0 for everything.
    EXPECT_GT(read, 0);
    config.equipmentMerge = Json::object({{"C", {{"1", {{"1028", 3}}}}}});
    EXPECT_EQ(ForgeActivityPan::recipeOf(first).first, 0) << "a missing material needs 0";
    config.equipmentMerge = table;
}

// Maps held before a sign-in are listed after it: one the server granted (it keeps the
// equipment the map forges), and one stored without it by an earlier server (the client reads
// it from the items table).
TEST_F(ForgeTest, MapsHeldBeforeASignInAreListedAfterIt) {
    playOnTheMainPage("forge-maps");
    const auto equipments = rarityCEquipments();
    const int32_t first = equipments.first, second = equipments.second;
    ASSERT_GT(second, 0);
    const tools::server::ConfigFiles config(std::filesystem::path(GAMEDATA_DIR) / "server" /
                                            "config");
    editStored([&](Json& state) {
        // This map goes through the server's own granting code, while the next one is written by
        // hand without equipId to give the older record shape.
        tools::server::BattleRewards::addItem(config, state, first * 100, 1, 0);
        state["user_items"][std::to_string(second * 100)] =
            Json{{"itemId", second * 100}, {"num", 1}, {"type", 10}};
    });
    EXPECT_EQ(stored()["user_items"][std::to_string(first * 100)]["equipId"], first);
    relogin();
    auto* pan = openForge();
    ASSERT_NE(pan, nullptr);
    auto* scene = openChooser(pan);
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->rowCount(), 2u);
    // Compared as a set, because the order of the two rows does not matter here.
    std::set<int32_t> listed{scene->rowEquipId(0), scene->rowEquipId(1)};
    EXPECT_EQ(listed, (std::set<int32_t>{first, second}));
    expectLayoutOk(game::Global::gameLayer.get(), "the forge map chooser after a sign-in");
    ok(scene);
    expectClientMatchesServer("the end");
}

}  // namespace
}  // namespace game_test
