/*
 * Checks how AnimationManager loads packed animation files, makes clips from them on request and
 * reads pictures only when a clip needs them. The first gi() starts loading, and the test loop has
 * to run before getAnimationAnim can give a clip. Clips then live in the shared AnimationCache,
 * and a picture can be released only when no clip holds it. The manager, the cache and the list of
 * driven clips are global, so the fixture resets them around each test and writes its files before
 * the manager is first asked for.
 */
#include "game/managers/AnimationManager.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/RunningEngineFixture.h"
#include "engine/display/Image.h"
#include "engine/display/Sprite.h"
#include "engine/display/Stage.h"
#include "engine/textures/ConcreteTexture.h"
#include "engine/textures/Texture.h"
#include "engine/utils/AssetManager.h"
#include "game/Animation.h"
#include "game/RunState.h"
#include "game/gameScene/battle/manager/EffectControl.h"
#include "game/gameScene/battle/result/ResultDuiAnim.h"
#include "game/managers/AnimationPictures.h"
#include "game/managers/MediaFolder.h"
#include "game/tools/AnimationCache.h"
#include "platform/Trace.h"
#include "platform/Value.h"
#include "platform/display/BitmapData.h"
#include "platform/filesystem/File.h"
#include "platform/utils/ByteArray.h"
#include "support/PictureFiles.h"
#include "vex/VexRootClass.h"
#include "vex/anim/Anim.h"
#include "vex/anim/AnimUpdateManager.h"
#include "vex/anim/display/AnimMovieClip.h"

using game::managers::AnimationManager;
using game::managers::AnimationPictures;
using game::tools::AnimationCache;
using platform::Json;
using platform::make;
using vex::anim::display::AnimMovieClip;

namespace {

// A clip of `frames` frames, each showing the picture "dot".
Json clip(int frames) {
    // The outer list holds the frames and each frame a list of the objects in it, here a single
    // one whose third field is the frame index. The label "first" spans all frames: for 5 frames
    // it runs from 0 to 4.
    Json list = Json::array();
    for (int i = 0; i < frames; ++i) {
        list.push_back(Json::array({Json::array({"dot", "img", i, 0, 1, 1, 0, 0, 1, nullptr})}));
    }
    return {{"objCount", {{"dot", Json::array({"img", 1})}}},
            {"frames", list},
            {"labels", Json::array({Json::array({"first", 0, frames - 1})})},
            {"loop", true}};
}

// Gives the form the loader reads: the JSON text, compressed as a whole. The result is binary and
// may contain zero bytes, so the string is built with an explicit length.
std::string packed(const Json& description) {
    platform::utils::ByteArray bytes;
    bytes.writeUTFBytes(description.dump());
    bytes.compress();
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.length());
}

// Two of the listed assets on file: "battle" (three clips, told apart by their frame counts)
// in anim/ and "skill_1002" in skill/, with the picture they show. The others are missing.
class AnimationManagerTest : public engine_test::RunningEngineFixture {
protected:
    void SetUp() override {
        RunningEngineFixture::SetUp();
        createEngine(100, 100);
        engineObject->start();
        vex::anim::AnimUpdateManager::resetForTesting();
        const Json img = {{"dot", Json::array({2, 2})}};
        // The clips have 2, 3 and 4 frames, and the skill's clip below 5, so totalFrames alone
        // shows which clip a request returned.
        folder.write(
            "assets/animation/anim/battle.anim",
            packed({{"img", img},
                    {"mc",
                     {{"mc_battle", clip(2)}, {"mc_skillhuo", clip(3)}, {"mc_baoji", clip(4)}}}}));
        folder.write("assets/animation/skill/skill_1002.anim",
                     packed({{"img", img}, {"mc", {{"mc_skill_1002", clip(5)}}}}));
        // Four opaque red pixels. The picture lies in anim/ only, yet the skill's clip from skill/
        // shows it too, so pictures are found by name across the folders.
        folder.write("assets/animation/anim/dot.png",
                     testing_support::encodePng(2, 2, std::vector<uint32_t>(4, 0xFFFF0000)));
        reset();
    }
    // Clips and textures of the game are let go while the engine still exists, so the base
    // fixture's TearDown comes last.
    void TearDown() override {
        reset();
        vex::anim::AnimUpdateManager::resetForTesting();
        RunningEngineFixture::TearDown();
    }
    static void reset() { game::resetGame(); }
    // Starts the manager with a counting callback and runs the loop until it has been called.
    AnimationManager* loaded() {
        // Most listed assets have no file here; the capture keeps the traces about them out of the
        // test output.
        platform::TraceCapture quiet;
        AnimationManager* manager = AnimationManager::gi();
        manager->setLoadOverFun([this] { ++calls; });
        // Waits for calls to leave 0, so it only works as the first load of a test.
        EXPECT_TRUE(runUntil([this] { return calls > 0; }));
        return manager;
    }

