/*
 * Builds small animation libraries from JSON, steps native frames and checks which frame a movie
 * clip shows, when its callback runs and when it is registered with the driver. Most checks read
 * the x of the first child, so a list of x values is the list of frames shown. The static
 * AnimUpdateManager advances its registered clips once per native frame, and the clips of one test
 * share its list: one clip's creation, end or stop can change the count, the listening state or
 * another clip's timing. The later tests cover pooled display objects, nested clips and disposal.
 */
#include "vex/anim/display/AnimMovieClip.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Error.h"
#include "vex/VexFixture.h"

using namespace vex_test;
using vex::anim::AnimUpdateManager;
using vex::anim::display::AnimMovieClip;

namespace {

// Clips whose frame n places the pooled sprite "a" at x = n, so the x shown names the frame.
class AnimMovieClipTest : public VexFixture {
protected:
    // For 3 frames this gives one record per frame, at x = 0, 1 and 2. A pool of one object is
    // enough because no frame places "a" twice. The "loop" key is left out when false, so the
    // tests without looping also cover its absence. A label is a name with its first and last
    // frame, both included.
    static Json clipEntry(int frames, bool loop, Json labels = Json::array()) {
        Json list = Json::array();
        for (int f = 0; f < frames; ++f) list.push_back(Json::array({record("a", "spr", f)}));
        Json entry = {{"objCount", {{"a", Json::array({"spr", 1})}}},
                      {"frames", list},
                      {"labels", std::move(labels)}};
        if (loop) entry["loop"] = true;
        return entry;
    }
    // Symbol "b" exists in the library but is not pooled by clipEntry, so a test can let a record
    // name a symbol for which the clip has no object.
    Ref<AnimMovieClip> clip(Json entry) {
        Json description = {{"spr", {{"a", Json::array()}, {"b", Json::array()}}},
                            {"mc", {{"clip", std::move(entry)}}}};
        // Kept in the fixture so that a test can make further clips from the same library.
        anim = library(description);
        return anim->createMovieClip("clip");
    }
    // The frame shown: the x of the first child, or -1 when the clip is empty.
    static double shown(const AnimMovieClip& c) {
        // The frames made by clipEntry start at x = 0, so -1 cannot be mistaken for one of them.
        return c.numChildren() ? c.getChildAt(0)->x() : -1;
    }
    // Reads the clip after each step, so the first entry is what the first native frame left on
    // show, not what was there before it. A stopped clip gives the same value again and again.
    std::vector<double> play(const AnimMovieClip& c, int frames) {
        std::vector<double> seen;
        for (int i = 0; i < frames; ++i) {
            frame();
            seen.push_back(shown(c));
        }
        return seen;
    }

    Ref<vex::anim::Anim> anim;
};

}  // namespace

TEST_F(AnimMovieClipTest, ALoopingClipShowsOneFramePerNativeFrameAndCallsBackOnWrapping) {
    auto c = clip(clipEntry(3, true));
    std::vector<double> atCallback;
    c->setCompleteFunction([&](AnimMovieClip* self) {
        EXPECT_EQ(self, c.get());
        atCallback.push_back(shown(*c));
    });
    // Frames 0, 1 and 2 take three steps, so the wraps, and with them the callbacks, fall on steps
    // 4 and 7.
    EXPECT_EQ(play(*c, 7), (std::vector<double>{0, 1, 2, 0, 1, 2, 0}));
    // Called in the steps that show frame 0 again, before it is shown.
    EXPECT_EQ(atCallback, (std::vector<double>{2, 2}));
    EXPECT_TRUE(c->isPlay());
}

