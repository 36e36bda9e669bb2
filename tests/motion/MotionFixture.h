#pragma once

#include <string>

#include "motion/MotionTween.h"
#include "platform/PropertyTable.h"
#include "support/LoopFixture.h"

namespace motion_test {

// A tweenable object with its own property table, standing in for a display object.
class Box : public platform::Object {
public:
    PLATFORM_CLASS_NAME("motion_test::Box")
    const platform::PropertyTable* properties() const override {
        static const platform::PropertyTable table = [] {
            platform::PropertyTable t;
            t.add<Box>("x", &Box::x, &Box::setX)
                .add<Box>("y", &Box::y, &Box::setY)
                .add<Box>("alpha", &Box::alpha, &Box::setAlpha)
                .add<Box>("label", &Box::label, &Box::setLabel)
                .add<Box>("width", &Box::width);
            return t;
        }();
        return &table;
    }

    double x() const { return mX; }
    void setX(double v) {
        mX = v;
        ++writes;
    }
    double y() const { return mY; }
    void setY(double v) { mY = v; }
    double alpha() const { return mAlpha; }
    void setAlpha(double v) { mAlpha = v; }
    std::string label() const { return mLabel; }
    void setLabel(std::string v) { mLabel = std::move(v); }
    double width() const { return 10; }

    int writes = 0;

private:
    double mX = 0;
    double mY = 0;
    double mAlpha = 1;
    std::string mLabel = "5";
};

// The loop on a manual clock at 20 frames a second (a frame every 50 ms, exact in binary), and
// the tween class back to its state before its first tween.
class MotionFixture : public testing_support::LoopFixture {
protected:
    void SetUp() override {
        LoopFixture::SetUp();
        motion::MotionTween::resetClass();
        loop().setFrameRate(20);
    }
    void TearDown() override {
        motion::MotionTween::resetClass();
        LoopFixture::TearDown();
    }
    // Advances to the given time in ms since the start of the test, frame by frame.
    static void at(double ms) { loop().advance(ms - loop().now()); }

    static const std::vector<platform::Ref<motion::MotionTween>>* tweensOf(
        const platform::Object* target) {
        for (const auto& e : motion::MotionTween::masterList()) {
            if (e.target == target) return &e.tweens;
        }
        return nullptr;
    }
};

}  // namespace motion_test
