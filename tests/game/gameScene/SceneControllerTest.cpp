/*
 * Checks how the scene controller opens, reuses and leaves the scenes in its slots, with recording
 * placeholders standing in for the real ones. A test calls a goto method, then reads from the
 * placeholder which calls it got and in what order, and from the scene layer what is shown. Scenes
 * stay with the controller between openings, so later openings in a test meet the scene an earlier
 * one made, with its recorded calls still in it unless cleared.
 */
#include <gtest/gtest.h>

#include "game/managers/DuplicateManager.h"

#include "game/gameScene/SceneFixture.h"

namespace game_test {
namespace {

using Strings = std::vector<std::string>;

class SceneControllerTest : public SceneFixture {};

// The smallest reply a battle can replay, told apart by its star count.
platform::Json replayable(int stars) {
    auto reply = platform::Json::parse(R"({"battle": {"result": 1, "record": {
        "unit_init": {"attack": [{"cardId": 1, "hp": 10}], "defense": [{"cardId": 2, "hp": 10}]},
        "actions": [[1]]}}})");
    reply["battle"]["star"] = stars;
    return reply;
}

// One way to open a slot from home and what it must cause: disposeLast, that the scene left gets
// disposeScene; saveLast, that the new scene remembers it as lastScene; handed, the calls made on
// the new scene before initialize, in order.
struct Row {
    const char* slot;
    std::function<void(game::gameScene::SceneController*)> open;
    bool disposeLast, saveLast;
    Strings handed;
};

TEST_F(SceneControllerTest, EverySlotIsMadeOnceWithItsSettersAndFlags) {
    using C = game::gameScene::SceneController;
    const std::vector<Row> table = {
        {"equipOffice", [](C* c) { c->gotoEquipOfficeScene(); }, false, false, {}},
        {"equipExchange", [](C* c) { c->gotoEquipExchangeScene(2); }, false, false, {"equipTy"}},
        {"skillOffice", [](C* c) { c->gotoSkillOfficeScene(); }, false, false, {}},
        {"skillExchange", [](C* c) { c->gotoSkillExchangeScene(); }, false, true, {}},
        {"skillSelectPonder", [](C* c) { c->gotoSkillSelectPonderScene(); }, false, true, {}},
        {"equipStrength", [](C* c) { c->gotoEquipStrenScene(1); }, false, true, {"equipVO"}},
        {"skillUpgrade",
         [](C* c) { c->gotoSkillUpgradeScene(1, 7, true); },
         false,
         true,
         {"skillVO", "cardId", "hasTalentSkill"}},
        {"cardTrain", [](C* c) { c->gotoCardTrainScene(1); }, false, true, {"cardVO"}},
        {"cardInheritance",
         [](C* c) { c->gotoCardInherScene(1, 2, 10); },
         false,
         true,
         {"selVO", "type", "comeFrom"}},
        {"cardBreach", [](C* c) { c->gotoCardBreachScene(1); }, false, true, {"cardVO"}},
        {"cardOffice",
         [](C* c) { c->gotoCardOfficeScene("DEFAULT_LIST", 0); },
         true,
         true,
         {"type"}},
        {"campBattle", [](C* c) { c->gotoCampBattleScene(); }, true, false, {}},
        {"duplication", [](C* c) { c->gotoDuplicationScene(); }, true, false, {}},
        {"duelInfo", [](C* c) { c->gotoDuelInfoScene(); }, false, true, {}},
        {"grudge", [](C* c) { c->gotoGrudgeScene(); }, false, true, {}},
        {"allCardShow", [](C* c) { c->gotoAllCardShowScene(); }, false, true, {}},
        {"sendMsg", [](C* c) { c->gotoSendMsgScene(); }, false, true, {}},
        {"setting", [](C* c) { c->gotoSettingScene(); }, false, true, {}},
        {"help", [](C* c) { c->gotoHelpScene(); }, false, true, {}},
        {"about", [](C* c) { c->gotoAboutScene(); }, false, true, {}},
        {"practiceInfo", [](C* c) { c->gotoPracticeInfoScene(); }, false, true, {}},
        {"store", [](C* c) { c->gotoStoreScene(); }, false, true, {}},
        {"package", [](C* c) { c->gotoPackageScene(); }, false, true, {}},
        {"activity", [](C* c) { c->gotoActivityScene(0); }, false, true, {"iconIndex"}},
        {"equipMap", [](C* c) { c->gotoEquipMapScene(); }, false, true, {}},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.slot);
        // Puts home back as the current scene, so that it is the one being left in each row;
        // clearing its calls keeps a disposeScene from an earlier row out of this row's count.
        controller()->backHome();
        home->calls.clear();
        row.open(controller());
        auto* scene = placeholder(row.slot);
        ASSERT_NE(scene, nullptr);
        Strings expected = row.handed;
        // Setters come before initialize and switchIn comes last: the equipExchange row must give
        // equipTy, initialize, switchIn, with nothing between or after.
        expected.insert(expected.end(), {"initialize", "switchIn"});
        EXPECT_EQ(scene->calls, expected);
        EXPECT_EQ(count(home.get(), "disposeScene"), row.disposeLast ? 1 : 0);
        EXPECT_EQ(scene->lastScene(), row.saveLast ? home.get() : nullptr);
        // Home would be listed too if it were still on the layer, so this also proves that it was
        // taken off.
        EXPECT_EQ(onLayer(), Strings{row.slot});
        controller()->backHome();
        row.open(controller());
        EXPECT_EQ(placeholder(row.slot), scene);  // made once
        // Reuse skips the making but not the initializing: two openings, two initialize calls on
        // the same object.
        EXPECT_EQ(scene->initializeCount, 2);
    }
}