    game_test::MediaFolder folder;
    int calls = 0;
};

TEST_F(AnimationManagerTest, BuildsOnlyWhenEverythingIsLoadedAndCallsBackOnce) {
    AnimationManager* manager = AnimationManager::gi();
    EXPECT_EQ(AnimationManager::gi(), manager);
    manager->setLoadOverFun([this] { ++calls; });
    // Only a ratio of 1 means that everything is loaded; even 0.999 must neither build nor call
    // back.
    for (double ratio : {0.0, 0.5, 0.999}) manager->loadBattle(ratio);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(AnimationManager::getAnimCache("battle"), nullptr);

    // The capture starts before the loop runs, because the missing files are traced during the
    // build.
    platform::TraceCapture trace;
    ASSERT_TRUE(runUntil([this] { return calls > 0; }));
    EXPECT_NE(AnimationManager::getAnimCache("battle"), nullptr);
    EXPECT_NE(AnimationManager::getAnimCache("skill_1002"), nullptr);
    EXPECT_EQ(AnimationManager::getAnimCache("winlight"), nullptr);
    EXPECT_TRUE(trace.contains("Animation 'winlight' has no file"));
    // Counting line ends counts the traces. Two of the listed names have files, so a list of n
    // names gives n - 2 lines.
    EXPECT_EQ(std::count(trace.text().begin(), trace.text().end(), '\n'),
              static_cast<long>(game::Animation::anims.size()) - 2)
        << "each listed name without a file is traced once";
    // The loop runs on for a while to show that no second callback follows.
    loop().advance(1000);
    EXPECT_EQ(calls, 1);
}

TEST_F(AnimationManagerTest, WithoutACallbackTheBuildersAreStillMade) {
    platform::TraceCapture quiet;
    AnimationManager::gi();
    // With no callback to wait for, the builder itself is the sign that loading is over.
    ASSERT_TRUE(runUntil([] { return AnimationManager::getAnimCache("skill_1002") != nullptr; }));
    EXPECT_NE(AnimationManager::getAnimCache("battle"), nullptr);
}

TEST_F(AnimationManagerTest, AClipIsMadeHiddenAndStoppedOnceAndSharedAfterwards) {
    AnimationManager* manager = loaded();
    AnimMovieClip* skill = manager->getAnimationAnim("skill_1002", 0);
    ASSERT_NE(skill, nullptr);
    EXPECT_EQ(skill->totalFrames(), 5);
    EXPECT_FALSE(skill->visible());
    EXPECT_FALSE(skill->isPlay());
    // A stopped clip must not be among those AnimUpdateManager drives, or it would cost time on
    // each frame while hidden.
    const auto& driven = vex::anim::AnimUpdateManager::movieClips();
    EXPECT_EQ(std::find(driven.begin(), driven.end(), skill), driven.end());

    // Both values are changed from how the clip was made, so the second request would show if it
    // hid or stopped the clip again.
    skill->setVisible(true);
    skill->play();
    EXPECT_EQ(manager->getAnimationAnim("skill_1002", 0), skill);
    EXPECT_TRUE(skill->isPlay()) << "a later request hands the clip over as it is";
    EXPECT_EQ(AnimationCache::gi()->getAnimation("skill_1002", true), skill);
}

TEST_F(AnimationManagerTest, KeyOneTakesTheClipFromTheSharedBattleAsset) {
    AnimationManager* manager = loaded();
    // Key 1 leads to the asset "battle", from which the clip is taken by its own name. Other keys
    // lead to the empty name, which has no asset.
    EXPECT_EQ(AnimationManager::returnKey(AnimationManager::BATTLE), "battle");
    for (int key : {0, 2, -1}) EXPECT_EQ(AnimationManager::returnKey(key), "") << key;

    EXPECT_EQ(manager->getAnimationAnim("skillhuo", 0), nullptr) << "no asset of that name";
    EXPECT_EQ(manager->getAnimationAnim("skillhuo", 2), nullptr) << "no asset \"\"";
    // Requests that fail must leave no entry in the cache, or the later request with the right key
    // could be answered from it.
    EXPECT_FALSE(AnimationCache::gi()->hasAnimation("skillhuo"));
    const struct {
        const char* name;
        int frames;
    } cases[] = {{"battle", 2}, {"skillhuo", 3}, {"baoji", 4}};
    // Each name finds the clip with mc_ in front of it: "skillhuo" gives mc_skillhuo with 3
    // frames.
    for (const auto& c : cases) {
        AnimMovieClip* clipOf = manager->getAnimationAnim(c.name, AnimationManager::BATTLE);
        ASSERT_NE(clipOf, nullptr) << c.name;
        EXPECT_EQ(clipOf->totalFrames(), c.frames) << c.name;
    }
    // A listed name without a file gives no clip.
    EXPECT_EQ(manager->getAnimationAnim("selfBall", 0), nullptr);
}

