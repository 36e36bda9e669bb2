/*
 * Checks the easing functions that are looked up by name: their ends, worked values in between,
 * and the registry that holds them. The built-ins listed here run from 0 to 1, though the back and
 * elastic curves leave that range on the way. The registry is shared state, so the test that
 * alters it must register the defaults again before it ends, or later lookups would find its
 * changed "linear".
 */
#include "engine/animation/Transitions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/errors/AbstractClassError.h"

namespace engine::animation {
namespace {

// Kept by hand, so a new built-in is tested only once its name is added here.
const std::vector<std::string> kNames = {
    "linear",          "easeIn",           "easeOut",          "easeInOut",     "easeOutIn",
    "easeInBack",      "easeOutBack",      "easeInOutBack",    "easeOutInBack", "easeInElastic",
    "easeOutElastic",  "easeInOutElastic", "easeOutInElastic", "easeInBounce",  "easeOutBounce",
    "easeInOutBounce", "easeOutInBounce"};

TEST(Transitions, EveryBuiltInRunsFromZeroToOne) {
    for (const auto& name : kNames) {
        Transition f = Transitions::getTransition(name);
        // Stops the test on a missing name, since the next lines call the function.
        ASSERT_TRUE(f) << name;
        EXPECT_NEAR(f(0.0), 0.0, 1e-12) << name;
        EXPECT_NEAR(f(1.0), 1.0, 1e-12) << name;
    }
}

TEST(Transitions, ElasticEndsAreExact) {
    for (const char* name : {Transitions::EASE_IN_ELASTIC, Transitions::EASE_OUT_ELASTIC}) {
        Transition f = Transitions::getTransition(name);
        // Compared without a tolerance, unlike the test above.
        EXPECT_EQ(f(0.0), 0.0) << name;
        EXPECT_EQ(f(1.0), 1.0) << name;
    }
}

struct Sample {
    const char* name;
    double ratio;
    double expected;
};

TEST(Transitions, ValuesAtSamplePoints) {
    // The plain curves are cubes: easeIn at 0.5 is 0.125, and easeOut mirrors it as 1 - 0.125 =
    // 0.875. Combined names squeeze one curve into each half: easeInOut at 0.25 is easeIn(0.5) / 2
    // = 0.0625, and at 0.75 it is 0.5 + easeOut(0.5) / 2 = 0.9375.
    const Sample samples[] = {
        {"linear", 0.3, 0.3},
        {"easeIn", 0.5, 0.125},
        {"easeOut", 0.5, 0.875},
        {"easeInOut", 0.25, 0.0625},
        {"easeInOut", 0.5, 0.5},
        {"easeInOut", 0.75, 0.9375},
        {"easeOutIn", 0.25, 0.4375},
        {"easeInBack", 0.5, -0.0876975},
        {"easeOutBack", 0.5, 1.0876975},
        {"easeInOutBack", 0.25, -0.04384875},
        {"easeOutInBack", 0.25, 0.54384875},
        {"easeInElastic", 0.5, -0.015625},
        {"easeOutElastic", 0.5, 1.015625},
        {"easeInOutElastic", 0.25, -0.0078125},
        {"easeOutInElastic", 0.75, 0.4921875},
        {"easeOutBounce", 0.25, 0.47265625},
        {"easeOutBounce", 0.5, 0.765625},
        {"easeOutBounce", 0.8, 0.94},
        {"easeOutBounce", 0.95, 0.98453125},
        {"easeInBounce", 0.5, 0.234375},
        {"easeInOutBounce", 0.25, 0.1171875},
        {"easeOutInBounce", 0.25, 0.3828125},
    };
    for (const Sample& s : samples) {
        EXPECT_NEAR(Transitions::getTransition(s.name)(s.ratio), s.expected, 1e-9)
            << s.name << " at " << s.ratio;
    }
}

TEST(Transitions, BackOvershootsOnTheWay) {
    Transition in = Transitions::getTransition(Transitions::EASE_IN_BACK);
    Transition out = Transitions::getTransition(Transitions::EASE_OUT_BACK);
    EXPECT_LT(in(0.1), 0.0);
    EXPECT_GT(out(0.9), 1.0);
}

TEST(Transitions, RegisteredFunctionsLastUntilTheDefaultsAreRegisteredAgain) {
    // An unknown name gives an empty function and no error.
    EXPECT_FALSE(Transitions::getTransition("half"));
    Transitions::registerTransition("half", [](double r) { return r / 2; });
    // A built-in can be replaced under its own name.
    Transitions::registerTransition("linear", [](double r) { return 1 - r; });
    EXPECT_EQ(Transitions::getTransition("half")(0.5), 0.25);
    EXPECT_EQ(Transitions::getTransition("linear")(0.25), 0.75);

    // Drops the added name as well as restoring the replaced one.
    Transitions::registerDefaults();
    EXPECT_FALSE(Transitions::getTransition("half"));
    EXPECT_EQ(Transitions::getTransition("linear")(0.25), 0.25);
}

TEST(Transitions, CannotBeConstructed) {
    try {
        Transitions t;
        FAIL() << "constructed";
    } catch (const errors::AbstractClassError& e) {
        EXPECT_EQ(e.message(), "Cannot instantiate abstract class");
    }
}

}  // namespace
}  // namespace engine::animation
