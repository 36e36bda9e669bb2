/*
 * Checks a table that maps property names to getters and setters, so that a property can be read
 * or written through a plain object reference. Two small classes each build one static table, the
 * subclass's chained to its base's, and return it from the virtual properties(). The tests then go
 * by name through getProperty and setProperty, or fetch an entry with find and use its numeric
 * access directly. They cover lookup order, virtual dispatch, value conversion and the errors for
 * bad names.
 */
#include "platform/PropertyTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/Error.h"

using namespace platform;

namespace {

class Base : public Object {
public:
    PLATFORM_CLASS_NAME("test::Base")
    static const PropertyTable& table() {
        static const PropertyTable t = [] {
            PropertyTable p;
            // The entries hold member pointers, so a call through &Base::setX still dispatches
            // virtually and reaches an override. "kind" gets no setter, which makes it read-only.
            p.add<Base>("x", &Base::x, &Base::setX)
                .add<Base>("name", &Base::name, &Base::setName)
                .add<Base>("visible", &Base::visible, &Base::setVisible)
                .add<Base>("count", &Base::count, &Base::setCount)
                .add<Base>("kind", &Base::kind);
            return p;
        }();
        return t;
    }
    // Virtual so that code holding only an Object& gets the table of the object's real class.
    const PropertyTable* properties() const override { return &table(); }

    virtual double x() const { return mX; }
    virtual void setX(double v) { mX = v; }
    const std::string& name() const { return mName; }
    void setName(const std::string& n) { mName = n; }
    bool visible() const { return mVisible; }
    void setVisible(bool v) { mVisible = v; }
    int32_t count() const { return mCount; }
    void setCount(int32_t c) { mCount = c; }
    std::string kind() const { return "base"; }

private:
    double mX = 0;
    std::string mName;
    bool mVisible = true;
    int32_t mCount = 0;
};

class Derived : public Base {
public:
    PLATFORM_CLASS_NAME("test::Derived")
    static const PropertyTable& table() {
        static const PropertyTable t = [] {
            // The parent is kept by address. Base::table() returns a function-local static, so it
            // is built before this table and its address stays the same.
            PropertyTable p(&Base::table());
            p.add<Derived>("scale", &Derived::scale, &Derived::setScale)
                .add<Derived>("kind", &Derived::derivedKind);
            return p;
        }();
        return t;
    }
    const PropertyTable* properties() const override { return &table(); }

    void setX(double v) override {
        // Records the value as passed in, before the doubling, so a test can tell the setter's
        // argument from the stored result.
        setXCalls.push_back(v);
        Base::setX(v * 2);
    }
    double scale() const { return mScale; }
    void setScale(double s) { mScale = s; }
    std::string derivedKind() const { return "derived"; }

    std::vector<double> setXCalls;

private:
    double mScale = 1;
};

struct Plain : Object {
    PLATFORM_CLASS_NAME("test::Plain")
};

}  // namespace

TEST(PropertyTable, FindsOwnAndInheritedPropertiesNearestFirst) {
    const PropertyTable& t = Derived::table();
    EXPECT_EQ(t.parent(), &Base::table());
    EXPECT_NE(t.find("scale"), nullptr);
    // An inherited property is the parent's own entry, not a copy.
    EXPECT_EQ(t.find("x"), Base::table().find("x"));
    EXPECT_EQ(Base::table().find("scale"), nullptr);
    EXPECT_EQ(t.find("missing"), nullptr);

    auto d = make<Derived>();
    EXPECT_EQ(getProperty(*d, "kind"), Value("derived"));
    EXPECT_EQ(getProperty(*make<Base>(), "kind"), Value("base"));
}

TEST(PropertyTable, SettersAreTheRealVirtualOnes) {
    auto d = make<Derived>();
    Object& o = *d;
    // The string "5" becomes the number 5, the override logs 5 and stores 10, and the getter
    // returns 10.
    setProperty(o, "x", Value("5"));
    EXPECT_EQ(d->setXCalls, (std::vector<double>{5}));
    EXPECT_EQ(getProperty(o, "x"), Value(10));

    const Property* x = o.properties()->find("x");
    ASSERT_TRUE(x && x->isNumeric() && x->writable());
    x->setNumber(o, 1.5);
    EXPECT_EQ(d->setXCalls.back(), 1.5);
    EXPECT_EQ(x->getNumber(o), 3);
}

TEST(PropertyTable, ValuesAreConvertedToThePropertyType) {
    auto b = make<Base>();
    setProperty(*b, "name", Value(12.5));
    EXPECT_EQ(b->name(), "12.5");
    setProperty(*b, "name", Value(nullptr));
    EXPECT_EQ(b->name(), "");
    setProperty(*b, "visible", Value(""));
    EXPECT_FALSE(b->visible());
    // 4294967295 + 3 is 2^32 + 2, which wraps modulo 2^32 to 2 instead of saturating.
    setProperty(*b, "count", Value(4294967295.0 + 3));
    EXPECT_EQ(b->count(), 2);

    const PropertyTable& t = Base::table();
    EXPECT_FALSE(t.find("name")->isNumeric());
    // The fraction is cut toward zero: -3.9 gives -3, not -4.
    t.find("count")->setNumber(*b, -3.9);
    EXPECT_EQ(b->count(), -3);
    // NaN counts as false, while any other nonzero number, even 0.5, counts as true and reads back
    // as 1.
    t.find("visible")->setNumber(*b, std::nan(""));
    EXPECT_FALSE(b->visible());
    t.find("visible")->setNumber(*b, 0.5);
    EXPECT_TRUE(b->visible());
    EXPECT_EQ(t.find("visible")->getNumber(*b), 1);
}

TEST(PropertyTable, UnknownOrReadOnlyNamesThrowReferenceError) {
    auto d = make<Derived>();
    try {
        getProperty(*d, "nope");
        FAIL() << "no ReferenceError";
    } catch (const ReferenceError& e) {
        EXPECT_STREQ(e.what(),
                     "Error #1069: Property nope not found on test::Derived and there is no "
                     "default value.");
        EXPECT_EQ(e.errorID(), 1069);
    }
    EXPECT_THROW(setProperty(*d, "nope", Value(1)), ReferenceError);
    EXPECT_THROW(getProperty(*make<Plain>(), "x"), ReferenceError);
    EXPECT_FALSE(hasProperty(*make<Plain>(), "x"));
    EXPECT_TRUE(hasProperty(*d, "count"));

    try {
        // The nearest "kind" is Derived's, also without a setter, and the message names the
        // object's own class.
        setProperty(*d, "kind", Value("x"));
        FAIL() << "no ReferenceError";
    } catch (const ReferenceError& e) {
        EXPECT_STREQ(e.what(),
                     "Error #1074: Illegal write to read-only property kind on "
                     "test::Derived.");
        EXPECT_EQ(e.errorID(), 1074);
    }
}
