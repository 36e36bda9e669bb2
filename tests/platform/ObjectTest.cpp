#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Function.h"
#include "platform/Object.h"
#include "platform/events/EventDispatcher.h"

using namespace platform;

namespace {
struct Counted : Object {
    static inline int alive = 0;
    Counted() { ++alive; }
    ~Counted() override { --alive; }
    int hits = 0;
    void hit() { ++hits; }
    void hitWith(double d, const std::string& s) { hits += static_cast<int>(d) + int(s.size()); }
};
}  // namespace

TEST(Object, RefCountsAndWeakRefs) {
    WeakRef<Counted> weak;
    {
        Ref<Counted> a = make<Counted>();
        EXPECT_EQ(a->refCount(), 1u);
        Ref<Counted> b = a;
        EXPECT_EQ(a->refCount(), 2u);
        weak = a;
        EXPECT_TRUE(weak.alive());
        EXPECT_EQ(Counted::alive, 1);
    }
    EXPECT_EQ(Counted::alive, 0);
    EXPECT_FALSE(weak.alive());
    EXPECT_EQ(weak.get(), nullptr);
}

// A child holding a weak reference to its parent finds it gone while the parent's destructors
// run (as a container releases its children), never half destroyed.
namespace {
struct WeakChild : Object {
    WeakRef<Object> parent;
    bool* sawParent = nullptr;
    ~WeakChild() override { *sawParent = parent.get() != nullptr; }
};
struct ChildHolder : Object {
    Ref<WeakChild> child;
};
}  // namespace

TEST(Object, WeakRefsSeeAnObjectGoneOnceItsDestructionStarts) {
    bool sawParent = true;
    auto holder = make<ChildHolder>();
    holder->child = make<WeakChild>();
    holder->child->parent = holder.get();
    holder->child->sawParent = &sawParent;
    EXPECT_TRUE(holder->child->parent.alive());
    holder = nullptr;  // its member releases the child while the holder is being destroyed
    EXPECT_FALSE(sawParent);
}

TEST(Function, IdentityOfBindings) {
    auto o = make<Counted>();
    auto p = make<Counted>();
    Function f1 = Function::bind(o.get(), &Counted::hit);
    Function f2 = Function::bind(o.get(), &Counted::hit);
    Function f3 = Function::bind(p.get(), &Counted::hit);
    Function f4 = Function::bind(o.get(), &Counted::hitWith);
    EXPECT_EQ(f1, f2);
    EXPECT_FALSE(f1 == f3);
    EXPECT_FALSE(f1 == f4);
    auto lambda = [] {};
    Function l1 = lambda, l2 = lambda;
    Function l1copy = l1;
    EXPECT_FALSE(l1 == l2);
    EXPECT_EQ(l1, l1copy);
}

namespace {
// A base that listens to itself with a virtual handler, bound by the base's name while the object
// is being constructed (its own virtual table is not the final one yet).
struct Panel : events::EventDispatcher {
    std::vector<std::string> calls;
    Panel() {
        addEventListener("ping", Function::weak(this, &Panel::onPing));
        addEventListener("ping", Function::weak(this, &Panel::onOther));
    }
    virtual void onPing() { calls.push_back("panel ping"); }
    virtual void onOther() { calls.push_back("panel other"); }
};
struct SearchPanel : Panel {
    void onPing() override { calls.push_back("search ping"); }
    void onOther() override { calls.push_back("search other"); }
    void stopListening() {
        removeEventListener("ping", Function::weak(this, &SearchPanel::onPing));
    }
};
}  // namespace

TEST(Function, AnOverrideRemovedByTheSubclassesNameRemovesTheBasesListener) {
    auto panel = make<SearchPanel>();
    auto other = make<SearchPanel>();
    EXPECT_EQ(Function::bind(panel.get(), &Panel::onPing),
              Function::weak(panel.get(), &SearchPanel::onPing));
    EXPECT_FALSE(Function::bind(panel.get(), &Panel::onPing) ==
                 Function::bind(other.get(), &SearchPanel::onPing))
        << "another object";
    EXPECT_FALSE(Function::bind(panel.get(), &Panel::onPing) ==
                 Function::bind(panel.get(), &SearchPanel::onOther))
        << "another handler";
    panel->dispatchEventType("ping");
    EXPECT_EQ(panel->calls, (std::vector<std::string>{"search ping", "search other"}));
    panel->stopListening();
    panel->calls.clear();
    panel->dispatchEventType("ping");
    EXPECT_EQ(panel->calls, std::vector<std::string>{"search other"});
    // Adding it again by the subclass's name is not a second listener of the same function.
    panel->addEventListener("ping", Function::weak(panel.get(), &Panel::onPing));
    panel->addEventListener("ping", Function::weak(panel.get(), &SearchPanel::onPing));
    panel->calls.clear();
    panel->dispatchEventType("ping");
    EXPECT_EQ(panel->calls, (std::vector<std::string>{"search other", "search ping"}));
    // Once the object is gone, bindings of it still compare by their method.
    Function bound = Function::weak(other.get(), &Panel::onPing);
    Function same = Function::weak(other.get(), &Panel::onPing);
    other = nullptr;
    EXPECT_EQ(bound, same);
}

TEST(Function, ArityPadsAndDrops) {
    auto o = make<Counted>();
    Function two = Function::bind(o.get(), &Counted::hitWith);
    EXPECT_EQ(two.length(), 2);
    two(3, "ab", "surplus");
    EXPECT_EQ(o->hits, 5);
    Function none = Function::bind(o.get(), &Counted::hit);
    EXPECT_EQ(none.length(), 0);
    none(1, 2, 3);
    EXPECT_EQ(o->hits, 6);
    bool sawNull = false;
    Function lam = [&](Value a, Value b) { sawNull = a == Value(1) && b.isNull(); };
    lam(1);
    EXPECT_TRUE(sawNull);
}

TEST(Function, WeakBindingSkipsDeadObject) {
    Function f;
    {
        auto o = make<Counted>();
        f = Function::weak(o.get(), &Counted::hit);
        EXPECT_TRUE(f.alive());
    }
    EXPECT_FALSE(f.alive());
    f();  // skipped, no crash
    Function strong;
    {
        auto o = make<Counted>();
        strong = Function::bind(o.get(), &Counted::hit);
    }
    EXPECT_EQ(Counted::alive, 1);  // kept by the binding, as a closure keeps its object
    strong = nullptr;
    EXPECT_EQ(Counted::alive, 0);
}

#include "platform/FunctionObject.h"

TEST(Function, TravelsAsValue) {
    int calls = 0;
    Function f = [&] { ++calls; };
    Value v = functionValue(f);
    EXPECT_TRUE(v.isObject());
    EXPECT_EQ(toFunction(v), f);
    toFunction(v)();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(toFunction(Value(3)));
    EXPECT_TRUE(functionValue(Function()).isNull());
}
