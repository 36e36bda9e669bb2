/*
 * Plays the battle's attack effects on a test clock and checks what is on show partway through,
 * when the callbacks come and which hit points remain. The fixture prepares the animation engine,
 * a layer and cached clips, and builds the fighters standing on that layer. Each test starts one
 * attack through the shared EffectControl, advances time in steps and looks at the state between
 * them. The clips must be cached before an attack starts, and a fighter's home position must be
 * set before the effect moves it.
 */
#include <gtest/gtest.h>

#include "FighterFixture.h"
#include "engine/core/Engine.h"
#include "game/gameScene/battle/manager/BattleLayout.h"
#include "game/gameScene/battle/manager/EffectControl.h"
#include "game/managers/AnimationManager.h"
#include "game/tools/AnimationCache.h"
#include "platform/display/Stage.h"
#include "toolkit/textures/Scale9Textures.h"
#include "vex/anim/Anim.h"
#include "vex/anim/AnimUpdateManager.h"

namespace game_test {
namespace {

using game::gameScene::battle::manager::EffectControl;
using Clip = vex::anim::display::AnimMovieClip;

class EffectControlTest : public FighterFixture {
protected:
    // The reset comes before init, so what init sets up for this test is not wiped again.
    void SetUp() override {
        FighterFixture::SetUp();
        vex::anim::AnimUpdateManager::resetForTesting();
        vex::anim::Anim::init(nativeStage.get());
        // Every name gets the same grid, a 40 by 40 centre starting 30 in from the top left.
        game::ui::WidgetAssets::scale9BgUI = [this](const std::string& name) {
            return platform::make<toolkit::textures::Scale9Textures>(
                texture(name).get(), platform::geom::Rectangle(30, 30, 40, 40));
        };
        layer = platform::make<engine::display::Sprite>();
        // Six frames keep the hit short enough to be over within the 200 ms the normal hit test
        // allows it.
        if (withClips)
            for (const char* name : {"battle", "skillhuo"}) clip(name, 6);
    }
    // The animation state is reset while the base fixture, whose stage it was initialised with, is
    // still up.
    void TearDown() override {
        vex::anim::AnimUpdateManager::resetForTesting();
        FighterFixture::TearDown();
    }
    // Whether the hit clips are in the animation cache.
    bool withClips = true;
    // A clip of frames empty frames, cached under name.
    Clip* clip(const std::string& name, int frames) {
        // The clip's length is the number of entries, so each frame needs its own empty array.
        auto json = platform::Json::array();
        for (int i = 0; i < frames; ++i) json.push_back(platform::Json::array());
        auto made = platform::make<Clip>(json, platform::Json::array(), Clip::Pools{});
        made->stop();
        game::tools::AnimationCache::gi()->cacheAnimation(name, made.get());
        // The local reference ends here, so the returned pointer relies on the cache holding this
        // same object.
        return made.get();
    }
    // Places a fighter by side and index: index 1 stands at x 150, with y 480 for the player's
    // side and 300 for the rival's. posX and posY are the home position that the tests expect a
    // fighter to return to.
    platform::Ref<Fighter> fighter(bool self, int32_t index, int32_t hp = 100) {
        auto f = platform::make<Fighter>(self);
        records.push_back(record(5001 + index, hp, 1, index));
        f->setCardInfo(records.back().get());
        // Runs the work posted so far before the fighter is positioned and used.
        loop().runPosted();
        f->posX = 100 + 50 * index;
        f->posY = self ? 480 : 300;
        f->setX(f->posX);
        f->setY(f->posY);
        layer->addChild(f.get());
        return f;
    }
    // Read from the native stage, because a skill clip changes the rate for the whole stage while
    // it plays.
    static double frameRate() {
        return engine::core::Engine::current()->nativeStage()->frameRate();
    }
    EffectControl& effects() { return *EffectControl::gi(); }

