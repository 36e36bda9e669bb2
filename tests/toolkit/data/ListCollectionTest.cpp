/*
 * Exercises the collection through its public calls and checks three things: what it returns or
 * throws, which events it sends and what its storage holds afterwards. An EventLog is attached
 * once the collection is built, so setup stays out of the record, and take() empties it between
 * steps. The single edits run as a table of cases on a fresh three-item array. The other tests
 * cover the choice of descriptor for the data, and how plain arrays and typed vectors differ over
 * bounds, conversion and equality.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/events/Event.h"
#include "platform/Array.h"
#include "platform/Convert.h"
#include "platform/Error.h"
#include "platform/Vector.h"
#include "toolkit/data/ArrayListCollectionDataDescriptor.h"
#include "toolkit/data/ListCollection.h"
#include "toolkit/data/VectorIntListCollectionDataDescriptor.h"
#include "toolkit/events/CollectionEventType.h"

using platform::make;
using platform::Ref;
using platform::Value;
using toolkit::data::ListCollection;

namespace {

// Writes down every event of a collection as "type" or "type:index".
class EventLog {
public:
    // The listeners capture this and are not removed, so the log must stay at one address and
    // outlive the last event of the collection. The tests declare it after the collection and
    // dispatch nothing once it is gone.
    explicit EventLog(ListCollection& collection) {
        for (const char* type :
             {"change", "reset", "addItem", "removeItem", "replaceItem", "updateItem"}) {
            collection.addEventListener(type,
                                        platform::Function([this](engine::events::Event* event) {
                                            std::string entry = event->type();
                                            // Events without data, such as "change" and "reset",
                                            // are logged as the bare type. Index 0 is not nullish,
                                            // so an insertion at the front still reads
                                            // "addItem:0".
                                            if (!event->data().isNullish())
                                                entry += ":" + platform::toString(event->data());
                                            entries.push_back(entry);
                                        }));
        }
    }
    // Hands over the entries and leaves the log empty, so each check sees just the events since
    // the previous take().
    std::vector<std::string> take() { return std::exchange(entries, {}); }

    std::vector<std::string> entries;
};

using Strings = std::vector<std::string>;

Ref<platform::Array> arrayOf(std::vector<Value> values) {
    return make<platform::Array>(std::move(values));
}

// Reads through getItemAt(), so the descriptor is exercised too. Items are compared as text: the
// number 4 becomes "4" and a null item becomes "null", which means this helper can't tell 1 from
// "1".
std::vector<std::string> contents(const ListCollection& collection) {
    std::vector<std::string> items;
    for (int32_t i = 0; i < collection.length(); ++i) {
        items.push_back(platform::toString(collection.getItemAt(i)));
    }
    return items;
}

TEST(ListCollectionTest, AFalsyArgumentWrapsANewEmptyArray) {
    // Numbers and booleans count here as well as null: 0 or false is not wrapped as an item but
    // gives an empty collection.
    for (const Value& value : {Value(), Value(nullptr), Value(0), Value(false), Value("")}) {
        ListCollection collection(value);
        EXPECT_NE(collection.data().as<platform::Array>(), nullptr);
        EXPECT_NE(dynamic_cast<toolkit::data::ArrayListCollectionDataDescriptor*>(
                      collection.dataDescriptor()),
                  nullptr);
        EXPECT_EQ(collection.length(), 0);
    }
}

TEST(ListCollectionTest, ReplacingTheDataAnnouncesAReset) {
    auto first = arrayOf({"a", "b"});
    auto collection = make<ListCollection>(Value(first));
    EventLog log(*collection);
    auto* descriptor = collection->dataDescriptor();

    // Setting the array it already holds is no change and sends nothing.
    collection->setData(Value(first));
    EXPECT_TRUE(log.take().empty());

    auto second = arrayOf({"c"});
    collection->setData(Value(second));
    // Replacing the data sends "reset" before "change", while removeAll() sends them the other way
    // round. The comparison is ordered, so swapping them breaks the test.
    EXPECT_EQ(log.take(), (Strings{"reset", "change"}));
    // The new data is again an Array, so the same descriptor object stays in use.
    EXPECT_EQ(collection->dataDescriptor(), descriptor);

    // The caller's array is left alone; a fresh empty one is wrapped.
    collection->setData(nullptr);
    EXPECT_EQ(log.take(), (Strings{"reset", "change"}));
    EXPECT_EQ(second->elements.size(), 1u);
    EXPECT_EQ(collection->length(), 0);
    EXPECT_NE(collection->data().as<platform::Array>(), second.get());

    collection->setData(Value(make<platform::Vector<int32_t>>(std::vector<int32_t>{4, 5})));
    // An Array descriptor can't read a Vector, so the descriptor changes along with the data, and
    // the pair of events arrives twice instead of once.
    EXPECT_EQ(log.take(), (Strings{"reset", "change", "reset", "change"}));
    EXPECT_NE(dynamic_cast<toolkit::data::VectorIntListCollectionDataDescriptor*>(
                  collection->dataDescriptor()),
              nullptr);
    EXPECT_EQ(contents(*collection), (Strings{"4", "5"}));
}

TEST(ListCollectionTest, AContainerOfTheWrongKindIsRefused) {
    auto collection = make<ListCollection>();
    EventLog log(*collection);
    // A plain object matches no descriptor, so the Array one from construction stays. The
    // assignment itself succeeds and is announced; the mismatch shows at the first access, here
    // length().
    collection->setData(Value::fromJson({{"a", 1}}));
    EXPECT_EQ(log.take(), (Strings{"reset", "change"}));
    try {
        collection->length();
        FAIL();
    } catch (const platform::IllegalOperationError& error) {
        EXPECT_EQ(error.message(), "Expected Array. Received [class Object] instead.");
    }

    collection->setData(Value(arrayOf({1})));
    // A descriptor set by hand is not checked against the data at this point either. The error
    // comes from getItemAt(), and its message names the type expected by the new descriptor.
    collection->setDataDescriptor(make<toolkit::data::VectorIntListCollectionDataDescriptor>());
    try {
        collection->getItemAt(0);
        FAIL();
    } catch (const platform::IllegalOperationError& error) {
        EXPECT_EQ(error.message(), "Expected Vector.<int>. Received [class Array] instead.");
    }

    // Built directly around the object, the collection has no earlier descriptor to keep, so it
    // stays null and both reading and adding throw a different error from the one above.
    ListCollection without(Value::fromJson({{"a", 1}}));
    EXPECT_EQ(without.dataDescriptor(), nullptr);
    EXPECT_THROW(without.length(), platform::NullReferenceError);
    EXPECT_THROW(without.addItem(1), platform::NullReferenceError);
}

// One edit applied to the items a, b, c, with the exact events and the items expected afterwards.
// An empty event list means that the edit must stay silent.
struct OperationCase {
    // Becomes part of the test's name, so it has to be unique in the table and limited to letters,
    // digits and underscores.
    const char* name;
    // May contain expectations of its own, which is how the cases check a return value.
    std::function<void(ListCollection&)> operation;
    Strings events;
    Strings contents;
};

class ListCollectionOperations : public testing::TestWithParam<OperationCase> {};

// Every case gets its own array and collection, so the cases don't depend on their order.
TEST_P(ListCollectionOperations, SendChangeThenTheIndexWhereItHappened) {
    auto array = arrayOf({"a", "b", "c"});
    auto collection = make<ListCollection>(Value(array));
    EventLog log(*collection);
    GetParam().operation(*collection);
    EXPECT_EQ(log.take(), GetParam().events);
    EXPECT_EQ(contents(*collection), GetParam().contents);
}

// With three items, an insertion at 99 lands at the end, index 3, and one at -1 counts back from
// the end to 3 - 1 = 2. Removing at 5 returns null without an event. Writing at 4 leaves a hole at
// 3 that reads as "null". updateItemAt() takes even index 5, as it just passes the index on and
// sends no "change". Adding the collection to itself must stop after the three original items,
// although it grows meanwhile.
INSTANTIATE_TEST_SUITE_P(
    Array, ListCollectionOperations,
    testing::Values(
        OperationCase{"addItem",
                      [](ListCollection& c) { c.addItem("d"); },
                      {"change", "addItem:3"},
                      {"a", "b", "c", "d"}},
        OperationCase{"push",
                      [](ListCollection& c) { c.push("d"); },
                      {"change", "addItem:3"},
                      {"a", "b", "c", "d"}},
        OperationCase{"unshift",
                      [](ListCollection& c) { c.unshift("z"); },
                      {"change", "addItem:0"},
                      {"z", "a", "b", "c"}},
        OperationCase{"addPastTheEnd",
                      [](ListCollection& c) { c.addItemAt("x", 99); },
                      {"change", "addItem:3"},
                      {"a", "b", "c", "x"}},
        OperationCase{"addFromTheEnd",
                      [](ListCollection& c) { c.addItemAt("x", -1); },
                      {"change", "addItem:2"},
                      {"a", "b", "x", "c"}},
        OperationCase{"removeLast",
                      [](ListCollection& c) { EXPECT_EQ(c.removeItemAt(-1), Value("c")); },
                      {"change", "removeItem:2"},
                      {"a", "b"}},
        OperationCase{"removePastTheEnd",
                      [](ListCollection& c) { EXPECT_TRUE(c.removeItemAt(5).isNull()); },
                      {},
                      {"a", "b", "c"}},
        OperationCase{"removeItem",
                      [](ListCollection& c) { c.removeItem("b"); },
                      {"change", "removeItem:1"},
                      {"a", "c"}},
        OperationCase{
            "removeMissingItem", [](ListCollection& c) { c.removeItem("q"); }, {}, {"a", "b", "c"}},
        OperationCase{"pop",
                      [](ListCollection& c) { EXPECT_EQ(c.pop(), Value("c")); },
                      {"change", "removeItem:2"},
                      {"a", "b"}},
        OperationCase{"shift",
                      [](ListCollection& c) { EXPECT_EQ(c.shift(), Value("a")); },
                      {"change", "removeItem:0"},
                      {"b", "c"}},
        OperationCase{"setItemAt",
                      [](ListCollection& c) { c.setItemAt("B", 1); },
                      {"change", "replaceItem:1"},
                      {"a", "B", "c"}},
        OperationCase{"setPastTheEnd",
                      [](ListCollection& c) { c.setItemAt("e", 4); },
                      {"change", "replaceItem:4"},
                      {"a", "b", "c", "null", "e"}},
        OperationCase{"updateItemAt",
                      [](ListCollection& c) { c.updateItemAt(5); },
                      {"updateItem:5"},
                      {"a", "b", "c"}},
        OperationCase{
            "removeAll", [](ListCollection& c) { c.removeAll(); }, {"change", "reset"}, {}},
        OperationCase{"addAllOfItself",
                      [](ListCollection& c) { c.addAll(c); },
                      {"change", "addItem:3", "change", "addItem:4", "change", "addItem:5"},
                      {"a", "b", "c", "a", "b", "c"}},
        OperationCase{"addAllAt",
                      [](ListCollection& c) {
                          // Each inserted item moves the target on by one, x to 1 and y to 2, and
                          // sends its own pair of events. This keeps the source order.
                          ListCollection other(Value(arrayOf({"x", "y"})));
                          c.addAllAt(other, 1);
                      },
                      {"change", "addItem:1", "change", "addItem:2"},
                      {"a", "x", "y", "b", "c"}}),
    [](const testing::TestParamInfo<OperationCase>& info) { return info.param.name; });

TEST(ListCollectionTest, AnEmptyCollectionReportsNoRemovalButStillResets) {
    auto collection = make<ListCollection>();
    EventLog log(*collection);
    EXPECT_TRUE(collection->pop().isNull());
    EXPECT_TRUE(collection->shift().isNull());
    EXPECT_TRUE(log.take().empty());
    // Clearing is announced even when there was nothing to remove, unlike pop() and shift() above.
    collection->removeAll();
    EXPECT_EQ(log.take(), (Strings{"change", "reset"}));
    EXPECT_TRUE(collection->getItemAt(0).isNull());
    // An array can be written past its end but not before its start: -1 throws, and no event goes
    // out for the failed write.
    EXPECT_THROW(collection->setItemAt("x", -1), platform::RangeError);
    EXPECT_TRUE(log.take().empty());
}

TEST(ListCollectionTest, ItemsCompareStrictly) {
    auto item = arrayOf({});
    // The number 1 and the string "1" sit side by side, so a loose comparison would find index 0
    // for both.
    auto collection = make<ListCollection>(Value(arrayOf({1, "1", Value(item)})));
    EXPECT_EQ(collection->getItemIndex("1"), 1);
    EXPECT_EQ(collection->getItemIndex(1), 0);
    EXPECT_EQ(collection->getItemIndex(Value(item)), 2);
    // Objects match by identity: another array, though equally empty, is not the stored one.
    EXPECT_FALSE(collection->contains(Value(arrayOf({}))));
}

TEST(ListCollectionTest, NumericVectorsConvertWhatTheyStoreAndLookFor) {
    auto ints = make<platform::Vector<int32_t>>(std::vector<int32_t>{0, 1});
    auto collection = make<ListCollection>(Value(ints));
    // Values are converted to the element type when stored: "7" turns {0, 1} into {7, 1}, then 3.7
    // is cut to 3 and inserted in front, giving {3, 7, 1}.
    collection->setItemAt("7", 0);
    collection->addItemAt(3.7, 0);
    EXPECT_EQ(ints->elements, (std::vector<int32_t>{3, 7, 1}));
    // The value looked for is converted too, so "7" finds the number 7. "0" is not found because
    // the 0 was overwritten, not because it is a string.
    EXPECT_TRUE(collection->contains("7"));
    EXPECT_FALSE(collection->contains("0"));
    EXPECT_EQ(collection->getItemAt(1), Value(7));

    auto uints = make<platform::Vector<uint32_t>>();
    ListCollection unsignedCollection{Value(uints)};
    // Conversion to unsigned wraps around: -1 becomes 2^32 - 1 = 4294967295.
    unsignedCollection.addItem(-1);
    EXPECT_EQ(uints->elements, std::vector<uint32_t>{4294967295u});

    auto numbers = make<platform::Vector<double>>();
    ListCollection numberCollection{Value(numbers)};
    numberCollection.addItem("2.5");
    // Null is stored as 0 in a vector of doubles. Index 1 equals the length at this point, so the
    // write appends.
    numberCollection.setItemAt(nullptr, 1);
    EXPECT_EQ(numbers->elements, (std::vector<double>{2.5, 0}));
}

TEST(ListCollectionTest, VectorsRefuseIndicesOutsideThem) {
    auto ints = make<platform::Vector<int32_t>>(std::vector<int32_t>{1, 2});
    auto collection = make<ListCollection>(Value(ints));
    EventLog log(*collection);
    // Index 2 equals the length. A vector throws here, where an array would return null.
    EXPECT_THROW(collection->getItemAt(2), platform::RangeError);
    EXPECT_THROW(collection->setItemAt(3, 3), platform::RangeError);
    collection->setItemAt(3, 2);  // at the end: appends
    EXPECT_EQ(log.take(), (Strings{"change", "replaceItem:2"}));
    EXPECT_EQ(collection->removeItemAt(-1), Value(3));
    EXPECT_EQ(log.take(), (Strings{"change", "removeItem:2"}));
    collection->removeAll();
    // Drops the events of removeAll(), so that the check below concerns pop() alone.
    log.take();
    // Popping an empty vector throws, while an empty array returns null.
    EXPECT_THROW(collection->pop(), platform::RangeError);
    EXPECT_TRUE(log.take().empty());

    // A vector of untyped values converts nothing and finds objects by identity, as arrays do.
    auto objects = make<platform::Vector<Value>>();
    ListCollection objectCollection{Value(objects)};
    auto item = arrayOf({});
    objectCollection.addItem(Value(item));
    objectCollection.addItem("s");
    EXPECT_EQ(objectCollection.getItemIndex(Value(item)), 0);
    EXPECT_EQ(objectCollection.getItemIndex(Value(arrayOf({}))), -1);
    EXPECT_EQ(objectCollection.getItemIndex("s"), 1);
}

}  // namespace
