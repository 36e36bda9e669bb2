#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/RunningEngineFixture.h"
#include "toolkit/core/ToolkitControl.h"

namespace toolkit_test {

inline constexpr double kInfinity = std::numeric_limits<double>::infinity();

// A control that writes down its initialisation and each drawing (with what the flags said),
// and runs an optional action while drawing.
class ProbeControl : public toolkit::core::ToolkitControl {
public:
    explicit ProbeControl(std::string label = "control", std::vector<std::string>* log = nullptr)
        : label(std::move(label)), log(log) {}

    using ToolkitControl::actualHeight;
    using ToolkitControl::actualWidth;
    using ToolkitControl::explicitWidth;
    using ToolkitControl::refreshFocusIndicator;
    using ToolkitControl::setSizeInternal;

    std::string label;
    std::vector<std::string>* log;
    int initializeCount = 0;
    int drawCount = 0;
    std::vector<bool> sizeFlagSeen;
    std::function<void(ProbeControl&)> onDraw;

protected:
    void initialize() override { ++initializeCount; }
    void draw() override {
        ++drawCount;
        sizeFlagSeen.push_back(isInvalid(INVALIDATION_FLAG_SIZE));
        if (log) log->push_back(label);
        if (onDraw) onDraw(*this);
    }
};

// A running engine (not started: tests call `frame()`) whose root is on the stage, and a fresh
// validation queue.
class ControlFixture : public engine_test::RunningEngineFixture {
protected:
    void SetUp() override {
        RunningEngineFixture::SetUp();
        toolkit::core::ToolkitControl::resetForTesting();
        createEngine(64, 64);
        ASSERT_NE(root(), nullptr);
    }
    void TearDown() override {
        if (engineObject && root()) root()->removeChildren(0, -1, true);
        toolkit::core::ToolkitControl::resetForTesting();
        RunningEngineFixture::TearDown();
    }

    // One frame of the engine's time: the juggler runs the validation pass.
    void frame() { engineObject->advanceTime(1.0 / 60); }
};

}  // namespace toolkit_test
