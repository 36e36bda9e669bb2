#pragma once

#include <cstdint>

#include "engine/display/Sprite.h"

namespace engine::display {
class Quad;
}
namespace engine::events {
class EnterFrameEvent;
}
namespace engine::text {
class TextField;
}

namespace engine::core {

// A small black panel (50 x 25 points) with three lines in the mini font: frames per second,
// memory in use (megabytes) and draw calls of the last frame. While on the stage it counts
// frames and refreshes its text whenever more than half a second has gathered; the engine object
// writes the draw count after every frame.
class StatsDisplay : public display::Sprite {
public:
    static constexpr double UPDATE_INTERVAL = 0.5;

    StatsDisplay();
    ~StatsDisplay() override;
    PLATFORM_CLASS_NAME("engine.core::StatsDisplay")

    // Draws what was batched before it first, so the panel never shares a batch with the
    // content beneath it.
    void render(RenderSupport& support, double parentAlpha) override;
    // Recomputes the frame rate and memory and rewrites the text.
    void update();

    // Writing any of these leaves the text as it is until the next refresh.
    int32_t drawCount() const { return mDrawCount; }
    void setDrawCount(int32_t value) { mDrawCount = value; }
    double fps() const { return mFps; }
    void setFps(double value) { mFps = value; }
    double memory() const { return mMemory; }
    void setMemory(double value) { mMemory = value; }

    text::TextField* textField() const { return mTextField.get(); }

private:
    void onAddedToStage();
    void onRemovedFromStage();
    void onEnterFrame(events::EnterFrameEvent* event);

    platform::Ref<display::Quad> mBackground;
    platform::Ref<text::TextField> mTextField;
    int32_t mFrameCount = 0;
    double mTotalTime = 0.0;
    double mFps = 0.0;
    double mMemory = 0.0;
    int32_t mDrawCount = 0;
};

}  // namespace engine::core
