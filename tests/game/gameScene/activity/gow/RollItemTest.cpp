#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/gameScene/activity/gow/RollItem.h"
#include "motion/MotionTween.h"
#include "support/LoopFixture.h"

namespace game_test {
namespace {

using game::gameScene::activity::gow::RollItem;

// The digit strips on the manual clock at 50 frames a second, the tween class new.
class RollItemTest : public testing_support::LoopFixture {
protected:
    static constexpr int kFrameMs = 20;
    // A slow pass moves 360 units in 2 s: at most this far in one frame.
    static constexpr double kSlowStep = 360.0 / 2.0 * kFrameMs / 1000;

    void SetUp() override {
        LoopFixture::SetUp();
        motion::MotionTween::resetClass();
        loop().setFrameRate(1000 / kFrameMs);
    }
    void TearDown() override {
        for (auto& strip : strips) strip->dispose();
        strips.clear();
        motion::MotionTween::resetClass();
        LoopFixture::TearDown();
    }

    // Five strips as the roller builds them (revolution counts 1, 3, 5, 7, 9), each reporting
    // its stop.
    void buildFive() {
        for (int k = 0; k < 5; ++k)
            strips.push_back(platform::make<RollItem>(
                1 + 2 * k, platform::Function([this, k] { stops.push_back(k); })));
    }
    void roll(const std::string& digits) {
        for (size_t k = 0; k < digits.size(); ++k) strips[k]->startRoll(digits[k] - '0');
    }

    static bool inWindow(double y) { return y < RollItem::oneH && y > -5 * RollItem::oneH; }
    // The digit that fills the window's middle line, or -1 for none.
    static int shown(const RollItem& strip) {
        const double ys[] = {strip.numSpr1()->y(), strip.numSpr2()->y()};
        for (int c = 0; c < 2; ++c) {
            const double cell = std::floor((30 - ys[c]) / RollItem::oneH);
            if (cell >= 0 && cell <= 4) return 5 * c + int(cell);
        }
        return -1;
    }
    // The tweens of a column that still run or wait in the tween engine.
    static int liveTweensOf(const platform::Object* column) {
        int n = 0;
        for (const auto& entry : motion::MotionTween::masterList())
            if (entry.target.get() == column)
                for (const auto& tween : entry.tweens) n += tween->gc ? 0 : 1;
        return n;
    }

    // Runs frames until every strip has stopped (at most 40 s); the longest time in ms that a
    // strip's window showed no digit at all while it rolled.
    double runUntilStopped() {
        std::vector<double> blank(strips.size(), 0);
        double longest = 0;
        for (int t = 0; t < 40000; t += kFrameMs) {
            bool rolling = false;
            for (size_t k = 0; k < strips.size(); ++k) {
                const RollItem& strip = *strips[k];
                if (!strip.rolling()) continue;
                rolling = true;
                const bool empty =
                    !inWindow(strip.numSpr1()->y()) && !inWindow(strip.numSpr2()->y());
                blank[k] = empty ? blank[k] + kFrameMs : 0;
                longest = std::max(longest, blank[k]);
                EXPECT_LE(liveTweensOf(strip.numSpr1()), 1) << "a replaced tween is killed";
                EXPECT_LE(liveTweensOf(strip.numSpr2()), 1);
            }
            if (!rolling) return longest;
            loop().advance(kFrameMs);
        }
        ADD_FAILURE() << "the strips never stopped";
        return longest;
    }

    // The strip rests on the digit: its column at or just past the digit's place, the other
    // column outside the window.
    static void expectAtRest(const RollItem& strip, int digit, const std::string& where) {
        const bool first = digit < 5;
        const double own = first ? strip.numSpr1()->y() : strip.numSpr2()->y();
        const double other = first ? strip.numSpr2()->y() : strip.numSpr1()->y();
        const double place = -RollItem::oneH * (digit % 5);
        EXPECT_EQ(shown(strip), digit) << where;
        EXPECT_LE(own, place) << where;
        EXPECT_GT(own, place - kSlowStep - 1) << where << ": no more than a frame's travel";
        EXPECT_FALSE(inWindow(other)) << where << ": the other column is out of view";
        EXPECT_FALSE(strip.rolling()) << where;
    }

