#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>

#include "platform/MainLoop.h"

namespace testing_support {

// Puts the main loop on a manual clock at time 0 and makes any exception that escapes a callback
// fail the test.
class LoopFixture : public ::testing::Test {
protected:
    void SetUp() override {
        loop().reset(std::make_shared<platform::ManualClock>());
        loop().setErrorHandler([](const std::exception& e) {
            ADD_FAILURE() << "exception escaped a callback: " << e.what();
        });
    }
    void TearDown() override { loop().reset(std::make_shared<platform::ManualClock>()); }
    static platform::MainLoop& loop() { return platform::MainLoop::current(); }
    // Advances the manual clock a millisecond at a time until `done` holds, for work that also
    // waits on something outside the loop (a loopback server); false when real time ran out.
    static bool runUntil(const std::function<bool()>& done, double maxRealMs = 10000) {
        auto end =
            std::chrono::steady_clock::now() + std::chrono::duration<double, std::milli>(maxRealMs);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            loop().advance(1);
        }
        return true;
    }
};

}  // namespace testing_support
