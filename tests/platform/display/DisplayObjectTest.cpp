/*
 * Checks how display objects receive enterFrame from the frame loop. Listeners are added to
 * shapes, the loop fixture runs a set number of frames, and the recorded calls show who was
 * served, in what order and with which event object. The tests also cover what ends the service:
 * removing the last listener, or letting go of the object itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/Shape.h"
#include "support/LoopFixture.h"

using platform::Function;
using platform::make;
using platform::Ref;
using platform::display::Shape;
using platform::events::Event;

namespace {

// Counts its living instances, so a test can tell whether something besides its own Ref still
// holds the shape.
struct Counted : Shape {
    static inline int alive = 0;
    Counted() { ++alive; }
    ~Counted() override { --alive; }
};

class DisplayObjectTest : public testing_support::LoopFixture {};

}  // namespace

TEST_F(DisplayObjectTest, EnterFrameComesOncePerFrameWhileListened) {
    auto shape = make<Shape>();
    std::vector<std::string> seen;
    Function listener = [&](Event* e) {
        seen.push_back(e->type() + (e->currentTarget() == shape.get() ? ":shape" : ":other"));
    };
    loop().runFrames(2);
    EXPECT_TRUE(seen.empty());

    shape->addEventListener(Event::ENTER_FRAME, listener);
    loop().runFrames(2);
    EXPECT_EQ(seen, (std::vector<std::string>{"enterFrame:shape", "enterFrame:shape"}));

    // The same Function object goes to both calls, since removal has to find the listener that was
    // added.
    shape->removeEventListener(Event::ENTER_FRAME, listener);
    loop().runFrames(2);
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(DisplayObjectTest, ObjectsAreServedInTheOrderTheyStartedListening) {
    std::vector<std::string> order;
    Function engine = [&] { order.push_back("engine"); };
    loop().addFrameListener(engine);
    auto a = make<Shape>();
    auto b = make<Shape>();
    Function onB = [&] { order.push_back("b"); };
    Function onA = [&] { order.push_back("a"); };
    Function onA2 = [&] { order.push_back("a2"); };
    // b starts listening first although a was made first. onA2 does not open a new place in the
    // order: it is served within a's turn, right after onA.
    b->addEventListener(Event::ENTER_FRAME, onB);
    a->addEventListener(Event::ENTER_FRAME, onA);
    a->addEventListener(Event::ENTER_FRAME, onA2);
    loop().runFrames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"engine", "b", "a", "a2"}));

    // Leaving with the last listener and coming back puts b at the end.
    order.clear();
    b->removeEventListener(Event::ENTER_FRAME, onB);
    // a loses one of its two listeners but keeps its place, because onA is still there.
    a->removeEventListener(Event::ENTER_FRAME, onA2);
    b->addEventListener(Event::ENTER_FRAME, onB);
    loop().runFrames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"engine", "a", "b"}));
}

TEST_F(DisplayObjectTest, LoopDoesNotKeepAListenedObjectAlive) {
    int frames = 0;
    {
        auto shape = make<Counted>();
        // The listener captures only the counter, not the shape; a captured Ref would keep the
        // object alive and defeat the test.
        shape->addEventListener(Event::ENTER_FRAME, Function([&] { ++frames; }));
        loop().runFrames(1);
        EXPECT_EQ(Counted::alive, 1);
    }
    EXPECT_EQ(Counted::alive, 0);
    // The listener was never removed, so these frames show that the loop no longer calls on behalf
    // of the destroyed object.
    loop().runFrames(2);
    EXPECT_EQ(frames, 1);
}

TEST_F(DisplayObjectTest, EachFrameStartsWithAFreshEvent) {
    auto shape = make<Shape>();
    int frame = 0, second = 0;
    std::vector<Event*> events;
    shape->addEventListener(Event::ENTER_FRAME, Function([&](Event* e) {
                                events.push_back(e);
                                // Only the first frame is stopped, so the second listener runs in
                                // frames 2 and 3 and its count is 2. A stop flag carried over in a
                                // reused event would leave it at 0.
                                if (++frame == 1) e->stopImmediatePropagation();
                            }));
    shape->addEventListener(Event::ENTER_FRAME, Function([&] { ++second; }));
    loop().runFrames(3);
    EXPECT_EQ(second, 2);

    // An event a listener keeps is left as it was; the next frame gets another one.
    Ref<Event> kept(events.back());
    loop().runFrames(1);
    // The addresses can be compared because kept holds the old event alive, so its memory cannot
    // be reused for the new one.
    EXPECT_NE(events.back(), kept.get());
    EXPECT_EQ(kept->type(), "enterFrame");
    EXPECT_EQ(second, 3);
}
