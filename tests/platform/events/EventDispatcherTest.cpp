/*
 * Pins down how the event dispatcher orders, compares, and releases its listeners. Listeners run
 * from high priority to low, equal callbacks count once, and a dispatch works on the list it began
 * with. The later tests are about lifetimes: they drop references at awkward moments, such as
 * inside a handler or a destructor, and use WeakRef or counters to see when an object really goes.
 * Handlers are either lambdas that write to locals of the test or methods bound to an object.
 */
#include "platform/events/EventDispatcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;
using platform::events::Event;
using platform::events::EventDispatcher;

namespace {

struct SelfListening : EventDispatcher {
    // The binding is made inside the constructor, before make has handed out a Ref to the object.
    SelfListening() { addEventListener("ping", Function::bind(this, &SelfListening::onPing)); }
    void onPing(Event*) { ++pings; }
    int pings = 0;
};

struct Listener : Object {
    void onEvent(Event*) { ++calls; }
    int calls = 0;
};

}  // namespace

TEST(EventDispatcher, PriorityThenRegistrationOrder) {
    auto d = make<EventDispatcher>();
    std::vector<std::string> order;
    // The name is copied into the closure because add has returned by the time the listener runs.
    // Each call builds a new closure, so none of the five is taken for a repeat.
    auto add = [&](const char* name, int priority) {
        d->addEventListener(
            "x", [&order, name] { order.push_back(name); }, false, priority);
    };
    add("p0a", 0);
    add("p5a", 5);
    add("m1", -1);
    add("p5b", 5);
    add("p0b", 0);
    EXPECT_TRUE(d->dispatchEventType("x"));
    // Priorities 5, 5, 0, 0, -1: p5a was added before p5b and p0a before p0b, so ties keep the
    // order of the add calls.
    EXPECT_EQ(order, (std::vector<std::string>{"p5a", "p5b", "p0a", "p0b", "m1"}));
}

TEST(EventDispatcher, EventKnowsItsTargetAndType) {
    auto d = make<EventDispatcher>();
    EventDispatcher* seenTarget = nullptr;
    std::string seenType;
    d->addEventListener("x", [&](Event* e) {
        // The current target is read inside the handler, while the event is being delivered;
        // target is checked after the dispatch and must still be set then.
        seenTarget = e->currentTarget();
        seenType = e->type();
    });
    auto e = make<Event>("x");
    d->dispatchEvent(e);
    EXPECT_EQ(seenTarget, d.get());
    EXPECT_EQ(e->target(), d.get());
    EXPECT_EQ(seenType, "x");
    EXPECT_TRUE(d->hasEventListener("x"));
    EXPECT_FALSE(d->hasEventListener("y"));
}

TEST(EventDispatcher, NotAddedTwiceAndRemovedByAnEqualCallback) {
    auto d = make<EventDispatcher>();
    auto l = make<Listener>();
    d->addEventListener("x", Function::bind(l.get(), &Listener::onEvent));
    // Two separate binds of one object and method compare equal. A different priority does not
    // make this a second listener, so the call count below is 1.
    d->addEventListener("x", Function::bind(l.get(), &Listener::onEvent), false, 10);
    int lambdaCalls = 0;
    // Held in a variable so that the very same Function can be added twice and later removed.
    Function lambda = [&] { ++lambdaCalls; };
    d->addEventListener("x", lambda);
    d->addEventListener("x", lambda);
    d->dispatchEventType("x");
    EXPECT_EQ(l->calls, 1);
    EXPECT_EQ(lambdaCalls, 1);

    d->removeEventListener("x", Function::bind(l.get(), &Listener::onEvent));
    d->removeEventListener("x", Function([] {}));  // another lambda: nothing removed
    d->dispatchEventType("x");
    EXPECT_EQ(l->calls, 1);
    // One call from each of the two dispatches: removing an unrelated lambda left this one
    // registered.
    EXPECT_EQ(lambdaCalls, 2);
    d->removeEventListener("x", lambda);
    EXPECT_FALSE(d->hasEventListener("x"));
}

TEST(EventDispatcher, ADispatchWalksTheListItStartedWith) {
    auto d = make<EventDispatcher>();
    std::vector<std::string> order;
    Function second = [&] { order.push_back("second"); };
    Function added = [&] { order.push_back("added"); };
    d->addEventListener("x", [&] {
        order.push_back("first");
        // The running dispatch still calls second after this removal, and does not call added
        // until the next dispatch.
        d->removeEventListener("x", second);
        d->addEventListener("x", added);
    });
    d->addEventListener("x", second);
    d->dispatchEventType("x");
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
    order.clear();
    // The first listener removes and adds again here. Neither has any effect, since second is
    // already gone and added is already registered, so added runs once.
    d->dispatchEventType("x");
    EXPECT_EQ(order, (std::vector<std::string>{"first", "added"}));
}

TEST(EventDispatcher, NestedDispatchesKeepTheirOwnLists) {
    auto d = make<EventDispatcher>();
    std::vector<std::string> order;
    d->addEventListener("outer", [&] {
        order.push_back("outer1");
        // The inner dispatch runs to its end before the outer one goes on, so "inner" lands
        // between the two outer entries.
        d->dispatchEventType("inner");
    });
    d->addEventListener("outer", [&] { order.push_back("outer2"); });
    d->addEventListener("inner", [&] { order.push_back("inner"); });
    d->dispatchEventType("outer");
    EXPECT_EQ(order, (std::vector<std::string>{"outer1", "inner", "outer2"}));
}

