/*
 * Checks a bag of named values that keeps them in order and calls its callbacks with the bag and
 * the name on writes and deletions. Plain reads leave the bag alone, while asking for an attribute
 * creates a nested bag whose changes are passed up to the outer one. The tests record these calls
 * in a log or a counter and compare them with what the bag then holds.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/Error.h"
#include "platform/Function.h"
#include "toolkit/core/PropertyProxy.h"

using platform::Function;
using platform::Value;
using toolkit::core::PropertyProxy;

namespace {

// Writes down every change callback as "name".
struct ChangeLog {
    std::vector<std::string> names;
    // Borrowed pointers, used only to compare addresses.
    std::vector<const PropertyProxy*> bags;
    // The function captures this log by address, so the log must outlive the bag. The tests
    // declare the log first, which destroys it last.
    Function callback() {
        return Function([this](PropertyProxy* proxy, std::string name) {
            bags.push_back(proxy);
            names.push_back(std::move(name));
        });
    }
};

std::vector<std::string> enumerate(const PropertyProxy& bag) {
    std::vector<std::string> names;
    // Index 0 both starts the walk and marks its end, so a property never has index 0.
    for (int32_t i = bag.nextNameIndex(0); i != 0; i = bag.nextNameIndex(i)) {
        names.push_back(bag.nextName(i) + "=" + platform::toString(bag.nextValue(i)));
    }
    return names;
}

TEST(PropertyProxyTest, FromObjectWritesEachPropertyInOrder) {
    ChangeLog log;
    // A null source gives an empty bag, not a null result.
    EXPECT_EQ(PropertyProxy::fromObject(nullptr, log.callback())->length(), 0);
    EXPECT_EQ(PropertyProxy::fromObject(Value::fromJson(platform::Json::object()))->length(), 0);
    auto bag = PropertyProxy::fromObject(Value::fromJson({{"z", 1}, {"a", "x"}}), log.callback());
    // The callback is in place before the properties are written, so each one is reported. "z"
    // before "a" shows source order, not sorting.
    EXPECT_EQ(log.names, (std::vector<std::string>{"z", "a"}));
    EXPECT_EQ(enumerate(*bag), (std::vector<std::string>{"z=1", "a=x"}));
    auto copy = PropertyProxy::fromObject(Value(bag));
    EXPECT_EQ(enumerate(*copy), enumerate(*bag));
}

TEST(PropertyProxyTest, WritesKeepTheFirstOrderAndAlwaysCallBack) {
    ChangeLog log;
    auto bag = platform::make<PropertyProxy>(log.callback());
    bag->setProperty("b", 1);
    bag->setProperty("a", 2);
    bag->setProperty("c", 3);
    // The same value again changes nothing in the bag, but still calls back and leaves "b" in
    // first place.
    bag->setProperty("b", 1);
    EXPECT_EQ(enumerate(*bag), (std::vector<std::string>{"b=1", "a=2", "c=3"}));
    EXPECT_TRUE(bag->deleteProperty("a"));
    EXPECT_EQ(enumerate(*bag), (std::vector<std::string>{"b=1", "c=3"}));
    // Deletion gave up the old place, so "a" now goes to the end.
    bag->setProperty("a", 4);
    EXPECT_EQ(enumerate(*bag), (std::vector<std::string>{"b=1", "c=3", "a=4"}));
    // Deleting a name the bag does not hold also returns true and calls back, which gives the
    // seventh entry in the log.
    EXPECT_TRUE(bag->deleteProperty("never"));
    EXPECT_EQ(log.names, (std::vector<std::string>{"b", "a", "c", "b", "a", "a", "never"}));
    EXPECT_EQ(log.bags.front(), bag.get());
}

TEST(PropertyProxyTest, ReadingAPlainNameRecordsNothing) {
    ChangeLog log;
    auto bag = platform::make<PropertyProxy>(log.callback());
    EXPECT_TRUE(bag->getProperty("missing").isUndefined());
    EXPECT_FALSE(bag->hasProperty("missing"));
    EXPECT_EQ(bag->length(), 0);
    EXPECT_TRUE(log.names.empty());
}

TEST(PropertyProxyTest, NestedBagReportsUnderItsOwnName) {
    ChangeLog log;
    auto bag = platform::make<PropertyProxy>(log.callback());
    // The first request creates and stores the nested bag, which counts as one change. The next
    // request returns the same bag and reports nothing.
    auto* nested = bag->getAttribute("icon").as<PropertyProxy>();
    ASSERT_NE(nested, nullptr);
    EXPECT_EQ(bag->getAttribute("icon").as<PropertyProxy>(), nested);
    EXPECT_EQ(bag->length(), 1);
    EXPECT_EQ(log.names, std::vector<std::string>{"icon"});
    nested->setProperty("alpha", 0.5);
    auto* deeper = nested->getAttribute("inner").as<PropertyProxy>();
    deeper->deleteProperty("x");
    // One "icon" for creating the bag, one for writing "alpha", one for creating "inner" and one
    // for the deletion two levels down. Each level passes a change up under its own name, so the
    // outer bag names only its direct property.
    EXPECT_EQ(log.names, (std::vector<std::string>{"icon", "icon", "icon", "icon"}));
    EXPECT_EQ(nested->subProxyName(), "icon");
}

TEST(PropertyProxyTest, CallbacksAreRemovedByIdentity) {
    int calls = 0;
    const Function counter([&] { ++calls; });
    const Function other([&] { calls += 100; });
    auto bag = platform::make<PropertyProxy>(counter);
    bag->addOnChangeCallback(counter);
    bag->addOnChangeCallback(other);
    bag->setProperty("a", 1);
    // The same callback registered twice is called twice: 1 + 1 + 100.
    EXPECT_EQ(calls, 102);
    bag->removeOnChangeCallback(Function([&] { ++calls; }));  // a different function
    // Removes one of the two registrations, so the next write still counts 1.
    bag->removeOnChangeCallback(counter);
    bag->removeOnChangeCallback(other);
    calls = 0;
    bag->setProperty("a", 1);
    EXPECT_EQ(calls, 1);
}

// A bound method is the same callback each time it is bound, as a control's handler is.
struct Owner : platform::Object {
    void onChange() { ++changes; }
    int changes = 0;
};

TEST(PropertyProxyTest, TwoBindingsOfOneMethodAreOneCallback) {
    auto owner = platform::make<Owner>();
    auto bag = platform::make<PropertyProxy>(Function::weak(owner.get(), &Owner::onChange));
    bag->setProperty("a", 1);
    // This binding is a new Function, yet it equals the first because object and method are the
    // same. A control can thus unregister without keeping the original.
    bag->removeOnChangeCallback(Function::weak(owner.get(), &Owner::onChange));
    bag->setProperty("a", 2);
    EXPECT_EQ(owner->changes, 1);
}

TEST(PropertyProxyTest, CallbacksAddedDuringACallWaitAndErrorsStopTheRest) {
    auto bag = platform::make<PropertyProxy>();
    std::vector<std::string> calls;
    const Function late([&] { calls.push_back("late"); });
    bag->addOnChangeCallback(Function([&] {
        calls.push_back("first");
        bag->addOnChangeCallback(late);
    }));
    // The callback added during this write is not called by it, so adding callbacks from a
    // callback cannot prolong the round.
    bag->setProperty("a", 1);
    EXPECT_EQ(calls, std::vector<std::string>{"first"});

    auto failing = platform::make<PropertyProxy>();
    bool secondRan = false;
    failing->addOnChangeCallback(Function([] { throw platform::Error("callback failed"); }));
    failing->addOnChangeCallback(Function([&] { secondRan = true; }));
    // The error leaves through setProperty() and the callbacks after it are skipped. The value is
    // already stored by then and is not rolled back.
    EXPECT_THROW(failing->setProperty("a", 1), platform::Error);
    EXPECT_FALSE(secondRan);
    EXPECT_EQ(failing->getProperty("a"), Value(1));
}

}  // namespace
