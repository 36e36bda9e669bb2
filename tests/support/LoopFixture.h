#pragma once

#include <gtest/gtest.h>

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
};

}  // namespace testing_support