TEST_F(AnimationManagerTest, TheRootStartsItAsItsFirstChildAndGoesOnOnceItHasLoaded) {
    // Counts onLoadOver, which the root receives once the manager it started has finished loading.
    class Root : public vex::VexRootClass {
    public:
        void onLoadOver() override { ++loads; }
        int loads = 0;
    };
    platform::TraceCapture quiet;
    auto root = make<Root>();
    // The root is given the class, not an instance, and the object it adds must be the same one
    // gi() returns.
    root->start(vex::VexRootClass::MainClass::of<AnimationManager>());
    EXPECT_EQ(root->getChildAt(0), AnimationManager::gi());
    ASSERT_TRUE(runUntil([&] { return root->loads > 0; }));
    loop().advance(500);
    EXPECT_EQ(root->loads, 1);
    // The manager is reset only in TearDown, after this local root is gone, so it is taken off the
    // root first.
    AnimationManager::gi()->removeFromParent();
}

TEST_F(AnimationManagerTest, AnUnreadableFileIsTracedAndSkipped) {
    // Written before the first gi(), so the broken file is there when loading starts. The name is
    // a listed one; otherwise it would not be looked for.
    folder.write("assets/animation/skill/skill_1005.anim", "not compressed at all");
    AnimationManager* manager = AnimationManager::gi();
    platform::TraceCapture trace;
    manager->setLoadOverFun([this] { ++calls; });
    ASSERT_TRUE(runUntil([this] { return calls > 0; }));
    EXPECT_TRUE(trace.contains("Animation 'skill_1005' cannot be read"));
    EXPECT_EQ(manager->getAnimationAnim("skill_1005", 0), nullptr);
    // One unreadable file must not keep the others from being built.
    EXPECT_NE(manager->getAnimationAnim("skill_1002", 0), nullptr);
}

TEST_F(AnimationManagerTest, APictureIsReadWhenAClipFirstShowsIt) {
    AnimationManager* manager = loaded();
    EXPECT_EQ(manager->pictures()->madeCount(), 0u) << "loading reads no picture";
    // The picture does not pass through the manager's AssetManager; it is made by pictures()
    // alone.
    EXPECT_EQ(manager->assets()->getTexture("dot"), nullptr);
    AnimMovieClip* skill = manager->getAnimationAnim("skill_1002", 0);
    ASSERT_NE(skill, nullptr);
    EXPECT_EQ(manager->pictures()->madeCount(), 1u);
    auto dot = manager->pictures()->getTexture("dot");
    ASSERT_NE(dot, nullptr);
    EXPECT_EQ(dot->width(), 2);
    // This clip comes from another asset but shows the same "dot", so the picture count must stay
    // at 1.
    ASSERT_NE(manager->getAnimationAnim("skillhuo", AnimationManager::BATTLE), nullptr);
    EXPECT_EQ(manager->pictures()->getTexture("dot").get(), dot.get())
        << "a picture is made once and shared by every clip";
    EXPECT_EQ(manager->pictures()->madeCount(), 1u);
}

TEST_F(AnimationManagerTest, APictureNoClipHoldsIsLetGoAndReadAgainOnItsNextRequest) {
    AnimationManager* manager = loaded();
    ASSERT_NE(manager->getAnimationAnim("skill_1002", 0), nullptr);
    ASSERT_EQ(manager->pictures()->madeCount(), 1u);
    manager->releaseUnheldPictures();
    EXPECT_EQ(manager->pictures()->madeCount(), 1u) << "the cached clip shows it";
    // The cache holds the clip and the clip holds the picture. Only after the cache entry is gone
    // can releaseUnheldPictures let the picture go.
    AnimationCache::gi()->deleteAAnimation("skill_1002");
    manager->releaseUnheldPictures();
    EXPECT_EQ(manager->pictures()->madeCount(), 0u);
    // With both the clip and its picture gone, this request has to make the clip anew and read the
    // file a second time.
    auto* again = manager->getAnimationAnim("skill_1002", 0);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(manager->pictures()->madeCount(), 1u);
    auto dot = manager->pictures()->getTexture("dot");
    ASSERT_NE(dot, nullptr);
    EXPECT_EQ(dot->width(), 2);
}