TEST_F(AnimMovieClipTest, AClipWithoutLoopStopsOnItsLastFrameAndRestartsOnPlay) {
    auto c = clip(clipEntry(3, false));
    int completions = 0;
    // The callback may also be a function without the clip as its argument.
    c->setCompleteFunction([&] { ++completions; });
    EXPECT_EQ(play(*c, 3), (std::vector<double>{0, 1, 2}));
    EXPECT_EQ(completions, 0);
    // Step 3 showed the last frame; only this fourth step finds nothing after it, completes and
    // stops the clip. The last frame therefore stays up for a whole native frame before the
    // callback.
    frame();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(shown(*c), 2);
    // The counter is reset to -1 while frame 2 is still displayed, so after an end currentFrame()
    // does not tell what is on show.
    EXPECT_EQ(c->currentFrame(), -1);
    EXPECT_FALSE(c->isPlay());
    // It was the only registered clip, so the driver gives up its listener as well.
    EXPECT_FALSE(AnimUpdateManager::isListening());
    EXPECT_EQ(play(*c, 2), (std::vector<double>{2, 2}));  // stopped: nothing moves
    c->play();
    // Playing again starts over at frame 0 in the next step instead of going on from where the
    // clip ended.
    EXPECT_EQ(play(*c, 2), (std::vector<double>{0, 1}));
}

TEST_F(AnimMovieClipTest, LabelsSetTheRangeAndTheFirstFrame) {
    auto labels = Json::array(
        {Json::array({"first", 5, 9}), Json::array({"second", 2, 3}), Json::array({"one", 7, 7})});
    auto c = clip(clipEntry(10, true, labels));
    EXPECT_EQ(c->labels(), (std::vector<std::string>{"first", "second", "one"}));

    c->gotoAndPlay("first");
    EXPECT_EQ(shown(*c), 5);  // at once
    EXPECT_EQ(c->currentLabel(), "first");
    // gotoAndPlay() has already displayed frame 5, and the first step shows it once more before
    // moving on. Seven steps thus give the five frames 5 to 9 and then 5 and 6 of the next round.
    EXPECT_EQ(play(*c, 7), (std::vector<double>{5, 6, 7, 8, 9, 5, 6}));
    c->setLoop(false);
    // Playing goes on from 6. The new loop setting matters only at the end of the range: 9 is
    // reached in the third step, the fourth stops the clip and the fifth changes nothing.
    EXPECT_EQ(play(*c, 5), (std::vector<double>{7, 8, 9, 9, 9}));
    EXPECT_FALSE(c->isPlay());

    c->gotoAndStop("second");
    EXPECT_EQ(shown(*c), 2);
    EXPECT_FALSE(c->isPlay());
    EXPECT_EQ(play(*c, 2), (std::vector<double>{2, 2}));

    // A looping one-frame range: shown once more, then the callback and the stop.
    c->setLoop(true);
    int completions = 0;
    c->setCompleteFunction([&] { ++completions; });
    c->gotoAndPlay("one");
    frame();
    EXPECT_EQ(shown(*c), 7);
    EXPECT_TRUE(c->isPlay());
    frame();
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(c->isPlay());
    EXPECT_EQ(shown(*c), 7);
}

TEST_F(AnimMovieClipTest, AnUnknownLabelFailsBeforeAnythingChanges) {
    auto c = clip(clipEntry(4, true, Json::array({Json::array({"first", 1, 2})})));
    // Two steps show frames 0 and 1, so an unwanted jump to the start or a stop would be noticed
    // below.
    frame(2);
    EXPECT_THROW(c->gotoAndStop("missing"), platform::ArgumentError);
    EXPECT_EQ(shown(*c), 1);
    EXPECT_TRUE(c->isPlay());
    // Asking for the data of an unknown label gives an empty result, whereas going to it throws.
    EXPECT_FALSE(c->getLabelData("missing"));
}

TEST_F(AnimMovieClipTest, GoingToAFrameNumberShowsThatFrameInTheWholeRange) {
    auto c = clip(clipEntry(5, true, Json::array({Json::array({"first", 1, 2})})));
    c->gotoAndPlay("first");
    // Frame 3 lies outside "first", which covers 1 and 2: a jump by number is not held to the
    // range that the last label set.
    c->gotoAndStop(3);
    EXPECT_EQ(shown(*c), 3);
    EXPECT_EQ(c->currentFrame(), 3);
    c->gotoAndPlay(4);
    // Playing restarts the whole clip's range.
    EXPECT_EQ(play(*c, 6), (std::vector<double>{0, 1, 2, 3, 4, 0}));
}

