/*
 * Runs a countdown against a simulated server clock and ends the program shortly after it reaches
 * its end. The constructor sets the shared server time, registers the tick and then starts the
 * countdown. Each tick advances that time, and the end callback arms a second count which the tick
 * handler uses to quit.
 */
#include "app/CountdownDemo.h"

#include <chrono>
#include <cmath>
#include <iostream>

#include "app/Application.h"
#include "engine/text/BitmapFont.h"
#include "game/Global.h"
#include "game/tools/AppTimer.h"
#include "game/tools/TimerUtil.h"
#include "platform/Convert.h"
#include "platform/MainLoop.h"

namespace app {

namespace {

constexpr int32_t FIELD_WIDTH = 480;
constexpr int32_t FIELD_HEIGHT = 120;
constexpr int32_t TICKS_SHOWN_AFTER_END = 2;

}  // namespace

CountdownDemo::CountdownDemo() {
    mField = platform::make<engine::text::TextField>(FIELD_WIDTH, FIELD_HEIGHT, "",
                                                     engine::text::BitmapFont::MINI, 48, 0xFFFFFF);
    mField->setX((Application::STAGE_WIDTH - FIELD_WIDTH) / 2.0);
    mField->setY((Application::STAGE_HEIGHT - FIELD_HEIGHT) / 2.0);
    addChild(mField.get());

    // The server clock as a reply would set it, then moved on once a tick, before the countdown.
    game::Global::serverTime = std::floor(
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count());
    game::tools::TimerUtil::addCallback(platform::Function::weak(this, &CountdownDemo::onClock));
    mCountdown = platform::make<game::tools::CDTime>(
        mField.get(), platform::Function::weak(this, &CountdownDemo::onOver));
    mCountdown->setCostTime(seconds);
}

// Removal passes a newly built Function, so its target and method have to be the same as at
// registration.
CountdownDemo::~CountdownDemo() {
    if (mCountdown) mCountdown->stopCDTime();
    game::tools::TimerUtil::removeCallback(platform::Function::weak(this, &CountdownDemo::onClock));
}

void CountdownDemo::onClock() {
    game::Global::serverTime += 1;
    // A negative count means the countdown still runs. Once onOver sets it to 0, the following
    // ticks make it 1, 2 and 3, and 3 > 2 quits.
    if (mTicksAfterEnd >= 0 && ++mTicksAfterEnd > TICKS_SHOWN_AFTER_END) {
        platform::MainLoop::current().quit();
    }
}

void CountdownDemo::onOver() {
    std::cout << "countdown ended at server time "
              << platform::numberToString(game::Global::serverTime) << std::endl;
    // The test keeps a repeated call from starting the count again.
    if (mTicksAfterEnd < 0) mTicksAfterEnd = 0;
}

}  // namespace app
