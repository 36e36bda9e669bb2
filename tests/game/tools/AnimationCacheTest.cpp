/*
 * Takes a clip cache through storing, lookup and its three ways of forgetting: by a list of names,
 * by one name, and all at once. The clips are held by the test, so it can show that a forgotten
 * clip still plays.
 */
#include "game/RunState.h"
#include "game/tools/AnimationCache.h"

#include <gtest/gtest.h>

#include "platform/display/Stage.h"
#include "vex/anim/Anim.h"
#include "vex/anim/AnimUpdateManager.h"
#include "vex/anim/display/AnimMovieClip.h"

using game::tools::AnimationCache;
using platform::Json;
using platform::make;
using vex::anim::display::AnimMovieClip;

TEST(AnimationCacheTest, StoresAndForgetsClipsByNameWithoutDisposingThem) {
    auto stage = make<platform::display::Stage>(10, 10);
    vex::anim::Anim::init(stage.get());
    game::resetGame();
    AnimationCache* cache = AnimationCache::gi();
    EXPECT_EQ(AnimationCache::gi(), cache);
    auto a = make<AnimMovieClip>(Json::array(), Json::array(), AnimMovieClip::Pools{});
    auto b = make<AnimMovieClip>(Json::array(), Json::array(), AnimMovieClip::Pools{});
    a->stop();
    b->stop();
    // "a" and "c" share one clip, so deleting "a" must leave "c" in place: entries go by name, not
    // by clip.
    for (const char* name : {"a", "b", "c"})
        cache->cacheAnimation(name, name[0] == 'b' ? b.get() : a.get());
    EXPECT_EQ(cache->getAnimation("a", false), a.get());
    EXPECT_EQ(cache->getAnimation("b", true), b.get());
    EXPECT_EQ(cache->getAnimation("z"), nullptr);

    // "z" was never stored; an unknown name in the list is passed over.
    cache->deleteAnimation({"a", "z"});
    EXPECT_FALSE(cache->hasAnimation("a"));
    EXPECT_TRUE(cache->hasAnimation("c"));
    cache->deleteAAnimation("b");
    EXPECT_FALSE(cache->hasAnimation("b"));
    cache->reset();
    EXPECT_FALSE(cache->hasAnimation("c"));
    a->play();
    EXPECT_TRUE(a->isPlay()) << "a forgotten clip is not disposed";
    a->stop();
    game::resetGame();
    vex::anim::AnimUpdateManager::resetForTesting();
}