    platform::Ref<engine::display::Sprite> layer;
    std::vector<platform::Ref<Record>> records;
};

TEST_F(EffectControlTest, ARivalsNormalHitTiltsAndShowsTheClipUpsideDown) {
    auto attacker = fighter(false, 0);
    auto defender = fighter(true, 0);
    int done = 0;
    effects().normalAttack(
        attacker.get(), defender.get(), 30, [&] { ++done; }, false);
    // 54 pi is about 169.646, so the expected tilt is about 0.354 radians; the next 50 ms swing it
    // to the opposite side and the third return it to 0.
    loop().advance(50);
    // The engine folds 170 into [-pi, pi].
    EXPECT_NEAR(attacker->rotation(), 170 - 54 * M_PI, 1e-9);
    loop().advance(50);
    EXPECT_NEAR(attacker->rotation(), -(170 - 54 * M_PI), 1e-9);
    loop().advance(50);
    EXPECT_DOUBLE_EQ(attacker->rotation(), 0);
    auto* hit = effects().attAnim();
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->parent(), defender.get());
    EXPECT_DOUBLE_EQ(hit->y(), 0);
    EXPECT_DOUBLE_EQ(hit->scaleY(), -1);
    EXPECT_DOUBLE_EQ(hit->x(), 20);
    run(200);
    EXPECT_EQ(effects().attAnim(), nullptr);
    EXPECT_EQ(defender->hpTxt()->text(), "70");
    run(400);
    EXPECT_EQ(done, 1);
}

TEST_F(EffectControlTest, ACriticalHitSwellsThroughTheHitAndShrinksBeforeTheCallback) {
    // Takes the name of the six-frame clip from SetUp, with 30 frames so that the hit is still on
    // show at 800 ms.
    clip("battle", 30);
    auto attacker = fighter(true, 1);
    auto defender = fighter(false, 1);
    int done = 0;
    double scaleAtDone = 0;
    effects().critAttack(
        attacker.get(), defender.get(), 40,
        [&] {
            ++done;
            // Taken inside the callback, since a scale read after the run could not tell whether
            // the shrinking came first.
            scaleAtDone = attacker->scaleX();
        },
        true);
    run(200);
    EXPECT_DOUBLE_EQ(attacker->scaleX(), 1.2);
    run(600);
    EXPECT_DOUBLE_EQ(attacker->scaleY(), 1.2);
    ASSERT_NE(effects().attAnim(), nullptr);
    EXPECT_DOUBLE_EQ(effects().attAnim()->y(), 130);
    EXPECT_DOUBLE_EQ(effects().attAnim()->scaleY(), 1);
    EXPECT_DOUBLE_EQ(attacker->scaleX(), 1.2);
    run(1000);
    EXPECT_EQ(done, 1);
    EXPECT_DOUBLE_EQ(scaleAtDone, 1);
    EXPECT_EQ(defender->hpTxt()->text(), "60");
}

TEST_F(EffectControlTest, ASkillPlaysItsAliasedClipWithFireBehindTheUser) {
    auto* skillClip = clip("skill_2009", 10);
    auto attacker = fighter(true, 0);
    auto defender = fighter(false, 0);
    std::vector<std::string> steps;
    // The second pass shows that the first left nothing behind that blocks a repeat; two hits of
    // 25 take 100 down to 50.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        effects().singleSkillAttack(
            layer.get(), attacker.get(), defender.get(), 3005, 25, true,
            [&] { steps.push_back("lay"); }, [&] { steps.push_back("end"); });
        run(520);
        EXPECT_EQ(steps.back(), "lay");
        EXPECT_EQ(effects().cardSkillBef()->parent(), layer.get());
        EXPECT_FALSE(attacker->visible());
        // By 3520 ms the portrait band is gone and the clip plays at 24 frames a second, where its
        // ten frames last about 417 ms.
        run(3000);
        EXPECT_EQ(effects().cardSkillBef()->parent(), nullptr);
        EXPECT_EQ(effects().skillAnim(), skillClip);
        EXPECT_EQ(skillClip->parent(), layer.get());
        EXPECT_DOUBLE_EQ(skillClip->y(), 700);
        EXPECT_DOUBLE_EQ(frameRate(), 24);
        ASSERT_NE(effects().huoBg(), nullptr);
        EXPECT_EQ(effects().huoBg()->parent(), attacker.get());
        // Index 0 draws the fire beneath the user's other children.
        EXPECT_EQ(attacker->getChildIndex(effects().huoBg()), 0);
        run(1500);
        EXPECT_DOUBLE_EQ(frameRate(), 60);
        EXPECT_EQ(effects().huoBg(), nullptr);
        EXPECT_EQ(steps.back(), "end");
        EXPECT_DOUBLE_EQ(attacker->x(), attacker->posX);
        EXPECT_DOUBLE_EQ(defender->y(), defender->posY);
    }
    EXPECT_EQ(defender->hpTxt()->text(), "50");
    EXPECT_EQ(steps, (std::vector<std::string>{"lay", "end", "lay", "end"}));
}

