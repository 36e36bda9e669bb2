/*
 * Plays whole battles through BattleSceneFixture and checks what the scene shows, books and leaves
 * behind. A test builds a reply, opens it, runs the clock to a phase or to the result, and then
 * often calls the callbacks that the recorded result screen was given. In an action list [1] opens
 * a round, or the finale when it is the third, and [0, [side, fighter, kind], [target, damage]] is
 * one blow. The cases cover loading, rounds, skipping, replays, closing with awards, and the way
 * back to the scene the battle came from.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "BattleSceneFixture.h"
#include "game/RunState.h"
#include "game/gameScene/battle/BatPersonLayer.h"
#include "game/gameScene/battle/BattleInfo.h"
#include "game/gameScene/battle/BattleLast.h"
#include "game/gameScene/battle/EnterField.h"
#include "game/gameScene/battle/manager/BattleControl.h"
#include "game/managers/BattleManager.h"
#include "game/managers/CardManager.h"
#include "game/managers/ItemManager.h"
#include "game/managers/SkillManager.h"
#include "game/model/ItemVo.h"
#include "game/tools/Record.h"
#include "game/tools/TextureCache.h"
#include "game/ui/baseUI/IUserUpgradePan.h"
#include "game/ui/baseUI/SysMsgScroll.h"
#include "game/ui/button/GreenBigButton.h"
#include "platform/Trace.h"

namespace game_test {
namespace {

using game::gameScene::battle::BattleLast;
using Phase = game::gameScene::battle::BattleScene::Phase;
using Values = game::gameScene::battle::IBattleResultScreen::Values;

// Round 1: the player's first fighter fells the rival's first; a rival hits back.
constexpr const char* kOneRound =
    R"([[1], [0, ["attack", 0, 0], [0, 100]], [0, ["defense", 1, 0], [1, 10]]])";
// Round 2 after that: the player's second fighter hits the rival now second (line-up index 2).
constexpr const char* kTwoRounds =
    R"([[1], [0, ["attack", 0, 0], [0, 100]], [1], [0, ["attack", 1, 0], [1, 10]]])";
// A finale after round 2; the action after the third marker is never played.
constexpr const char* kThreeRounds =
    R"([[1], [0, ["attack", 0, 0], [0, 10]], [1], [0, ["attack", 1, 0], [1, 10]], [1],
        [0, ["attack", 2, 0], [2, 50]]])";

class BattleSceneTest : public BattleSceneFixture {};

TEST_F(BattleSceneTest, TheRoundsTheRecordMarksArePlayedAndShownInTheResult) {
    struct Case {
        const char* actions;
        int32_t rounds;
    };
    for (const Case& c : {Case{kOneRound, 1}, Case{kTwoRounds, 2}, Case{kThreeRounds, 3}}) {
        SCOPED_TRACE(c.rounds);
        // resultShown() only looks for a non-empty list, so the last case's result would end the
        // wait at once.
        results.shown.clear();
        play(reply(c.actions));
        ASSERT_NE(scene(), nullptr);
        bool banner2 = false, finale = false, afterThird = false;
        // The lambda runs before each frame step, so a banner or finale that is visible for only
        // part of the battle is still noted.
        ASSERT_TRUE(runUntil([&] {
            // The blow after the third marker would take 50 from the third rival's 100, so a value
            // of 50 tells that it was played.
            afterThird = afterThird || scene()->rivalLayer()->pool()[2]->blood() == 50;
            banner2 = banner2 || (scene()->roundEnter()->roundImg()->visible() &&
                                  scene()->roundEnter()->roundImg()->texture() ==
                                      game::tools::TextureCache::gi()->getTexture("bat_round2"));
            finale = finale || (scene()->batLast() && scene()->batLast()->visible());
            return resultShown();
        }));
        EXPECT_EQ(banner2, c.rounds >= 2);
        EXPECT_EQ(finale, c.rounds == 3);
        ASSERT_EQ(results.shown.size(), 1u);
        EXPECT_EQ(results.shown[0], (Values{c.rounds, 40, 60, 2, true, false}));
        EXPECT_EQ(Controller::gi()->currentSnece, Controller::gi()->_battleScene);
        // Nothing plays on after the result.
        EXPECT_FALSE(afterThird);
        // Another 15 seconds on the clock would let a leftover timer show a second result.
        run(15000);
        EXPECT_EQ(results.shown.size(), 1u);
        results.close();
        EXPECT_EQ(Controller::gi()->currentSnece, stages);
    }
}

TEST_F(BattleSceneTest, AFighterDownInRoundOneSitsOutRoundTwo) {
    play(reply(kTwoRounds));
    // pool() keeps the whole line-up, while useCards() holds the fighters of the current round;
    // the pointer tells the fallen one apart after that list has shrunk.
    auto* fallen = &*scene()->rivalLayer()->pool()[0];
    ASSERT_TRUE(runUntil([&] { return scene()->round() == 2; }));
    const auto& rivals = scene()->rivalLayer()->useCards();
    ASSERT_EQ(rivals.size(), 2u);
    EXPECT_FALSE(fallen->visible());
    for (const auto& f : rivals) EXPECT_NE(f.get(), fallen);
    // The survivors are numbered anew: line-up places 1 and 2 become 0 and 1, and a round 2 action
    // uses these new numbers. maxNum stays at the 3 the side began with.
    EXPECT_EQ(rivals[0]->index(), 0);
    EXPECT_EQ(rivals[1]->index(), 1);
    EXPECT_EQ(scene()->maxNum(), 3);
    ASSERT_TRUE(runUntil([&] { return resultShown(); }));
    // The blow [1, 10] lands on the new index 1, so 100 - 10 = 90; the other survivor is
    // untouched.
    EXPECT_EQ(rivals[1]->blood(), 90);
    EXPECT_EQ(rivals[0]->blood(), 100);
}

// The player's first fighter is hit just before the round 2 marker, so its hit text's tween is
// still running when the fighter's own entry tween of round 2 starts after it; it is not hit
// again. Once the closed scene is let go, no fighter may be kept alive through its own finished
// tween (the sanitizer's leak check finds such a ring at exit; the weak references find it here).
TEST_F(BattleSceneTest, FightersOfAReplayPastRoundOneGoWithTheScene) {
    constexpr const char* kHitBeforeTheMarker =
        R"([[1], [0, ["defense", 0, 0], [0, 10]], [1], [0, ["attack", 1, 0], [1, 10]]])";
    play(reply(kHitBeforeTheMarker));
    // Weak references do not keep the fighters alive, so alive() at the end tells whether
    // something else still does. Three a side make six.
    std::vector<platform::WeakRef<game::gameScene::battle::item::BattleCardItem>> fighters;
    for (auto* layer : {scene()->selfLayer(), scene()->rivalLayer()})
        for (const auto& f : layer->pool()) fighters.emplace_back(f.get());
    ASSERT_EQ(fighters.size(), 6u);
    ASSERT_TRUE(runUntil([&] { return resultShown(); }));
    EXPECT_EQ(results.shown[0].rounds, 2);
    EXPECT_EQ(scene()->selfLayer()->pool()[0]->blood(), 90);
    results.close();
    EXPECT_EQ(Controller::gi()->currentSnece, stages);
    // Gives tweens still running at the close time to finish before their owners are let go.
    run(2000);
    // The scene, its controller and the shared effects let go; the tween engine sweeps.
    results.repeat = results.close = results.awardClose = nullptr;
    // The recorder's callbacks are emptied before this, as a function still held there could keep
    // the scene and its fighters alive past the reset.
    game::resetGame();
    game::gameScene::battle::manager::BattleLayout::destroy();
    run(2000);
    for (size_t i = 0; i < fighters.size(); ++i)
        EXPECT_FALSE(fighters[i].alive()) << "fighter " << i << " outlives its scene";
}

TEST_F(BattleSceneTest, TheBattleBeginsOnlyWhenBothSidesHaveLoaded) {
    // The player's last picture never answers; the rival's side loads in full.
    never.insert("card_3");
    play(reply(kOneRound));
    run(5000);
    EXPECT_EQ(scene()->phase(), Phase::Loading);
    // The mode's callback and the change of scene both wait for the start, so the player stays on
    // the stages until then.
    EXPECT_EQ(modeCallbacks, 0);
    EXPECT_EQ(Controller::gi()->currentSnece, stages);
    // card_13 is the rival's last picture; it was asked for, so what the battle still waits for is
    // the player's side.
    EXPECT_EQ(std::count(asked.begin(), asked.end(), "card_13"), 1);
}

TEST_F(BattleSceneTest, TheReplyIsReadAsTheBattleBegins) {
    auto& cards = game::managers::CardManager::gi();
    cards.initUserCards(Json::parse(R"([{"cid": 7, "level": 1}])"), 7);
    Json data = reply(kOneRound, 3, false);
    // Here deck_info is an object keyed by the card's id, not the array other tests use; level 5
    // is what a booking would write.
    data["deck_info"] = Json::parse(R"({"7": {"cid": 7, "level": 5}})");
    data["target"] = Json::parse(R"({"name": "Vera"})");
    data.erase("add_exp");
    play(data);
    ASSERT_TRUE(runUntil([&] { return scene()->phase() == Phase::Playing; }));
    EXPECT_EQ(modeCallbacks, 1);
    EXPECT_FALSE(frame.header);
    EXPECT_FALSE(frame.footer);
    EXPECT_EQ(scene()->rinfo()->nameTf()->text(), "Vera");
    EXPECT_EQ(scene()->sinfo()->nameTf()->text(), "Ann");
    // A lost battle books no card.
    EXPECT_EQ(game::tools::Record::intField(*cards.getUserCardObj(7), "level"), 1);
    ASSERT_TRUE(runUntil([&] { return resultShown(); }));
    // One round, no experience because add_exp was erased, 60 coins, and the star count 2 taken
    // from the reply although the battle was lost.
    EXPECT_EQ(results.shown[0], (Values{1, 0, 60, 2, false, false}));
}

TEST_F(BattleSceneTest, ABattleFromTheHomePageCoversTheWholeFrameAndComesBackToAWholeHomePage) {
    auto* tips = game::ui::baseUI::SysMsgScroll::gi();
    // Opened straight from the home page, without play(), so the scene to come back to is home.
    // The null callback shows that a caller need not pass one.
    Controller::gi()->gotoBattleScene(platform::Value::fromJson(reply(kOneRound)), 1, nullptr);
    ASSERT_TRUE(runUntil([&] { return scene()->phase() == Phase::Playing; }));
    EXPECT_EQ(Controller::gi()->currentSnece, scene());
    EXPECT_FALSE(frame.mainBg);
    EXPECT_FALSE(frame.header);
    EXPECT_FALSE(frame.sideButtons) << "the side buttons stand over the field";
    EXPECT_FALSE(frame.footer);
    EXPECT_FALSE(tips->visible());
    ASSERT_TRUE(runUntil([&] { return resultShown(); }));
    EXPECT_FALSE(frame.sideButtons) << "the side buttons stand over the result";
    results.close();
    EXPECT_EQ(Controller::gi()->currentSnece, home.get());
    EXPECT_TRUE(frame.mainBg);
    EXPECT_TRUE(frame.header);
    EXPECT_TRUE(frame.sideButtons);
    EXPECT_TRUE(frame.footer);
    EXPECT_TRUE(tips->visible());
}

TEST_F(BattleSceneTest, ClosingOpensTheAwardThenTheGifts) {
    // atClose lists the calls made while close() runs, afterAward those made when the award popup
    // is closed. The first row's award has no num and is opened with 1; in the second the block
    // takes the award's place and no gifts follow.
    struct Case {
        const char* name;
        const char* award;
        const char* block;
        std::vector<std::string> atClose;
        std::vector<std::string> afterAward;
    };
    const Case cases[] = {
        {"award and a piece",
         R"({"type": 1, "id": 5})",
         R"({"type": 1, "item_id": 3, "blockType": 2, "num": 1})",
         {R"(award {"type":1,"id":5,"num":1})", "release"},
         {R"(gifts {"type":1,"item_id":3,"blockType":2,"num":1})"}},
        {"an item alone",
         nullptr,
         R"({"type": 2, "item_id": 3, "num": 2})",
         {R"(award block {"type":2,"item_id":3,"num":2})", "release"},
         {}},
        {"neither", nullptr, nullptr, {"release"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Json data = reply(kOneRound);
        if (c.award) data["award"] = Json::parse(c.award);
        if (c.block) data["block"] = Json::parse(c.block);
        results.calls.clear();
        results.shown.clear();
        results.awardClose = nullptr;
        play(data);
        ASSERT_TRUE(runUntil([&] { return resultShown(); }));
        // Drops the show call, so that only what closing causes is compared.
        results.calls.clear();
        results.close();
        EXPECT_EQ(results.calls, c.atClose);
        // The battle is left at once; the popups stay over the scene returned to.
        EXPECT_EQ(Controller::gi()->currentSnece, stages);
        EXPECT_TRUE(frame.header);
        results.calls.clear();
        if (results.awardClose) results.awardClose();
        EXPECT_EQ(results.calls, c.afterAward);
    }
}

TEST_F(BattleSceneTest, TapsOfAHighVipPlayerToggleTheSkipButton) {
    for (int vip : {3, 2}) {
        SCOPED_TRACE(vip);
        game::managers::UserInfo::gi().vipLevel = vip;
        results.shown.clear();
        play(reply(kOneRound));
        ASSERT_TRUE(runUntil([&] { return scene()->phase() == Phase::Banner; }));
        // The rival's name bar is on the scene: a tap anywhere on it counts.
        tap(60, 30);
        // The first tap shows the button at level 3 and not at level 2; the second tap leaves it
        // hidden for both.
        EXPECT_EQ(scene()->jumpBtn()->visible(), vip == 3);
        tap(60, 30);
        EXPECT_FALSE(scene()->jumpBtn()->visible());
        ASSERT_TRUE(runUntil([&] { return resultShown(); }));
        // Once the result is up, a tap no longer brings the button back, even at level 3.
        tap(60, 30);
        EXPECT_FALSE(scene()->jumpBtn()->visible());
        results.close();
    }
}

TEST_F(BattleSceneTest, ASkipAtAnyPointGivesOneResultAndNothingLater) {
    struct Case {
        const char* name;
        const char* actions;
        // Tells when the skip is made: runUntil stops at the first frame step on which it holds.
        std::function<bool(game::gameScene::battle::BattleScene*)> at;
    };
    const std::vector<Case> cases = {
        {"entry", kOneRound, [](auto* s) { return s->phase() == Phase::Entering; }},
        {"banner", kOneRound, [](auto* s) { return s->phase() == Phase::Banner; }},
        {"skill", R"([[1], [0, ["attack", 0, 2, 301], [0, 30]], [0, ["attack", 1, 0], [1, 10]]])",
         [](auto* s) { return !s->titleTf()->text().empty(); }},
        {"finale", kThreeRounds, [](auto* s) { return s->phase() == Phase::Finale; }},
    };
    int overs = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        results.shown.clear();
        play(reply(c.actions));
        // The listener is added once because the later battles run in the same scene object;
        // adding it for each case would count one end several times.
        if (overs == 0)
            scene()->addEventListener("BATTLE_OVER", platform::Function([&] { ++overs; }));
        const int oversBefore = overs;
        ASSERT_TRUE(runUntil([&] { return c.at(scene()); }));
        tap(60, 30);
        ASSERT_TRUE(scene()->jumpBtn()->visible());
        const auto* button = scene()->jumpBtn();
        // Bounds in stage coordinates put the tap on the middle of the button, so the skip goes
        // through the touch handling and not a direct call.
        const auto bounds = button->getBounds(engineObject->stage());
        tap(bounds.x + bounds.width / 2, bounds.y + bounds.height / 2);
        EXPECT_EQ(results.shown.size(), 1u);
        EXPECT_FALSE(scene()->visible());
        EXPECT_DOUBLE_EQ(frameRate(), 60);
        // Hit points are kept at the skip and compared after 20 more seconds; a blow still waiting
        // on a timer would change them.
        std::vector<int32_t> hp;
        for (auto* layer : {scene()->selfLayer(), scene()->rivalLayer()})
            for (const auto& f : layer->pool()) hp.push_back(f->blood());
        run(20000);
        EXPECT_EQ(results.shown.size(), 1u);
        EXPECT_EQ(overs, oversBefore + 1);
        std::vector<int32_t> later;
        for (auto* layer : {scene()->selfLayer(), scene()->rivalLayer()})
            for (const auto& f : layer->pool()) later.push_back(f->blood());
        EXPECT_EQ(later, hp);
        EXPECT_FALSE(scene()->roundEnter()->running());
        // A skip made before the finale can leave this null, so it is checked before use.
        if (scene()->batLast()) {
            EXPECT_FALSE(scene()->batLast()->running());
        }
        results.close();
    }
}

TEST_F(BattleSceneTest, AReplayAfterASkipStartsCleanAndBooksNothingAgain) {
    Json data = reply(kOneRound);
    data["block"] = Json::parse(R"({"type": 2, "item_id": 3, "num": 2})");
    auto& items = game::managers::ItemManager::gi();
    const auto itemNum = [&] {
        auto vo = items.getAItemVo(3);
        return vo ? vo->num : 0;
    };
    const int32_t before = itemNum();
    play(data);
    // Read before the clock is stepped: the booking is made as the battle is opened, not at its
    // result.
    const int32_t booked = itemNum();
    EXPECT_EQ(booked, before + 2);
    ASSERT_TRUE(runUntil([&] { return scene()->phase() == Phase::Banner; }));
    tap(60, 30);
    scene()->onJumpClick();
    ASSERT_EQ(results.shown.size(), 1u);
    // repeat is the callback the scene gave to show(). It takes the result off, plays the same
    // reply again and runs the mode's callback a second time, but books nothing.
    results.repeat();
    EXPECT_TRUE(scene()->visible());
    EXPECT_EQ(results.calls.back(), "takeOff");
    ASSERT_TRUE(runUntil([&] { return results.shown.size() == 2; }));
    EXPECT_EQ(modeCallbacks, 2);
    EXPECT_EQ(itemNum(), booked);
    // The replay played the record from its first action.
    EXPECT_EQ(scene()->rivalLayer()->pool()[0]->blood(), 0);
}

// A development replay of a saved reply shows the battle and its result, and books none of
// its rewards: the server gave nothing this time. The next battle of the game books again.
TEST_F(BattleSceneTest, ADevelopmentReplayShowsTheBattleAndBooksNothing) {
    auto& cards = game::managers::CardManager::gi();
    cards.initUserCards(Json::parse(R"([{"cid": 7, "cardId": 1, "level": 1}])"), 7);
    Json data = reply(kOneRound);
    data["deck_info"] = Json::parse(R"([{"cid": 7, "cardId": 1, "level": 5}])");
    data["block"] = Json::parse(R"({"type": 2, "item_id": 3, "num": 2})");
    data["award"] = Json::parse(R"({"type": "skill", "num": 1, "info": {"id": 40}})");
    auto& items = game::managers::ItemManager::gi();
    const auto itemNum = [&] {
        auto vo = items.getAItemVo(3);
        return vo ? vo->num : 0;
    };
    const int32_t before = itemNum();
    // The steps of play(), with replayBattle in place of gotoBattleScene.
    Controller::gi()->gotoDuplicationScene();
    stages = Controller::gi()->scene("duplication");
    Controller::gi()->replayBattle(platform::Value::fromJson(data), 1,
                                   platform::Function([this] { ++modeCallbacks; }));
    ASSERT_TRUE(runUntil([&] { return resultShown(); }));
    EXPECT_EQ(modeCallbacks, 1);
    EXPECT_EQ(results.shown[0], (Values{1, 40, 60, 2, true, false}));
    EXPECT_EQ(itemNum(), before);
    EXPECT_EQ(game::tools::Record::intField(*cards.getUserCardObj(7), "level"), 1);
    // The award would have added skill 40, so finding nothing shows that awards are held back as
    // well as items and cards.
    EXPECT_EQ(game::managers::SkillManager::gi().getSkillInfo(40), nullptr);
    EXPECT_TRUE(game::managers::DuplicateManager::battleReplayed)
        << "the result panel shows the reply's cards";
    results.close();

    // The same data opened the ordinary way gives before + 2 and level 5, so the replay has not
    // left booking switched off.
    play(data);
    EXPECT_EQ(itemNum(), before + 2) << "a battle of the game books its reply";
    EXPECT_FALSE(game::managers::DuplicateManager::battleReplayed);
    EXPECT_EQ(game::tools::Record::intField(*cards.getUserCardObj(7), "level"), 5);
}

TEST_F(BattleSceneTest, ALevelUpOpensItsPopupOnceWithTheResult) {
    struct UpgradeDouble : game::ui::baseUI::IUserUpgradePan {
        void openPopUp(const Json&) override {}
        void setUpgradePan() override {}
        void addPopUp() override { ++shown; }
        int shown = 0;
    } popup;
    game::ui::baseUI::IUserUpgradePan::install(&popup);
    game::Global::hasLevelUp = true;
    play(reply(kOneRound));
    ASSERT_TRUE(runUntil([&] { return resultShown(); }));
    EXPECT_EQ(popup.shown, 1);
    EXPECT_FALSE(game::Global::hasLevelUp);
    // The flag was cleared with the first result, so the repeated battle finds no level-up to
    // announce.
    results.repeat();
    ASSERT_TRUE(runUntil([&] { return results.shown.size() == 2; }));
    EXPECT_EQ(popup.shown, 1);
    // popup is a local object, so its address is taken out before the test returns.
    game::ui::baseUI::IUserUpgradePan::install(nullptr);
}

// The player's first fighter, with a will that would outweigh the rival's whole side, falls in
// round 2: the finale counts the survivors only, so it shows the rival ahead, as the reply's
// loss says.
TEST_F(BattleSceneTest, AFighterFelledInRoundTwoCountsNothingInTheFinale) {
    // Round 1 takes 1 from the first rival, leaving 99. Round 2 takes 10 from the player's first
    // fighter, whose hit points are set to 10 below, and the third marker opens the finale.
    Json data = reply(R"([[1], [0, ["attack", 0, 0], [0, 1]], [1],
                          [0, ["defense", 0, 0], [0, 10]], [1]])",
                      2, false);
    Json& units = data["battle"]["record"]["unit_init"];
    units["attack"][0]["hp"] = 10;
    // If the fallen fighter counted, this will would bring the player to 1101 against 299 and turn
    // the finale round.
    units["attack"][0]["will"] = 1000;
    units["attack"][1]["will"] = 1;
    for (Json& rival : units["defense"]) rival["will"] = 50;
    data["battle"]["star"] = 0;
    play(data);
    ASSERT_TRUE(runUntil([&] { return scene()->batLast() && scene()->batLast()->running(); }));
    const BattleLast* last = scene()->batLast();
    // A sum adds the hit points and will of those still standing: 100 + 1 = 101 against 99 + 50 +
    // 100 + 50 = 299.
    EXPECT_EQ(last->selfSum(), 100 + 1);
    EXPECT_EQ(last->rivalSum(), 99 + 50 + 100 + 50);
    EXPECT_FALSE(BattleLast::selfAhead(last->selfSum(), last->rivalSum()));
    // The side that is behind gets the short time and the side ahead the long one.
    EXPECT_EQ(last->selfTime(), BattleLast::SHORT_SECONDS);
    EXPECT_EQ(last->rivalTime(), BattleLast::LONG_SECONDS);
    ASSERT_TRUE(runUntil([&] { return resultShown(); }));
    EXPECT_FALSE(results.shown[0].win);
}

TEST_F(BattleSceneTest, TheTutorialClosesTheBattleOrTheAwardPopup) {
    Json data = reply(kOneRound);
    data["award"] = Json::parse(R"({"type": 1, "id": 5})");
    play(data);
    ASSERT_TRUE(runUntil([&] { return resultShown(); }));
    // With 1 the battle closes as it would from the result screen; with 2 the call goes on to the
    // award popup, which stays open after the battle is left.
    Controller::gi()->noviceBattle(1);
    EXPECT_EQ(Controller::gi()->currentSnece, stages);
    Controller::gi()->noviceBattle(2);
    EXPECT_EQ(results.calls.back(), "noviceCloseAward");
    // A second close does nothing.
    const auto calls = results.calls;
    Controller::gi()->noviceBattle(1);
    EXPECT_EQ(results.calls, calls);
}

TEST_F(BattleSceneTest, WithoutAResultScreenTheBattleSaysSoAndCloses) {
    // Takes out the screen SetUp installed; the next test's SetUp installs its own again.
    game::gameScene::battle::IBattleResultScreen::install(nullptr);
    platform::TraceCapture traces;
    play(reply(kOneRound));
    ASSERT_TRUE(runUntil([&] { return scene()->phase() == Phase::Playing; }));
    // No close callback is called here: with no screen to wait for, the scene goes back to the
    // stages by itself.
    ASSERT_TRUE(runUntil([&] { return Controller::gi()->currentSnece == stages; }));
    EXPECT_TRUE(traces.contains("IBattleResultScreen is not installed"));
}

}  // namespace
}  // namespace game_test