TEST(EventDispatcher, StopImmediatePropagationAndPreventDefault) {
    auto d = make<EventDispatcher>();
    int later = 0;
    d->addEventListener("x", [](Event* e) {
        e->preventDefault();
        e->stopImmediatePropagation();
    });
    d->addEventListener("x", [&] { ++later; });
    // The third argument makes the event cancelable. Only then does preventDefault turn the result
    // into false, while stopping the later listener works for both events.
    EXPECT_FALSE(d->dispatchEvent(make<Event>("x", false, true)));
    EXPECT_TRUE(d->dispatchEvent(make<Event>("x", false, false)));  // not cancelable
    EXPECT_EQ(later, 0);
}

TEST(EventDispatcher, ADispatcherDroppedInItsOwnHandlerLivesUntilTheDispatchEnds) {
    Ref<EventDispatcher> d = make<EventDispatcher>();
    WeakRef<EventDispatcher> weak(d);
    bool afterRan = false;
    // Drops the only strong reference while the dispatch is still running on the object.
    d->addEventListener("x", [&] { d = nullptr; });
    d->addEventListener("x", [&](Event* e) { afterRan = e->currentTarget() == weak.get(); });
    // The call goes through a raw pointer because the first handler sets d to null. For the same
    // reason the second handler compares with the weak reference.
    EventDispatcher* raw = d.get();
    raw->dispatchEventType("x");
    EXPECT_TRUE(afterRan);
    EXPECT_FALSE(weak.alive());
}

TEST(EventDispatcher, ASelfBoundListenerDoesNotKeepItsDispatcherAlive) {
    WeakRef<SelfListening> weak;
    {
        auto d = make<SelfListening>();
        weak = d;
        d->dispatchEventType("ping");
        EXPECT_EQ(d->pings, 1);
        // The count is 1 although the object listens to itself: a counted self binding would form
        // a cycle, and the object would outlive the block.
        EXPECT_EQ(d->refCount(), 1u);
    }
    EXPECT_FALSE(weak.alive());
}

TEST(EventDispatcher, WeakListenersAreSkippedOnceTheirObjectIsGone) {
    auto d = make<EventDispatcher>();
    auto weakly = make<Listener>();
    auto strongly = make<Listener>();
    WeakRef<Listener> gone(weakly);
    WeakRef<Listener> kept(strongly);
    // The last argument makes the listener weak, so the dispatcher does not keep the object alive
    // and has to skip the entry once it is gone.
    d->addEventListener("x", Function::bind(weakly.get(), &Listener::onEvent), false, 0, true);
    d->addEventListener("x", Function::bind(strongly.get(), &Listener::onEvent));
    weakly = nullptr;
    strongly = nullptr;
    EXPECT_FALSE(gone.alive());
    EXPECT_TRUE(kept.alive());  // a listener keeps its object, as a closure does
    d->dispatchEventType("x");
    EXPECT_EQ(kept.get()->calls, 1);
}

TEST(EventDispatcher, ReleasingAListenerMayRemoveOrDispatchOthers) {
    // Kept alive only by its own listener binding; going, it removes a listener and dispatches.
    struct Owned : Object {
        explicit Owned(EventDispatcher* d) : d(d) {
            d->addEventListener("x", other);
            // Once the temporary Ref from make has ended, this binding in the dispatcher's list is
            // the only thing that owns the object.
            d->addEventListener("x", Function::bind(this, &Owned::onX));
        }
        ~Owned() override {
            d->removeEventListener("x", other);
            if (d->hasEventListener("gone")) d->dispatchEventType("gone");
        }
        void onX() {}
        // Equal to the bound listener, so it can be used to remove it, yet it holds no strong
        // reference and does not change when the object dies.
        Function unbind() { return Function::weak(this, &Owned::onX); }
        EventDispatcher* d;
        Function other = [] {};
    };
    auto d = make<EventDispatcher>();
    int gone = 0;
    Function onGone = [&] { ++gone; };
    d->addEventListener("gone", onGone);

    Function first = make<Owned>(d.get())->unbind();
    // Removal destroys the object, whose destructor calls back into the same dispatcher: it
    // removes other and dispatches "gone" before this call returns.
    d->removeEventListener("x", first);
    EXPECT_EQ(gone, 1);
    EXPECT_FALSE(d->hasEventListener("x"));

    // Removed during a dispatch: released when the dispatch lets go of its list.
    Function second = make<Owned>(d.get())->unbind();
    // Priority 1 puts the remover ahead of the object's own listeners at 0, so the removal happens
    // while they are still waiting in the running dispatch.
    d->addEventListener(
        "x", [&] { d->removeEventListener("x", second); }, false, 1);
    d->dispatchEventType("x");
    EXPECT_EQ(gone, 2);

    // Released with the dispatcher itself.
    d->removeEventListener("gone", onGone);
    // The returned Ref is dropped at once, leaving the object to its listener. With onGone
    // removed, its destructor finds nothing to dispatch when the dispatcher goes.
    make<Owned>(d.get());
    d = nullptr;
}