TEST_F(EffectControlTest, AGroupSkillGoesBackAfterTheFirstHitEndsAndCallsBackOnce) {
    auto user = fighter(true, 0);
    std::vector<platform::Ref<Fighter>> targets{fighter(false, 0), fighter(false, 1),
                                                fighter(false, 2)};
    int ended = 0;
    // No clip of its own: the hits follow the band at once. Target 1 has no pair.
    const auto hurts = platform::Json::parse(R"([[0, 10], "junk", [2, 30], ["1", 99], [2, 5]])");
    effects().groupSkillAttack(layer.get(), user.get(), targets, 0, 4444, hurts, true, nullptr,
                               [&] { ++ended; });
    run(520 + 3000);
    EXPECT_DOUBLE_EQ(frameRate(), 60);
    // A hit during the first one's knock-back ends that first: the way back starts at once.
    targets[2]->onHurt(nullptr, 0);
    run(600);
    EXPECT_EQ(ended, 1);
    // The first matching pair counts: target 2 loses 30 and not the later 5, while the string "1"
    // does not match target 1, which keeps its 100.
    EXPECT_EQ(targets[0]->hpTxt()->text(), "90");
    EXPECT_EQ(targets[1]->hpTxt()->text(), "100");
    EXPECT_EQ(targets[2]->hpTxt()->text(), "70");
    run(1000);
    EXPECT_EQ(ended, 1);
    EXPECT_DOUBLE_EQ(user->y(), user->posY);
    EXPECT_EQ(EffectControl::getGrouCutHp(hurts, 1), 0);
    // A negative amount counts as 0, so a hit cannot heal; in the next case 1.0 matches index 1
    // and 7.9 is cut to 7.
    EXPECT_EQ(EffectControl::getGrouCutHp(platform::Json::parse("[[1, -5]]"), 1), 0);
    EXPECT_EQ(EffectControl::getGrouCutHp(platform::Json::parse("[[1.0, 7.9]]"), 1), 7);
}

TEST_F(EffectControlTest, StoppingDuringThePortraitBandLeavesNothingRunning) {
    clip("skill_77", 10);
    auto user = fighter(true, 0);
    std::vector<platform::Ref<Fighter>> targets{fighter(false, 0)};
    int calls = 0;
    effects().groupSkillAttack(
        layer.get(), user.get(), targets, 0, 77, platform::Json::parse("[[0, 5]]"), true,
        [&] { ++calls; }, [&] { ++calls; });
    run(1000);
    // Only the first callback has run by now; the count must still be 1 after the stop, so the end
    // callback is dropped.
    EXPECT_EQ(calls, 1);
    auto* band = effects().cardSkillBef();
    ASSERT_NE(band, nullptr);
    // Remembered to show that the slide stops too: the picture must be at the same x six seconds
    // later.
    const double slideX = band->img()->x();
    effects().destroyAll();
    EXPECT_EQ(band->parent(), nullptr);
    EXPECT_DOUBLE_EQ(frameRate(), 60);
    run(6000);
    EXPECT_EQ(calls, 1);
    EXPECT_DOUBLE_EQ(band->img()->x(), slideX);
    EXPECT_EQ(effects().skillAnim(), nullptr);
    EXPECT_EQ(targets[0]->hpTxt()->text(), "100");
}

TEST_F(EffectControlTest, StoppingANormalHitStopsItsTimer) {
    auto attacker = fighter(true, 0);
    auto defender = fighter(false, 0);
    int done = 0;
    effects().normalAttack(
        attacker.get(), defender.get(), 30, [&] { ++done; }, true);
    // Stops in mid-tilt, before the damage is applied, so the rotation must be put back at once
    // and the hit points stay at 100.
    loop().advance(50);
    effects().destroyAll();
    EXPECT_DOUBLE_EQ(attacker->rotation(), 0);
    run(1000);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(effects().attAnim(), nullptr);
    EXPECT_EQ(defender->hpTxt()->text(), "100");
}

class EffectControlWithoutClipsTest : public EffectControlTest {
protected:
    // Set in the constructor because SetUp, which reads the flag, runs after it.
    EffectControlWithoutClipsTest() { withClips = false; }
};

TEST_F(EffectControlWithoutClipsTest, AMissingHitClipStillHits) {
    auto attacker = fighter(true, 0);
    auto defender = fighter(false, 0);
    int done = 0;
    effects().normalAttack(
        attacker.get(), defender.get(), 30, [&] { ++done; }, true);
    run(600);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(defender->hpTxt()->text(), "70");
    // 3021 borrows another skill's clip, while 3022 has no alias and comes back unchanged.
    EXPECT_EQ(EffectControl::animationId(3021), 2026);
    EXPECT_EQ(EffectControl::animationId(3022), 3022);
}

}  // namespace
}  // namespace game_test