// The clash's two balls are the cache's clips by name: the clash disposed forgets them (a clip
// cached under the name by someone else stays), so leaving the battle lets their pictures go;
// the next clash makes them again.
TEST_F(AnimationManagerTest, TheClashDisposedForgetsItsBallsSoTheirPicturesGo) {
    using game::gameScene::battle::result::ResultDuiAnim;
    AnimationManager* manager = loaded();
    auto* cache = AnimationCache::gi();
    // "selfBall" has no file here, so a clip is put in the cache under that name for the clash to
    // find. Deleting the old name leaves that as its only entry.
    cache->cacheAnimation("selfBall", manager->getAnimationAnim("skill_1002", 0));
    cache->deleteAAnimation("skill_1002");
    auto clash = make<ResultDuiAnim>(nullptr);
    ASSERT_NE(clash->selfBall(), nullptr);
    EXPECT_EQ(clash->rivalBall(), nullptr) << "no such asset";
    ASSERT_EQ(manager->pictures()->madeCount(), 1u);
    // The old entry is gone, so this is a new clip. The Ref keeps it alive when its cache entries
    // are deleted below.
    platform::Ref<AnimMovieClip> other(manager->getAnimationAnim("skill_1002", 0));
    // Cached after the clash was made and had found no rival ball, so this clip belongs to someone
    // else although the name fits.
    cache->cacheAnimation("rivalBall", other.get());

    clash->dispose();
    EXPECT_FALSE(cache->hasAnimation("selfBall"));
    EXPECT_TRUE(cache->hasAnimation("rivalBall")) << "not the clash's clip";
    // Two cache entries and the local Ref still hold the second clip. All three must go before the
    // picture counts as unheld.
    cache->deleteAAnimation("rivalBall");
    cache->deleteAAnimation("skill_1002");
    other = nullptr;
    manager->releaseUnheldPictures();
    EXPECT_EQ(manager->pictures()->madeCount(), 0u) << "no clip holds the picture";
}

// A battle's clips are made while it loads and let go when it is left: the hit clip always,
// a skill's only when the skill shows one (an unknown skill shows none, nor the fire).
TEST_F(AnimationManagerTest, ABattlePreparesItsClipsAndLetsGoOfThoseNothingShows) {
    using game::gameScene::battle::manager::EffectControl;
    AnimationManager* manager = loaded();
    // The attack names skill 999999, which is not known. The hit clip is still prepared, but no
    // skill clip and no fire.
    EffectControl::prepareClips(Json::parse("[[1], [0, [\"attack\", 0, 2, 999999], []]]"));
    EXPECT_TRUE(AnimationCache::gi()->hasAnimation("battle"));
    EXPECT_FALSE(AnimationCache::gi()->hasAnimation("skillhuo"));
    EXPECT_EQ(manager->pictures()->madeCount(), 1u) << "before the battle plays";
    // The sprite is never put on the stage; having a parent is enough for a clip to count as
    // shown.
    auto shown = platform::make<engine::display::Sprite>();
    shown->addChild(manager->getAnimationAnim("battle", AnimationManager::BATTLE));
    EffectControl::releaseClips();
    EXPECT_TRUE(AnimationCache::gi()->hasAnimation("battle")) << "a clip on show stays";
    EXPECT_EQ(manager->pictures()->madeCount(), 1u);
    // Without a parent the clip is no longer shown, so the second release drops it from the cache
    // and its picture with it.
    shown->removeChildren();
    EffectControl::releaseClips();
    EXPECT_FALSE(AnimationCache::gi()->hasAnimation("battle"));
    EXPECT_EQ(manager->pictures()->madeCount(), 0u);
}

