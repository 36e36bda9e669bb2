#pragma once

#include <string>
#include <vector>

#include "game/gameScene/activity/ActivityFixture.h"
#include "game/gameScene/activity/lottery/LotteryActivityPan.h"
#include "game/gameScene/activity/lottery/LotterySelfGiftsPan.h"
#include "game/tools/TextureCache.h"
#include "game/ui/windows/ReceiveAwardPopUp.h"
#include "platform/system/LocalDate.h"

namespace game_test {

// The turntable on the hub's page 6, on the local server's clock.
class LotteryFixture : public ActivityFixture {
protected:
    using LotteryActivityPan = game::gameScene::activity::lottery::LotteryActivityPan;
    using LotterySelfGiftsPan = game::gameScene::activity::lottery::LotterySelfGiftsPan;
    using ReceiveAwardPopUp = game::ui::windows::ReceiveAwardPopUp;

    void TearDown() override {
        platform::system::LocalDate::setForTesting(std::nullopt);
        // Pictures still on their way at the end would arrive in a torn-down game.
        if (auto* scene = hub())
            if (auto* pan = dynamic_cast<LotteryActivityPan*>(scene->panelAt(5)))
                picturesPlaced(pan);
        ActivityFixture::TearDown();
    }

    LotteryActivityPan* openLottery() {
        openPage(5);
        return hub() ? dynamic_cast<LotteryActivityPan*>(hub()->panelAt(5)) : nullptr;
    }
    // Waits for the replies only: the clock stands where the last reply was handled.
    void replies() {
        waitFor([] { return game::net::ApiLoader::pendingCount() == 0; });
    }
    // Lets the highlight step until it ends: the number of 100 ms steps it took.
    static int stepsToTheEnd(LotteryActivityPan* pan) {
        int steps = 0;
        while (pan->highlightRunning() && steps < 100) {
            loop().advance(100);
            ++steps;
        }
        return steps;
    }
    // The cells whose selection frame shows.
    static std::vector<int> framedCells(LotteryActivityPan* pan) {
        std::vector<int> cells;
        for (int i = 0; i < 12; ++i)
            if (pan->cell(size_t(i))->selectBoxShown()) cells.push_back(i);
        return cells;
    }
    // Waits (a while at most) until every cell with an entry shows its picture.
    static void picturesPlaced(LotteryActivityPan* pan) {
        runUntil(
            [pan] {
                for (int i = 0; i < 12; ++i) {
                    auto* cell = pan->cell(size_t(i));
                    if (!cell->empty() &&
                        !game::tools::TextureCache::gi()->getTexture(cell->imgKey()))
                        return false;
                }
                return true;
            },
            3000);
    }
    // The reward window is on the window layer.
    static bool rewardWindowShown() {
        auto* window = ReceiveAwardPopUp::current();
        return window && window->parent();
    }
    void closeRewardWindow() {
        if (auto* window = ReceiveAwardPopUp::current()) tapClose(window);
    }
};

}  // namespace game_test