TEST_F(SceneControllerTest, CardInheritanceSetsTheCardByType) {
    controller()->gotoCardInherScene(1, 1, 3);
    EXPECT_EQ(placeholder("cardInheritance")->calls[0], "cardVO");
    controller()->backHome();
    // The scene is reused, so without this calls[0] would still be the cardVO of the first
    // opening.
    placeholder("cardInheritance")->calls.clear();
    // Type 5 gets no card setter ahead of type, whereas type 1 sets cardVO and type 2, in the
    // table above, sets selVO.
    controller()->gotoCardInherScene(1, 5, 3);
    EXPECT_EQ(placeholder("cardInheritance")->calls[0], "type");
    EXPECT_EQ(controller()->cardInheritanceComeFrom, 3);
}

TEST_F(SceneControllerTest, CardOfficeTabOneSelectsItsTabAfterTheSwitch) {
    // Must precede the first opening, as the scene is made then. This one does not signal ready on
    // its own, so switchIn is missing from the calls and setLaber is seen to come without waiting
    // for it.
    slowSlot("cardOffice");
    controller()->gotoCardOfficeScene("DEFAULT_LIST", 1);
    EXPECT_EQ(placeholder("cardOffice")->calls, (Strings{"type", "initialize", "setLaber"}));
}

TEST_F(SceneControllerTest, BattleHandOver) {
    int callbacks = 0, overs = 0;
    controller()->battleOverFun = platform::Function([&] { ++overs; });
    controller()->noviceBattle(1);  // before any battle: nothing
    controller()->gotoDuplicationScene();
    auto* stages = placeholder("duplication");
    controller()->gotoBattleScene(
        platform::Value::fromJson(replayable(1)), 1, platform::Function([&] {
            // Runs when the battle is already the current scene and before gotoBattleScene
            // returns, as the count is checked right after it.
            ++callbacks;
            EXPECT_EQ(controller()->currentSnece, controller()->_battleScene);
        }));
    auto* battle = placeholder("battle");
    ASSERT_NE(battle, nullptr);
    EXPECT_EQ(game::managers::DuplicateManager::battleType, 1);
    EXPECT_EQ(game::managers::DuplicateManager::battleData, replayable(1));
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(battle->lastScene(), stages);
    EXPECT_EQ(onLayer(), Strings{"battle"});
    battle->dispatchEventWith("BATTLE_OVER");
    EXPECT_EQ(overs, 1);
    controller()->backLastScene(true);
    EXPECT_EQ(onLayer(), Strings{"duplication"});
    // A second battle reuses the scene, replaces the callback, keeps one listener.
    int second = 0;
    controller()->gotoBattleScene(platform::Value::fromJson(replayable(2)), 2,
                                  platform::Function([&] { ++second; }));
    EXPECT_EQ(placeholder("battle"), battle);
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(game::managers::DuplicateManager::battleType, 2);
    EXPECT_EQ(game::managers::DuplicateManager::battleData, replayable(2));
    battle->dispatchEventWith("BATTLE_OVER");
    // battleOverFun was set once and still serves the second battle; a listener added again would
    // make this 3.
    EXPECT_EQ(overs, 2);
    controller()->noviceBattle(3);
    EXPECT_EQ(battle->calls.back(), "noviceBattle");
}

TEST_F(SceneControllerTest, ABattleThatCannotBeReplayedSwitchesNowhereButCallsBackOnce) {
    int callbacks = 0;
    controller()->gotoDuplicationScene();
    // A plain string holds no battle record. The caller still gets its callback, but no battle
    // scene is made and the stage scene stays on the layer.
    controller()->gotoBattleScene(platform::Value("reply"), 1,
                                  platform::Function([&] { ++callbacks; }));
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(controller()->_battleScene, nullptr);
    EXPECT_EQ(onLayer(), Strings{"duplication"});
}

TEST_F(SceneControllerTest, HooksDoNothingWhileTheirSceneIsAbsent) {
    controller()->noviceEquip(1);
    controller()->noviceStrenEquip(platform::Function([] {}));
    controller()->noviceSelectCard(1);
    controller()->noviceDuplication(0);
    controller()->noviceRecuit(1, platform::Function([] {}));
    for (const auto& slot : Controller::slotNames()) EXPECT_EQ(controller()->scene(slot), nullptr);
    controller()->gotoCardOfficeScene("CHANGE_LIST", 0);
    // With the scene open, 1 becomes a click on a list item and 2 a click on OK. Only the last two
    // calls are compared, because opening the scene recorded its own before them.
    controller()->noviceSelectCard(1);
    controller()->noviceSelectCard(2);
    auto& calls = placeholder("cardOffice")->calls;
    EXPECT_EQ(Strings(calls.end() - 2, calls.end()), (Strings{"onListItemClick", "onOkClick"}));
    controller()->gotoStoreScene();
    bool called = false;
    controller()->noviceRecuit(2, platform::Function([&] { called = true; }));
    // Runs the callback the store scene last received; called turning true shows it is the one
    // passed to noviceRecuit.
    placeholder("store")->lastCallback();
    EXPECT_TRUE(called);
}

}  // namespace
}  // namespace game_test