// The pictures read on request give the textures, regions and pixels the engine's asset
// manager makes of the same folder, and the same nothing for what it cannot make.
TEST_F(AnimationManagerTest, PicturesReadOnRequestDrawAsTheAssetManagersDo) {
    const std::string dir = folder.path() + "/pictures";
    // No two pixels are alike: the colour is 0x10305 times i + 1, and alpha rises from 40 to 180
    // along each row. The first pixel is 0x28010305. A region cut at the wrong place therefore
    // shows in the comparison.
    std::vector<uint32_t> sheet(8 * 4);
    for (size_t i = 0; i < sheet.size(); ++i)
        sheet[i] = (uint32_t(40 + 20 * (i % 8)) << 24) | uint32_t(0x10305 * (i + 1) & 0xFFFFFF);
    folder.write("pictures/sheet_tex.png", testing_support::encodePng(8, 4, sheet));
    // "right" is a trimmed region: 4 x 3 pixels stand in a frame 6 wide, shifted by one. It checks
    // that the frame is carried over as well as the pixels.
    folder.write("pictures/sheet_tex.xml",
                 "<?xml version=\"1.0\"?><TextureAtlas imagePath=\"sheet_tex.png\">"
                 "<SubTexture name=\"left\" x=\"0\" y=\"0\" width=\"4\" height=\"4\"/>"
                 "<SubTexture name=\"right\" x=\"4\" y=\"1\" width=\"4\" height=\"3\" "
                 "frameX=\"-1\" frameY=\"0\" frameWidth=\"6\" frameHeight=\"3\"/>"
                 "</TextureAtlas>");
    folder.write("pictures/lone.png",
                 testing_support::encodePng(3, 2, std::vector<uint32_t>(6, 0x80FF8000)));
    // The atlas names a picture that does not exist, so its region "ghost" cannot be made.
    folder.write("pictures/orphan.xml",
                 "<TextureAtlas imagePath=\"gone.png\"><SubTexture name=\"ghost\" x=\"0\" "
                 "y=\"0\" width=\"1\" height=\"1\"/></TextureAtlas>");
    folder.write("pictures/broken.png", "no picture");
    folder.write("pictures/clip.anim", "other files are the caller's");

    AnimationPictures pictures(1, false);
    platform::TraceCapture trace;
    // Files of other kinds are handed back for the caller to deal with; of this folder that is
    // only clip.anim.
    const auto others = pictures.addFolder(dir);
    ASSERT_EQ(others.size(), 1u);
    EXPECT_EQ(others[0].filename(), "clip.anim");
    EXPECT_TRUE(trace.contains("texture 'gone.png' is missing"));

    // The same scale and flag as for AnimationPictures, so that differences can only come from how
    // the pictures are read.
    auto assets = make<engine::utils::AssetManager>(1, false);
    assets->setVerbose(false);
    assets->enqueue(make<platform::filesystem::File>(dir));
    bool done = false;
    assets->loadQueue([&](double ratio) { done = ratio == 1; });
    ASSERT_TRUE(runUntil([&] { return done; }));

    // Draws one texture alone on the stage and takes it off again, so the next capture does not
    // contain it.
    auto drawn = [&](engine::textures::Texture* texture) {
        auto image = make<engine::display::Image>(texture);
        image->setX(3);
        image->setY(5);
        root()->addChild(image.get());
        auto pixels = engineObject->stage()->drawToBitmapData();
        image->removeFromParent();
        return pixels;
    };
    for (const char* name : {"left", "right", "lone", "sheet_tex", "ghost", "broken", "none"}) {
        auto expected = assets->getTexture(name);
        auto made = pictures.getTexture(name);
        // Either both sides make the texture or neither does. Names that neither can make are then
        // skipped.
        ASSERT_EQ(made == nullptr, expected == nullptr) << name;
        if (!made) continue;
        EXPECT_EQ(made->width(), expected->width()) << name;
        EXPECT_EQ(made->height(), expected->height()) << name;
        EXPECT_EQ(made->frame().has_value(), expected->frame().has_value()) << name;
        EXPECT_EQ(made->root()->nativeWidth(), expected->root()->nativeWidth()) << name;
        EXPECT_EQ(made->root()->format(), expected->root()->format()) << name;
        auto want = drawn(expected.get());
        auto got = drawn(made.get());
        int differing = 0;
        // Differing pixels are counted instead of checked one by one, so a failure gives one line
        // with the number.
        for (int y = 0; y < want->height(); ++y)
            for (int x = 0; x < want->width(); ++x)
                differing += got->getPixel32(x, y) != want->getPixel32(x, y);
        EXPECT_EQ(differing, 0) << name;
    }
    EXPECT_TRUE(trace.contains("'broken.png' cannot be read"));
    // "left" and "right" share the sheet, so it counts once. The names that could not be made add
    // nothing.
    EXPECT_EQ(pictures.madeCount(), 2u) << "the sheet once for both regions, and the lone one";
}

}  // namespace
