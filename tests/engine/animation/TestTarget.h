/*
 * Supplies a plain object whose properties can be reached by name through a table, so that tweens
 * can be tested without display objects. The setters only store, and the list kept for x lets a
 * test compare each step and not just the final value.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/Object.h"
#include "platform/PropertyTable.h"

namespace engine::animation::testing {

// A tween target with its own property table: numeric x, y, alpha, scaleX and scaleY, a text
// `label`, and a read-only `area`. Every write of x is logged.
class TestTarget : public platform::Object {
public:
    double x() const { return mX; }
    void setX(double v) {
        mX = v;
        xWrites.push_back(v);
    }
    double y() const { return mY; }
    void setY(double v) { mY = v; }
    double alpha() const { return mAlpha; }
    void setAlpha(double v) { mAlpha = v; }
    double scaleX() const { return mScaleX; }
    void setScaleX(double v) { mScaleX = v; }
    double scaleY() const { return mScaleY; }
    void setScaleY(double v) { mScaleY = v; }
    std::string label() const { return mLabel; }
    void setLabel(std::string v) { mLabel = std::move(v); }
    // Entered in the table with a getter alone, which is what makes it read-only by name.
    double area() const { return 0; }

    const platform::PropertyTable* properties() const override {
        // Built on first use and shared by all instances; it holds member pointers and no values,
        // so one table is enough.
        static const platform::PropertyTable table = [] {
            platform::PropertyTable t;
            t.add<TestTarget>("x", &TestTarget::x, &TestTarget::setX)
                .add<TestTarget>("y", &TestTarget::y, &TestTarget::setY)
                .add<TestTarget>("alpha", &TestTarget::alpha, &TestTarget::setAlpha)
                .add<TestTarget>("scaleX", &TestTarget::scaleX, &TestTarget::setScaleX)
                .add<TestTarget>("scaleY", &TestTarget::scaleY, &TestTarget::setScaleY)
                .add<TestTarget>("label", &TestTarget::label, &TestTarget::setLabel)
                .add<TestTarget>("area", &TestTarget::area);
            return t;
        }();
        return &table;
    }

    std::vector<double> xWrites;

private:
    // Tests count from these: a fade to 0 starts at 1, a move at 0.
    double mX = 0, mY = 0, mAlpha = 1, mScaleX = 1, mScaleY = 1;
    std::string mLabel;
};

}  // namespace engine::animation::testing