TEST_F(AnimMovieClipTest, RecordsOfOneSymbolTakeItsPooledObjectsInOrder) {
    // The pool holds two sprites for "a". Frame 0 uses both, frame 1 uses one, frame 2 asks for
    // three and frame 3 asks for "b", which has no pool.
    Json entry = {
        {"objCount", {{"a", Json::array({"spr", 2})}}},
        {"frames", Json::array({Json::array({record("a", "spr", 10), record("a", "spr", 20)}),
                                Json::array({record("a", "spr", 30)}),
                                Json::array({record("a", "spr", 1), record("a", "spr", 2),
                                             record("a", "spr", 3)}),
                                Json::array({record("b", "spr")})})},
        {"loop", true}};
    auto c = clip(entry);
    // displayObjects() holds pairs of key and pool; "a" is the only key here, so entry 0 is its
    // pool.
    const auto& pool = c->displayObjects().at(0).second;
    ASSERT_EQ(pool.size(), 2u);
    frame();
    ASSERT_EQ(c->numChildren(), 2);
    EXPECT_EQ(c->getChildAt(0), pool[0].get());
    EXPECT_EQ(c->getChildAt(1), pool[1].get());
    EXPECT_EQ(pool[1]->x(), 20);
    frame();
    ASSERT_EQ(c->numChildren(), 1);
    // Taking starts at the front of the pool again for each frame, so a single record gets the
    // first object, not the next unused one.
    EXPECT_EQ(c->getChildAt(0), pool[0].get());
    EXPECT_EQ(pool[1]->x(), 20);  // keeps what the last frame that placed it gave it

    // More records than pooled objects, and a symbol without any: the step fails, the children
    // placed so far stay.
    EXPECT_THROW(c->setCurrentFrame(2), platform::RangeError);
    // Two of the three records found an object before the third failed.
    EXPECT_EQ(c->numChildren(), 2);
    EXPECT_THROW(c->setCurrentFrame(3), platform::RangeError);
    // The two children of the failed step are gone: a step empties the clip before it looks up its
    // first record.
    EXPECT_EQ(c->numChildren(), 0);
    c->setCurrentFrame(99);  // no such frame: empty
    EXPECT_EQ(c->numChildren(), 0);
}

TEST_F(AnimMovieClipTest, TheDriverListensOnlyWhileAClipPlays) {
    EXPECT_FALSE(AnimUpdateManager::isListening());
    // A new clip registers itself and plays without a call to play().
    auto first = clip(clipEntry(2, true));
    auto second = anim->createMovieClip("clip");
    EXPECT_TRUE(AnimUpdateManager::isListening());
    EXPECT_TRUE(nativeStage->hasEventListener("enterFrame"));
    first->stop();
    // The second clip is still registered, so the driver keeps listening.
    EXPECT_TRUE(AnimUpdateManager::isListening());
    first->stop();  // not registered: the list stays as it is
    EXPECT_EQ(AnimUpdateManager::movieClips().size(), 1u);
    second->stop();
    EXPECT_FALSE(AnimUpdateManager::isListening());
    second->play();
    EXPECT_TRUE(AnimUpdateManager::isListening());

    AnimUpdateManager::resetForTesting();
    // After the reset the driver cannot take clips, and playing reports that with an exception
    // instead of leaving a clip that never moves.
    EXPECT_THROW(second->play(), platform::IllegalOperationError);
}

TEST_F(AnimMovieClipTest, TheClipAfterOneThatEndsMissesThatPass) {
    // The driver's pass closes the gap of a clip that leaves, so the one behind it is skipped in
    // that native frame (kept as it is: the game's timing was made with it).
    Json description = {{"spr", {{"a", Json::array()}}},
                        {"mc", {{"one", clipEntry(1, false)}, {"three", clipEntry(3, true)}}}};
    anim = library(description);
    // The pass goes through the clips in the order they were made: a, b, c. When a leaves index 0,
    // b slides into it while the pass goes on at index 1, which is now c.
    auto a = anim->createMovieClip("one");
    auto b = anim->createMovieClip("three");
    auto c = anim->createMovieClip("three");
    frame();  // every clip shows its first frame
    EXPECT_EQ(shown(*b), 0);
    EXPECT_EQ(shown(*c), 0);
    frame();  // a ends and leaves; b moves into its place and misses this step
    EXPECT_FALSE(a->isPlay());
    EXPECT_EQ(shown(*b), 0);
    EXPECT_EQ(shown(*c), 1);
    // From here on b stays one frame behind c, though both started together.
    frame();
    EXPECT_EQ(shown(*b), 1);
    EXPECT_EQ(shown(*c), 2);
}

