/*
 * Feeds time steps to delayed calls, first directly and then through a Juggler, and checks when
 * the callback runs, how often, and what state the call is in by then. The fixture tests also look
 * at the juggler's list and at the object pool. Much of it rests on one order: a finishing call
 * leaves its juggler before it makes its last callback.
 */
#include "engine/animation/DelayedCall.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/Juggler.h"
#include "engine/events/Event.h"

namespace engine::animation {
namespace {

using platform::make;
using platform::Ref;
using Log = std::vector<std::string>;

TEST(DelayedCall, CallsOnceWhenTheDelayEndsAfterLeavingItsJugglers) {
    Log log;
    auto call =
        make<DelayedCall>(platform::Function([&](std::string word) { log.push_back(word); }), 0.5,
                          std::vector<platform::Value>{"called"});
    call->addEventListener(events::Event::REMOVE_FROM_JUGGLER,
                           platform::Function([&] { log.push_back("removeFromJuggler"); }));
    call->advanceTime(0.3);
    EXPECT_EQ(log, Log{});
    EXPECT_FALSE(call->isComplete());
    // The sum of 0.6 passes the delay of 0.5. The event is logged ahead of the word, so jugglers
    // have let go by the time the callback runs.
    call->advanceTime(0.3);
    EXPECT_EQ(log, (Log{"removeFromJuggler", "called"}));
    EXPECT_TRUE(call->isComplete());
    call->advanceTime(1.0);
    EXPECT_EQ(log.size(), 2u);
}

TEST(DelayedCall, ZeroDelayIsATenThousandthOfASecond) {
    int calls = 0;
    auto call = make<DelayedCall>(platform::Function([&] { ++calls; }), 0);
    EXPECT_DOUBLE_EQ(call->totalTime(), 0.0001);
    call->advanceTime(0.00005);
    EXPECT_EQ(calls, 0);
    // The two halves add up to the minimum, so reaching the end counts and passing it is not
    // needed.
    call->advanceTime(0.00005);
    EXPECT_EQ(calls, 1);
}

TEST(DelayedCall, NegativeRepeatCountCallsOnce) {
    int calls = 0;
    auto call = make<DelayedCall>(platform::Function([&] { ++calls; }), 0.1);
    call->setRepeatCount(-1);
    // There is time for five calls, so a count of -1 taken as endless would show up as 5.
    for (int i = 0; i < 5; ++i) call->advanceTime(0.1);
    EXPECT_EQ(calls, 1);
}

class JugglerCalls : public ::testing::Test {
protected:
    Ref<Juggler> juggler = make<Juggler>();
};

TEST_F(JugglerCalls, EndlessRepeatMakesEveryCallThatFallsInOneStep) {
    int calls = 0;
    auto call = juggler->repeatCall([&] { ++calls; }, 0.1);
    // The step holds calls at 0.1, 0.2 and 0.3, and the remaining 0.05 is carried into the next
    // period.
    juggler->advanceTime(0.35);
    EXPECT_EQ(calls, 3);
    EXPECT_NEAR(call->currentTime(), 0.05, 1e-9);
    EXPECT_TRUE(juggler->contains(call));
    juggler->remove(call);
    juggler->advanceTime(1.0);
    EXPECT_EQ(calls, 3);
}

TEST_F(JugglerCalls, PooledCallIsBackInThePoolBeforeItsLastCall) {
    Ref<DelayedCall> call;
    std::vector<int> seen;
    bool leftBeforeLastCall = false;
    Ref<DelayedCall> reused;
    call = juggler->repeatCall(
        [&](int value) {
            seen.push_back(value);
            if (seen.size() == 3) {
                leftBeforeLastCall = !juggler->contains(call);
                // Asked for inside the third and last callback, the pool hands out the very object
                // whose callback is still running.
                reused = DelayedCall::fromPool([] {}, 1.0);
            }
        },
        0.1, 3, 7);
    for (int i = 0; i < 3; ++i) juggler->advanceTime(0.1);
    EXPECT_EQ(seen, (std::vector<int>{7, 7, 7}));
    EXPECT_TRUE(leftBeforeLastCall);
    EXPECT_EQ(reused.get(), call.get());
}

TEST_F(JugglerCalls, LastCallAskingForAnotherGetsTheSameObjectOnceAtTheEnd) {
    Log log;
    Ref<DelayedCall> first, second;
    auto other = juggler->repeatCall([&] { log.push_back("other"); }, 0.1);
    first = juggler->delayCall(
        [&] {
            log.push_back("first");
            second = juggler->delayCall([&] { log.push_back("second"); }, 0.1);
        },
        0.1);
    juggler->advanceTime(0.1);
    EXPECT_EQ(second.get(), first.get());
    // The finished call emptied slot 1 and was added again behind it in slot 2. The gap stays
    // until the next pass closes it.
    EXPECT_EQ(juggler->objects(), (std::vector<IAnimatable*>{other.get(), nullptr, first.get()}));
    juggler->advanceTime(0.1);
    EXPECT_EQ(log, (Log{"other", "first", "other", "second"}));
}

TEST_F(JugglerCalls, NullCallIsRefused) {
    EXPECT_EQ(juggler->delayCall(nullptr, 1.0), nullptr);
    EXPECT_EQ(juggler->repeatCall(nullptr, 1.0, 3), nullptr);
    EXPECT_TRUE(juggler->objects().empty());
}

}  // namespace
}  // namespace engine::animation