    std::vector<platform::Ref<RollItem>> strips;
    std::vector<int> stops;
};

TEST_F(RollItemTest, FiveStripsStopLeftToRightOnTheDigitsOfTheAmount) {
    for (const std::string digits : {"00007", "12345", "00000"}) {
        strips.clear();
        stops.clear();
        buildFive();
        for (const auto& strip : strips) EXPECT_EQ(shown(*strip), -1) << "empty before a roll";
        roll(digits);
        runUntilStopped();
        EXPECT_EQ(stops, (std::vector<int>{0, 1, 2, 3, 4})) << digits << ": left to right";
        for (size_t k = 0; k < 5; ++k)
            expectAtRest(*strips[k], digits[k] - '0', digits + " strip " + std::to_string(k));
        loop().advance(3000);
        EXPECT_EQ(stops.size(), 5u) << digits << ": each calls back once";
        for (size_t k = 0; k < 5; ++k)
            EXPECT_EQ(shown(*strips[k]), digits[k] - '0') << digits << ": and stays";
    }
}

TEST_F(RollItemTest, ASecondRollGoesOnFromTheStoppedStripsWithoutALongBlank) {
    buildFive();
    roll("12345");
    runUntilStopped();
    std::vector<double> rest;
    for (const auto& strip : strips)
        rest.insert(rest.end(), {strip->numSpr1()->y(), strip->numSpr2()->y()});
    stops.clear();
    roll("98760");
    for (size_t k = 0; k < 5; ++k) {
        EXPECT_EQ(strips[k]->numSpr1()->y(), rest[2 * k]) << "no jump back";
        EXPECT_EQ(strips[k]->numSpr2()->y(), rest[2 * k + 1]);
    }
    const double blank = runUntilStopped();
    EXPECT_LE(blank, RollItem::FAST_PASS * 1000) << "never blank longer than a fast pass";
    // Each strip goes on from where it stopped, so the order may differ from the first roll's.
    std::sort(stops.begin(), stops.end());
    EXPECT_EQ(stops, (std::vector<int>{0, 1, 2, 3, 4})) << "each calls back once";
    for (size_t k = 0; k < 5; ++k)
        expectAtRest(*strips[k], "98760"[k] - '0', "second roll, strip " + std::to_string(k));
}

TEST_F(RollItemTest, EveryDigitStopsWithTheOtherColumnOutOfView) {
    // One revolution and 0: the stop phase begins at the second pass of the second column, and
    // the first column stops as soon as it has reached the window.
    for (int digit = 0; digit <= 9; ++digit) {
        strips.clear();
        stops.clear();
        strips.push_back(
            platform::make<RollItem>(1, platform::Function([this] { stops.push_back(0); })));
        strips[0]->startRoll(digit);
        runUntilStopped();
        expectAtRest(*strips[0], digit, "digit " + std::to_string(digit));
        ASSERT_EQ(stops.size(), 1u);
        if (digit == 4 || digit == 9) {
            // The other column's pass began in the stopping update and waits at its rest.
            const double other = digit == 4 ? strips[0]->numSpr2()->y() : strips[0]->numSpr1()->y();
            EXPECT_EQ(other, RollItem::oneH) << digit;
        }
    }
}

TEST_F(RollItemTest, AStripWithoutACallbackStopsSilentlyAndLeavesNoTweenBehindWhenDisposed) {
    strips.push_back(platform::make<RollItem>(3, platform::Function()));
    strips[0]->startRoll(6);
    runUntilStopped();
    expectAtRest(*strips[0], 6, "without a callback");
    strips[0]->startRoll(2);
    runUntilStopped();
    expectAtRest(*strips[0], 2, "a second roll without a callback");
    const auto* column1 = strips[0]->numSpr1();
    const auto* column2 = strips[0]->numSpr2();
    strips[0]->dispose();
    EXPECT_EQ(liveTweensOf(column1), 0);
    EXPECT_EQ(liveTweensOf(column2), 0);
    strips[0]->resetItem();
    EXPECT_EQ(column1->y(), RollItem::oneH);
    EXPECT_EQ(column2->y(), RollItem::oneH);
}

}  // namespace
}  // namespace game_test
