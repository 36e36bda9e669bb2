#include <gtest/gtest.h>

#include "platform/Function.h"
#include "platform/Object.h"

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