// The two nested clips are made from the same entry and differ only in their key, so the key alone
// decides which of them play() restarts.
TEST_F(AnimMovieClipTest, PlayRestartsTheNestedClipsUnderMcKeys) {
    Json inner = clipEntry(2, true);
    Json description = {
        {"spr", {{"a", Json::array()}}},
        {"mc",
         {{"mcInner", inner},
          {"inner", inner},
          {"outer",
           {{"objCount", {{"mcInner", Json::array({"mc", 1})}, {"inner", Json::array({"mc", 1})}}},
            {"frames", Json::array({Json::array({record("mcInner", "mc"), record("inner", "mc")}),
                                    Json::array()})},
            {"loop", true}}}}}};
    anim = library(description);
    auto outer = anim->createMovieClip("outer");
    // The pools follow the order written in objCount, so index 0 is "mcInner". Both symbols are of
    // kind "mc", which makes the casts valid, and the pools of outer keep the objects alive behind
    // the plain pointers.
    auto* mcInner = static_cast<AnimMovieClip*>(outer->displayObjects()[0].second[0].get());
    auto* plain = static_cast<AnimMovieClip*>(outer->displayObjects()[1].second[0].get());
    EXPECT_TRUE(mcInner->isPlay());
    EXPECT_TRUE(plain->isPlay());  // made playing
    // All three are stopped first, so that a clip playing afterwards must have been restarted by
    // outer->play(). No native frame runs in between.
    mcInner->stop();
    plain->stop();
    outer->stop();
    outer->play();
    EXPECT_TRUE(mcInner->isPlay());
    EXPECT_FALSE(plain->isPlay());
    // Stopping the parent leaves nested clips going.
    outer->stop();
    EXPECT_TRUE(mcInner->isPlay());
}

// "mcHidden" is pooled but placed by no frame. It is stopped and disposed only if dispose() goes
// through the pools and not just through the children on show.
TEST_F(AnimMovieClipTest, DisposingStopsEveryNestedClipAndDisposesEveryPooledObjectOnce) {
    Json inner = clipEntry(2, true);
    Json description = {
        {"spr", {{"a", Json::array()}}},
        {"mc",
         {{"mcShown", inner},
          {"mcHidden", inner},
          {"outer",
           {{"objCount",
             {{"mcShown", Json::array({"mc", 1})},
              {"mcHidden", Json::array({"mc", 1})},
              {"a", Json::array({"spr", 1})}}},
            {"frames", Json::array({Json::array({record("mcShown", "mc"), record("a", "spr")})})},
            {"loop", true}}}}}};
    anim = library(description);
    auto outer = anim->createMovieClip("outer");
    frame();
    ASSERT_EQ(outer->numChildren(), 2);
    // These extra references keep the objects alive after the dispose so that they can be
    // examined.
    std::vector<Ref<engine::display::DisplayObject>> pooled;
    for (const auto& [key, pool] : outer->displayObjects()) {
        for (const auto& object : pool) pooled.push_back(object);
    }
    ASSERT_EQ(pooled.size(), 3u);
    // The outer clip and both nested ones are registered; the sprite is not a clip and does not
    // count.
    EXPECT_EQ(AnimUpdateManager::movieClips().size(), 3u);
    outer->dispose();
    EXPECT_TRUE(AnimUpdateManager::movieClips().empty());
    EXPECT_FALSE(AnimUpdateManager::isListening());
    for (const auto& object : pooled) {
        if (auto* nested = dynamic_cast<AnimMovieClip*>(object.get())) {
            EXPECT_FALSE(nested->isPlay());
            // An emptied pool shows that the nested clip was itself disposed, not merely stopped.
            EXPECT_TRUE(nested->displayObjects().empty());
        }
        // The one reference left is the one in pooled, so neither a pool nor a parent holds the
        // object any more.
        EXPECT_EQ(object->refCount(), 1u) << "still held after dispose";
    }
    EXPECT_EQ(outer->numChildren(), 0);
    outer->dispose();  // harmless twice
}
