/*
 * Shows frame rate, memory use and draw calls as text on a small panel. The stage events switch
 * the per-frame listener on and off, so counting goes on only while the panel is displayed. The
 * listener gathers time and frames, and update() turns them into text and leaves the counters to
 * its caller to clear.
 */
#include "engine/core/StatsDisplay.h"

#include <cstdio>

#include "engine/core/RenderSupport.h"
#include "engine/display/BlendMode.h"
#include "engine/display/Quad.h"
#include "engine/events/EnterFrameEvent.h"
#include "engine/events/Event.h"
#include "engine/text/BitmapFont.h"
#include "engine/text/TextField.h"
#include "engine/utils/HAlign.h"
#include "engine/utils/VAlign.h"
#include "platform/system/System.h"

namespace engine::core {

namespace {

// One decimal below 100, none from 100 on.
std::string formatFigure(double value) {
    // The format is chosen before rounding, so 99.96 still counts as below 100 and prints as
    // "100.0".
    char text[64];
    std::snprintf(text, sizeof text, value < 100 ? "%.1f" : "%.0f", value);
    return text;
}

}  // namespace

StatsDisplay::StatsDisplay()
    : mBackground(platform::make<display::Quad>(50.0, 25.0, 0x000000u)),
      mTextField(platform::make<text::TextField>(48, 25, "", text::BitmapFont::MINI,
                                                 text::BitmapFont::NATIVE_SIZE, 0xFFFFFFu)) {
    mTextField->setX(2);
    mTextField->setHAlign(utils::HAlign::LEFT);
    mTextField->setVAlign(utils::VAlign::TOP);
    // The background goes in first so that the text is drawn over it.
    addChild(mBackground.get());
    addChild(mTextField.get());
    setBlendMode(display::BlendMode::NONE);

    addEventListener(events::Event::ADDED_TO_STAGE,
                     platform::Function::bind(this, &StatsDisplay::onAddedToStage));
    addEventListener(events::Event::REMOVED_FROM_STAGE,
                     platform::Function::bind(this, &StatsDisplay::onRemovedFromStage));
}

StatsDisplay::~StatsDisplay() = default;

void StatsDisplay::onAddedToStage() {
    addEventListener(events::Event::ENTER_FRAME,
                     platform::Function::bind(this, &StatsDisplay::onEnterFrame));
    // With no time gathered, update() shows a frame rate of 0 and the stored draw count unreduced.
    mTotalTime = 0;
    mFrameCount = 0;
    update();
}

void StatsDisplay::onRemovedFromStage() {
    removeEventListener(events::Event::ENTER_FRAME,
                        platform::Function::bind(this, &StatsDisplay::onEnterFrame));
}

void StatsDisplay::onEnterFrame(events::EnterFrameEvent* event) {
    mTotalTime += event->passedTime();
    ++mFrameCount;
    // The counters are cleared only after update() has divided them. At 0.04 s a frame, the 13th
    // frame brings the total to 0.52 and shows 13 / 0.52 = 25.0.
    if (mTotalTime > UPDATE_INTERVAL) {
        update();
        mFrameCount = 0;
        mTotalTime = 0;
    }
}

void StatsDisplay::update() {
    mFps = mTotalTime > 0 ? mFrameCount / mTotalTime : 0;
    // The factor is about 1 / 1048576, which turns bytes into megabytes.
    mMemory = platform::system::System::totalMemoryNumber() * 0.000000954;
    const int32_t drawCount = mTotalTime > 0 ? mDrawCount - 2 : mDrawCount;
    mTextField->setText("FPS: " + formatFigure(mFps) + "\nMEM: " + formatFigure(mMemory) +
                        "\nDRW: " + std::to_string(drawCount));
}

void StatsDisplay::render(RenderSupport& support, double parentAlpha) {
    support.finishQuadBatch();
    Sprite::render(support, parentAlpha);
}

}  // namespace engine::core
