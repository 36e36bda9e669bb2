/*
 * Checks how timed objects are placed on a timeline, rendered, paused, reversed, moved and
 * released. One group of tests hangs probes on a private timeline and renders it by hand; each
 * probe appends its name and local time to a shared log, so one comparison covers order, timing
 * and who was skipped. The other group runs real tweens on a box and moves the fixture's clock
 * with at(), in milliseconds, while tween times are in seconds. Children that get linked must be
 * unlinked again before the fixture goes away, which the teardown does for the private timeline.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "motion/MotionFixture.h"
#include "motion/MotionTween.h"
#include "motion/core/MotionCore.h"
#include "motion/core/MotionTimeline.h"
#include "motion/easing/Linear.h"
#include "platform/Convert.h"

using motion::MotionTween;
using motion::core::MotionCore;
using motion::core::MotionTimeline;
using motion::core::Vars;
using motion::easing::Linear;
using motion_test::Box;
using platform::make;
using platform::Ref;
using platform::Value;

namespace {

// Records the local times it is rendered at.
struct Probe : MotionCore {
    // The vars decide which timeline the probe joins, so they must be complete before
    // construction; nothing is linked by hand afterwards.
    Probe(std::vector<std::string>* log, std::string name, double duration, Ref<Vars> vars)
        : MotionCore(duration, std::move(vars)), log(log), name(std::move(name)) {}
    // Only logs, so rendering past the duration neither finishes nor unlinks a probe: one of
    // duration 2 at double speed still logs 3 at time 1.5.
    void renderTime(double time, bool, bool) override {
        log->push_back(name + "@" + platform::numberToString(time));
    }
    // Not owned. It points at the fixture's log, which must outlive the probe.
    std::vector<std::string>* log;
    std::string name;
};

class MotionCoreTest : public motion_test::MotionFixture {
protected:
    // Each kill() unlinks the head, so the loop reads firstChild() afresh until the list is empty.
    // The base teardown comes last, once no child is linked here.
    void TearDown() override {
        // The children's records name the timeline, which keeps it alive while they are linked.
        while (tl->firstChild()) tl->firstChild()->kill();
        MotionFixture::TearDown();
    }

    // A timeline of our own, rendered by hand.
    Ref<MotionTimeline> tl = make<MotionTimeline>();
    // Shared by all probes of a test, so the order of entries is the order of rendering across
    // objects.
    std::vector<std::string> log;

    // Works on its own copy of the vars and adds the private timeline to it. Without that option
    // the object would land on a root timeline and follow the clock instead of render().
    Ref<Probe> probe(std::string name, double duration, Vars vars = {}) {
        auto v = make<Vars>(vars);
        v->set("timeline", Value(tl));
        return make<Probe>(&log, std::move(name), duration, v);
    }
    // Clears the log first, so the result holds this pass only. A test that calls tl->renderTime()
    // directly leaves its entries in the log until the next render().
    std::vector<std::string> render(double time) {
        log.clear();
        tl->renderTime(time);
        return log;
    }
};

using Log = std::vector<std::string>;

}  // namespace

// A zero duration without delay makes the object active at once, unless immediateRender is given
// as false, 0 or empty text. Null counts as not given, so it stays active. A delay of 1 or a
// duration of 1 also leaves it inactive. A timeScale of 0 falls back to 1, and the text "0.5" is
// read as the number 0.5.
TEST_F(MotionCoreTest, ConstructionReadsTheOptions) {
    struct Case {
        double duration;
        Vars vars;
        bool active;
        double delay;
        double timeScale;
    } cases[] = {
        {0, {}, true, 0, 1},
        {0, {{"immediateRender", false}}, false, 0, 1},
        {0, {{"immediateRender", 0}}, false, 0, 1},
        {0, {{"immediateRender", ""}}, false, 0, 1},
        {0, {{"immediateRender", nullptr}}, true, 0, 1},
        {0, {{"delay", 1}}, false, 1, 1},
        {0, {{"delay", nullptr}, {"timeScale", 0}}, true, 0, 1},
        {1, {{"delay", "0.5"}, {"timeScale", 2}}, false, 0.5, 2},
    };
    for (const Case& c : cases) {
        auto core = make<MotionCore>(c.duration, make<Vars>(c.vars));
        EXPECT_EQ(core->active, c.active);
        EXPECT_EQ(core->delay(), c.delay);
        EXPECT_EQ(core->cachedTimeScale, c.timeScale);
        // None of the cases names a timeline, so each object goes to the seconds root.
        EXPECT_EQ(core->parent(), MotionTween::rootTimeline().get());
    }
}

// The NaN check has to come before any core is made, because making the first one sets the root
// frame to 0. The seconds root starts at the clock's time then, 1500 ms or 1.5, while the frames
// root starts at frame 0.
TEST_F(MotionCoreTest, TheFirstObjectStartsTheClassWithTwoParentlessRoots) {
    EXPECT_TRUE(std::isnan(MotionTween::rootFrame()));
    at(1500);
    auto core = make<MotionCore>(1, nullptr);
    EXPECT_EQ(MotionTween::rootFrame(), 0);
    const auto& seconds = MotionTween::rootTimeline();
    const auto& frames = MotionTween::rootFramesTimeline();
    ASSERT_TRUE(seconds && frames);
    EXPECT_EQ(seconds->parent(), nullptr);
    EXPECT_EQ(frames->parent(), nullptr);
    EXPECT_EQ(seconds->cachedStartTime, 1.5);
    EXPECT_EQ(frames->cachedStartTime, 0);
    EXPECT_TRUE(seconds->autoRemoveChildren && frames->autoRemoveChildren);
    EXPECT_EQ(MotionTween::overwriteManager()->mode, 1);
    EXPECT_FALSE(MotionTween::overwriteManager()->enabled);
    // The useFrames option alone picks the frames root as parent.
    auto framed = make<MotionCore>(1, Vars::of({{"useFrames", true}}));
    EXPECT_EQ(framed->parent(), frames.get());
}

TEST_F(MotionCoreTest, ChildrenRenderInListOrderWhenDue) {
    auto a = probe("a", 2);
    auto late = probe("late", 2, {{"delay", 1}});
    auto paused = probe("paused", 2, {{"paused", true}});
    auto reversed = probe("rev", 2, {{"reversed", true}});
    auto fast = probe("fast", 2, {{"timeScale", 2}});
    auto instant = probe("instant", 0);  // active: rendered whatever its start
    // Writes the field directly rather than through setStartTime(). The local time then goes
    // negative: 0.5 - 10 = -9.5.
    instant->cachedStartTime = 10;
    EXPECT_EQ(render(0.5), (Log{"a@0.5", "rev@1.5", "fast@1", "instant@-9.5"}));
    EXPECT_EQ(render(1.5), (Log{"a@1.5", "late@0.5", "rev@0.5", "fast@3", "instant@-8.5"}));
}

// Enabling appends at the tail and does not restore the old place, so the order a, b becomes b, a.
TEST_F(MotionCoreTest, AReEnabledChildMovesToTheEnd) {
    auto a = probe("a", 2);
    auto b = probe("b", 2);
    a->kill();
    EXPECT_TRUE(a->gc);
    EXPECT_TRUE(a->cachedOrphan);
    EXPECT_EQ(a->nextNode.get(), nullptr);  // it holds no tween of the list any more
    EXPECT_EQ(render(1), (Log{"b@1"}));
    a->setEnabled(true);
    EXPECT_EQ(render(1), (Log{"b@1", "a@1"}));
    EXPECT_EQ(tl->firstChild(), b.get());
    EXPECT_EQ(tl->lastChild(), a.get());
}

TEST_F(MotionCoreTest, AChildUnlinkedWhileRenderingDoesNotBreakTheWalk) {
    struct Remover : Probe {
        using Probe::Probe;
        // Logs before it unlinks anything, so an object that kills itself still shows up for that
        // pass.
        void renderTime(double time, bool s, bool f) override {
            Probe::renderTime(time, s, f);
            if (victim) victim->kill();
            if (appended) appended->setEnabled(true);
        }
        // Plain pointers that keep nothing alive; the test's own references do that. They are not
        // cleared after use, so kill() and setEnabled() are repeated on later passes and must
        // tolerate it.
        MotionCore* victim = nullptr;
        MotionCore* appended = nullptr;
    };
    auto remover = [&](std::string name) {
        return make<Remover>(&log, std::move(name), 2, Vars::of({{"timeline", tl}}));
    };
    auto a = remover("a");
    a->victim = a.get();  // unlinks itself
    auto c = probe("c", 2);
    auto k = remover("k");
    auto b = probe("b", 2);
    auto e = remover("e");
    auto d = probe("d", 2);
    d->kill();
    k->victim = b.get();  // killed before its turn: skipped, and the walk goes on after it
    k->appended = d.get();
    // The list starts as a, c, k, b, e. a unlinks itself and the walk still reaches c; k removes b
    // and appends d behind e, and d is rendered in the same pass because e was still to come.
    EXPECT_EQ(render(1), (Log{"a@1", "c@1", "k@1", "e@1", "d@1"}));

    // One appended while the last child renders waits for the next pass.
    auto f = probe("f", 2);
    f->kill();
    k->appended = nullptr;
    d->kill();
    e->appended = f.get();
    EXPECT_EQ(render(2), (Log{"c@2", "k@2", "e@2"}));
    // f was made while the timeline stood at 1, so it starts there and logs 3 - 1 = 2. By now it
    // is already linked, and e enabling it again does not add a second entry.
    EXPECT_EQ(render(3), (Log{"c@3", "k@3", "e@3", "f@2"}));
}

TEST_F(MotionCoreTest, AFinishedTweenHeldElsewhereKeepsNoLaterTweenAlive) {
    // A finished tween kept by its owner (a hit text's tween, say) must not keep the tweens
    // started after it, and through them their targets.
    auto done = probe("done", 1);
    auto later = probe("later", 1);
    platform::WeakRef<Probe> laterWeak(later);
    done->kill();
    later->kill();
    // Drops the last strong reference the test holds. The weak reference can only die if done,
    // still held here, let go of its link to later when it was killed.
    later = nullptr;
    EXPECT_FALSE(laterWeak.alive());
    EXPECT_EQ(done->nextNode.get(), nullptr);
    EXPECT_EQ(done->prevNode, nullptr);
}

TEST_F(MotionCoreTest, AWalkNestedInAChildsRenderLeavesTheOuterWalkOnCourse) {
    // A child renders the timeline again and, inside that walk, kills the child both walks go
    // to next: each walk goes on after it.
    struct Nester : Probe {
        using Probe::Probe;
        void renderTime(double time, bool s, bool f) override {
            Probe::renderTime(time, s, f);
            // Clearing the pointer before the nested call stops endless recursion: the inner visit
            // finds outer empty and takes the other branch, which kills b.
            if (MotionTimeline* timeline = std::exchange(outer, nullptr)) {
                timeline->renderTime(time + 10, s, f);
            } else if (MotionCore* v = std::exchange(victim, nullptr)) {
                v->kill();
            }
        }
        MotionTimeline* outer = nullptr;
        MotionCore* victim = nullptr;
    };
    auto n = make<Nester>(&log, "n", 100, Vars::of({{"timeline", tl}}));
    auto b = probe("b", 100);
    auto c = probe("c", 100);
    n->outer = tl.get();
    n->victim = b.get();
    // The outer walk logs n@1, the inner one n@11, then b is killed and the inner walk goes on to
    // c@11. Back outside, the next child is c as well, not the unlinked b.
    EXPECT_EQ(render(1), (Log{"n@1", "n@11", "c@11", "c@1"}));
    EXPECT_EQ(render(2), (Log{"n@2", "c@2"}));
}

// Paused at 1 and resumed at 3, the start moves by the 2 spent paused, from 0 to 2. The local time
// is thus still 1 on resuming and reaches 4 - 2 = 2 at time 4.
TEST_F(MotionCoreTest, PauseAndResumeShiftTheStart) {
    auto a = probe("a", 10);
    tl->renderTime(1);
    a->pause();
    EXPECT_EQ(a->cachedPauseTime, 1);
    EXPECT_FALSE(a->active);
    EXPECT_EQ(render(3), Log{});
    a->resume();
    EXPECT_EQ(a->cachedStartTime, 2);
    EXPECT_TRUE(std::isnan(a->cachedPauseTime));
    EXPECT_EQ(render(4), (Log{"a@2"}));
}

// The pause holds x at 1/4 of 100. After play() at 3 s the start is 2, so at 4 s the tween is 2 s
// in, halfway.
TEST_F(MotionCoreTest, PauseOnTheSecondsRootFollowsTheClock) {
    auto box = make<Box>();
    auto tween = MotionTween::to(box, 4, Vars::of({{"x", 100}, {"ease", Linear::easeNone}}));
    at(1000);
    tween->setPaused(true);
    at(3000);
    EXPECT_EQ(box->x(), 25);
    tween->play();
    EXPECT_EQ(tween->cachedStartTime, 2);
    at(4000);
    EXPECT_EQ(box->x(), 50);
}

// Position is scaled along with length. Halfway through 2 s becomes 2 of 4 s, so x stays 50; one
// second later it is 3 of 4, or 75. Cutting the length to 2 keeps 0.75 and gives 1.5, leaving half
// a second to the end.
TEST_F(MotionCoreTest, WritingTheDurationKeepsTheProgress) {
    auto box = make<Box>();
    auto tween = MotionTween::to(box, 2, Vars::of({{"x", 100}, {"ease", Linear::easeNone}}));
    at(1000);
    EXPECT_EQ(box->x(), 50);
    tween->setDuration(4);
    EXPECT_EQ(tween->totalTime(), 2);
    EXPECT_EQ(box->x(), 50);
    at(2000);
    EXPECT_EQ(box->x(), 75);
    tween->setTotalDuration(2);
    EXPECT_EQ(tween->totalTime(), 1.5);
    at(2500);
    EXPECT_EQ(box->x(), 100);
}

// reverse() sets the direction and does not toggle it, so a second call changes nothing.
TEST_F(MotionCoreTest, ReverseAlwaysLeavesItReversed) {
    auto a = probe("a", 2);
    tl->renderTime(0.5);
    a->reverse();
    EXPECT_TRUE(a->reversed());
    a->reverse();
    EXPECT_TRUE(a->reversed());
    a->setReversed(false);
    a->reverse();
    EXPECT_TRUE(a->reversed());
}

TEST_F(MotionCoreTest, ReversedTweenPlaysBackAndCallsOnReverseComplete) {
    auto box = make<Box>();
    int reverseDone = 0;
    auto tween = MotionTween::to(
        box, 1, Vars::of({{"x", 100}, {"ease", Linear::easeNone}, {"onReverseComplete", [&] {
                                                                       ++reverseDone;
                                                                   }}}));
    at(500);
    EXPECT_EQ(box->x(), 50);
    // Turns round at 0.5 s, so it needs another 0.5 s to get back: 0.25 left at 750 ms, 0 at 1000
    // ms. The callback fires only on reaching 0, and the tween is then released.
    tween->reverse();
    at(750);
    EXPECT_EQ(box->x(), 25);
    EXPECT_EQ(reverseDone, 0);
    at(1000);
    EXPECT_EQ(box->x(), 0);
    EXPECT_EQ(reverseDone, 1);
    EXPECT_TRUE(tween->gc);
}

TEST_F(MotionCoreTest, SettingTheSameStartTimeOnADisabledChildLinksItAgain) {
    auto a = probe("a", 2, {{"delay", 0.5}});
    auto b = probe("b", 2);
    a->kill();
    // The value does not change, yet the call must still do its work: it links the killed child
    // again, at the tail behind b.
    a->setStartTime(a->startTime());
    EXPECT_FALSE(a->gc);
    EXPECT_FALSE(a->cachedOrphan);
    EXPECT_EQ(a->startTime(), 0.5);
    EXPECT_EQ(tl->lastChild(), a.get());
    // The delay moves the start by the difference.
    a->setDelay(1);
    // 0.5 + (1 - 0.5) = 1.
    EXPECT_EQ(a->startTime(), 1);
}

TEST_F(MotionCoreTest, CompleteWithSuppressedEventsRendersToTheEndQuietly) {
    auto box = make<Box>();
    int calls = 0;
    auto tween = MotionTween::to(
        box, 1,
        Vars::of({{"x", 100}, {"onUpdate", [&] { ++calls; }}, {"onComplete", [&] { ++calls; }}}));
    // The clock never moves here, so reaching 100 is the work of this call alone. Both callbacks
    // share one counter, which shows that neither ran.
    tween->complete(false, true);
    EXPECT_EQ(box->x(), 100);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(tween->gc);
}

TEST_F(MotionCoreTest, ATweenMovedToAnotherTimelineWhilePausedKeepsItsPlace) {
    auto other = make<MotionTimeline>();
    other->renderTime(5);
    auto a = probe("a", 10);
    tl->renderTime(1);
    a->pause();
    // Takes the child off its first timeline as well, since it can be linked in one list only. The
    // pause time is worked out anew from the new timeline's time, 5; the old value of 1 would mean
    // nothing there.
    other->insert(a, 3);
    EXPECT_EQ(a->parent(), other.get());
    EXPECT_EQ(a->cachedStartTime, 3);
    EXPECT_EQ(a->cachedPauseTime, 5);  // 3 + (5 - 3) / 1
    EXPECT_EQ(tl->firstChild(), nullptr);
    EXPECT_EQ(other->firstChild(), a.get());
}

TEST_F(MotionCoreTest, ATweenCanBeTweened) {
    auto box = make<Box>();
    auto inner = MotionTween::to(box, 4, Vars::of({{"x", 100}, {"ease", Linear::easeNone}}));
    // Paused, so the clock does not move it and only the writes to currentTime do. At 500 ms the
    // outer tween has written 1, and 1 of 4 s puts x at 25.
    inner->pause();
    MotionTween::to(inner, 1, Vars::of({{"currentTime", 2}, {"ease", Linear::easeNone}}));
    at(500);
    EXPECT_EQ(inner->currentTime(), 1);
    EXPECT_EQ(box->x(), 25);
}
