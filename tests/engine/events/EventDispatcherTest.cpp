/*
 * Pins the rules of listener lists, event targets and the event pool. The fixture holds one
 * dispatcher and a log; listeners made by record() write their name into that log, so its order
 * shows who was called and when. Several tests change the lists, or drop the dispatcher, from
 * inside a running dispatch or removal, since that is where a list being walked could change
 * underneath the code. The tests at the end need no fixture and check pooled events and the texts
 * and payloads of the event classes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/errors/AbstractClassError.h"
#include "engine/events/EnterFrameEvent.h"
#include "engine/events/Event.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/KeyboardEvent.h"
#include "engine/events/ResizeEvent.h"
#include "engine/events/TouchPhase.h"
#include "platform/Convert.h"
#include "platform/Function.h"

using engine::events::EnterFrameEvent;
using engine::events::Event;
using engine::events::EventDispatcher;
using engine::events::KeyboardEvent;
using engine::events::ResizeEvent;
using platform::Function;
using platform::make;
using platform::Ref;
using platform::Value;

namespace {

struct Dispatcher : EventDispatcher {
    // Must be set before onPing() runs, which uses it without a check. It points at the fixture's
    // log.
    std::vector<std::string>* log = nullptr;
    void onPing() { log->push_back("ping"); }
};

class EventDispatcherTest : public ::testing::Test {
protected:
    Function record(std::string name) {
        // The name is copied into the function, while the log is reached through the fixture's
        // this, so the function must not be called after the fixture has gone.
        return Function([this, name] { log.push_back(name); });
    }
    Ref<Dispatcher> d = make<Dispatcher>();
    std::vector<std::string> log;
};

TEST_F(EventDispatcherTest, ListenerIsHeldOnceAndRemovedByAnEqualBinding) {
    d->log = &log;
    d->addEventListener("ping", Function::bind(d, &Dispatcher::onPing));
    // A second binding of the same object and method equals the first, so this call adds nothing.
    // The same goes for passing one Function twice below, and each listener is logged once.
    d->addEventListener("ping", Function::bind(d, &Dispatcher::onPing));
    const Function other = record("other");
    d->addEventListener("ping", other);
    d->addEventListener("ping", other);
    d->dispatchEventWith("ping");
    EXPECT_EQ(log, (std::vector<std::string>{"ping", "other"}));

    // A freshly made binding is enough to remove the listener; the one used for adding need not be
    // kept.
    d->removeEventListener("ping", Function::bind(d, &Dispatcher::onPing));
    log.clear();
    d->dispatchEventWith("ping");
    EXPECT_EQ(log, (std::vector<std::string>{"other"}));
}

// A screen adds its handler through its own `this`; a subclass whose `this` is another pointer
// type (and, behind a second base, another address) removes it through its own.
struct Screen : EventDispatcher {
    Screen() { addEventListener("tap", Function::bind(this, &Screen::onTap)); }
    void onTap() { ++taps; }
    int taps = 0;
};
// As first base of ShopScreen it takes up room in front of the Screen part, which moves that part
// to another address.
struct Tracker {
    virtual ~Tracker() = default;
    int tracked = 0;
};
struct ShopScreen : Tracker, Screen {
    void leave() { removeEventListener("tap", Function::bind(this, &ShopScreen::onTap)); }
};

TEST_F(EventDispatcherTest, BindingsThroughBaseAndDerivedPointersAreOneListener) {
    auto screen = make<ShopScreen>();
    // Guards the premise: if both pointers held one address, the removal below would prove nothing
    // about differing ones.
    ASSERT_NE(static_cast<const void*>(screen.get()),
              static_cast<const void*>(static_cast<Screen*>(screen.get())));
    screen->dispatchEventWith("tap");
    screen->leave();
    screen->dispatchEventWith("tap");
    // Only the tap before leave() counts.
    EXPECT_EQ(screen->taps, 1);
    EXPECT_FALSE(screen->hasEventListener("tap"));
    // A binding through a pointer to another object of the same class is another listener.
    auto other = make<ShopScreen>();
    EXPECT_FALSE(Function::bind(other.get(), &Screen::onTap) ==
                 Function::bind(static_cast<Screen*>(screen.get()), &Screen::onTap));
}

TEST_F(EventDispatcherTest, DispatchWalksTheListItStartedWith) {
    const Function b = record("B");
    const Function dListener = record("D");
    // A changes the list while it is being walked. The running dispatch still calls B, removed
    // meanwhile, and leaves out D, added meanwhile; the next dispatch sees both changes.
    d->addEventListener("x", Function([&] {
                            log.push_back("A");
                            d->removeEventListener("x", b);
                            d->addEventListener("x", dListener);
                        }));
    d->addEventListener("x", b);
    d->addEventListener("x", record("C"));
    d->dispatchEventWith("x");
    EXPECT_EQ(log, (std::vector<std::string>{"A", "B", "C"}));
    log.clear();
    d->dispatchEventWith("x");
    // A runs again here and adds D a second time, but D is already held and so is called once.
    EXPECT_EQ(log, (std::vector<std::string>{"A", "C", "D"}));
}

TEST_F(EventDispatcherTest, ListenersReceiveWhatTheirParameterCountAsksFor) {
    int none = 0;
    Event* seen = nullptr;
    Value data;
    // The three listeners take nothing, the event, and the event with its data. Each is called
    // with just as many arguments as it declares.
    d->addEventListener("x", Function([&] { ++none; }));
    d->addEventListener("x", Function([&](Event* e) { seen = e; }));
    d->addEventListener("x", Function([&](Event* e, Value v) { data = v; }));
    d->dispatchEventWith("x", false, 42);
    EXPECT_EQ(none, 1);
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(seen->type(), "x");
    EXPECT_EQ(data, Value(42));
}

TEST_F(EventDispatcherTest, StopImmediatePropagationEndsTheDispatch) {
    d->addEventListener("x", Function([&](Event* e) {
                            log.push_back("first");
                            e->stopImmediatePropagation();
                        }));
    // Belongs to the same dispatcher and type, yet must not run: the stop also holds back the
    // remaining listeners of the current object.
    d->addEventListener("x", record("second"));
    auto e = make<Event>("x");
    d->dispatchEvent(e);
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    // The flags stay until a reset: a second dispatch stops after the first listener again.
    d->dispatchEvent(e);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "first"}));
}

TEST_F(EventDispatcherTest, RemoveEventListenersByTypeOrAll) {
    d->addEventListener("a", record("a"));
    d->addEventListener("b", record("b"));
    d->removeEventListeners("a");
    EXPECT_FALSE(d->hasEventListener("a"));
    EXPECT_TRUE(d->hasEventListener("b"));
    d->addEventListener("a", record("a"));
    d->removeEventListeners("");
    EXPECT_FALSE(d->hasEventListener("a"));
    EXPECT_FALSE(d->hasEventListener("b"));
    d->addEventListener("a", record("a"));
    // Called without a type, it drops the listeners of all types.
    d->removeEventListeners();
    EXPECT_FALSE(d->hasEventListener("a"));
}

TEST_F(EventDispatcherTest, EmptiedTypeStillSetsTheTarget) {
    const Function a = record("a");
    d->addEventListener("x", a);
    // The type is now known to the dispatcher but has no listeners. A dispatch then still sets the
    // target, while currentTarget stays null because nobody was called.
    d->removeEventListener("x", a);
    EXPECT_FALSE(d->hasEventListener("x"));
    auto e = make<Event>("x");
    d->dispatchEvent(e);
    EXPECT_EQ(e->target(), d.get());
    EXPECT_EQ(e->currentTarget(), nullptr);

    // No listener was ever added for this type, and here the dispatch leaves the target null as
    // well.
    auto untouched = make<Event>("never");
    d->dispatchEvent(untouched);
    EXPECT_EQ(untouched->target(), nullptr);
}

TEST_F(EventDispatcherTest, EventKeepsItsFirstTarget) {
    auto other = make<Dispatcher>();
    other->addEventListener("x", record("other"));
    // Passes the same event on from inside the first dispatch. The target stays the dispatcher
    // that had it first, both here and when the other one dispatches it directly afterwards.
    d->addEventListener("x", Function([&](Event* e) { other->dispatchEvent(e); }));
    auto e = make<Event>("x");
    d->dispatchEvent(e);
    EXPECT_EQ(e->target(), d.get());
    other->dispatchEvent(e);
    EXPECT_EQ(e->target(), d.get());
}

TEST_F(EventDispatcherTest, ListenerBoundToItsDispatcherDoesNotKeepItAlive) {
    platform::WeakRef<Dispatcher> weak(d);
    // The dispatcher stores a function bound to itself. If that function held it strongly, the two
    // would form a cycle and d.reset() could not free it.
    d->addEventListener("ping", Function::bind(d, &Dispatcher::onPing));
    d.reset();
    EXPECT_FALSE(weak.alive());
}

TEST_F(EventDispatcherTest, DispatcherDroppedInsideItsHandlerLivesUntilTheEnd) {
    // Gives up the test's only strong reference in the middle of the dispatch, so the dispatcher
    // has to be kept alive until its listeners are done.
    d->addEventListener("x", Function([&] { d.reset(); }));
    // The second listener needs this pointer, because d is already null when it runs.
    Dispatcher* raw = d.get();
    d->addEventListener(
        "x", Function([&, raw] { log.push_back(raw->hasEventListener("x") ? "alive" : "?"); }));
    raw->dispatchEventWith("x");
    EXPECT_EQ(log, (std::vector<std::string>{"alive"}));
    EXPECT_EQ(d, nullptr);
}

TEST_F(EventDispatcherTest, ReleasedListenerMayChangeTheListsAgain) {
    // Held only by its own listener; going away, it removes another listener.
    struct Remover : platform::Object {
        // A plain pointer, used by the destructor, so the dispatcher must outlive the Remover.
        Dispatcher* d = nullptr;
        Function other;
        void run() {}
        // Calls back into the dispatcher while that is still busy removing the listener which held
        // this object.
        ~Remover() override { d->removeEventListener("x", other); }
    };
    const Function other = record("other");
    auto addRemover = [&](const char* type) {
        auto remover = make<Remover>();
        remover->d = d.get();
        remover->other = other;
        // Once addRemover() returns, this stored binding is the only strong reference to the
        // Remover.
        d->addEventListener(type, Function::bind(remover, &Remover::run));
        // Equal to the stored binding, so it can be used to remove it, but it does not keep the
        // Remover alive.
        return Function::weak(remover.get(), &Remover::run);
    };
    const Function removerListener = addRemover("x");
    d->addEventListener("x", other);
    // Frees the Remover, whose destructor removes the other listener within this very call. Both
    // must be gone afterwards.
    d->removeEventListener("x", removerListener);
    EXPECT_FALSE(d->hasEventListener("x"));

    addRemover("x");
    d->addEventListener("x", other);
    // The same re-entry while all lists are being cleared at once.
    d->removeEventListeners();
    EXPECT_FALSE(d->hasEventListener("x"));
}

TEST(EventPool, ReturnsTheSameEventReset) {
    Ref<Event> e = Event::fromPool("a", true, 1);
    // Together with the bubbling flag and the data given above, this and the target leave
    // something in the event for the next fromPool() to clear.
    e->stopImmediatePropagation();
    e->setTarget(make<Dispatcher>());
    // Kept only to compare addresses: the pool has to hand out the same object again.
    Event* raw = e.get();
    Event::toPool(e);
    e.reset();
    Ref<Event> again = Event::fromPool("b");
    EXPECT_EQ(again.get(), raw);
    EXPECT_EQ(again->type(), "b");
    EXPECT_FALSE(again->bubbles());
    EXPECT_TRUE(again->data().isNull());
    EXPECT_EQ(again->target(), nullptr);
    EXPECT_EQ(again->currentTarget(), nullptr);
    EXPECT_FALSE(again->stopsPropagation());
    EXPECT_FALSE(again->stopsImmediatePropagation());
}

TEST(EventKinds, TextsAndPayloads) {
    EXPECT_EQ(make<Event>(Event::ADDED)->toString(), "[Event type=\"added\" bubbles=false]");
    auto key = make<KeyboardEvent>(KeyboardEvent::KEY_DOWN, 0, 13);
    EXPECT_EQ(key->toString(), "[KeyboardEvent type=\"keyDown\" bubbles=false]");
    // The key code is readable both as the event's data and through keyCode().
    EXPECT_EQ(key->data(), Value(13));
    EXPECT_FALSE(key->bubbles());
    EXPECT_EQ(key->keyCode(), 13u);
    key->preventDefault();
    EXPECT_TRUE(key->isDefaultPrevented());

    auto resize = make<ResizeEvent>(ResizeEvent::RESIZE, 640, 960);
    EXPECT_EQ(resize->width(), 640);
    EXPECT_EQ(resize->height(), 960);
    // The size comes from the event's data, so width() throws once the data is something other
    // than a point.
    resize->setData("not a point");
    EXPECT_THROW(resize->width(), platform::NullReferenceError);

    auto frame = make<EnterFrameEvent>(Event::ENTER_FRAME, 0.25);
    EXPECT_EQ(frame->passedTime(), 0.25);
    frame->reset(Event::ENTER_FRAME, false, 0.5);
    EXPECT_EQ(frame->passedTime(), 0.5);
    EXPECT_EQ(frame->toString(), "[EnterFrameEvent type=\"enterFrame\" bubbles=false]");
}

TEST(EventKinds, TouchPhaseHoldsOnlyNames) {
    EXPECT_THROW(engine::events::TouchPhase(), engine::errors::AbstractClassError);
}

}  // namespace
