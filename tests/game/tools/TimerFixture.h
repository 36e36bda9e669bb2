#pragma once

#include "game/tools/AppTimer.h"
#include "support/LoopFixture.h"

namespace game_test {

// The main loop on a manual clock and a fresh shared 1-second timer for each case.
class TimerFixture : public testing_support::LoopFixture {
protected:
    // A case before this one may have left the shared timer registered on a loop since reset.
    void SetUp() override {
        LoopFixture::SetUp();
        game::tools::AppTimer::reset();
    }
    void TearDown() override { LoopFixture::TearDown(); }
    // Moves the clock by whole ticks of the shared timer.
    static void ticks(int n) { loop().advance(n * game::tools::AppTimer::DELAY_MS); }
};

}  // namespace game_test
