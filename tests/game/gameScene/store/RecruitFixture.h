#pragma once

#include <gtest/gtest.h>

#include <string>

#include "game/Global.h"
#include "game/gameScene/store/recruit/RecruitCard.h"
#include "game/gameScene/store/recruit/ShadowGiftPan.h"
#include "game/items/ItemsFixture.h"
#include "game/tools/AppTimer.h"
#include "game/tools/ImageCache.h"
#include "game/tools/TimerUtil.h"
#include "motion/MotionTween.h"

namespace game_test {

// The recruitment's widgets on a running stage (the item widgets' fixture), a cards table of
// cards 1001 to 1008 (ranks A to D), the texts they show, and the server clock at 1000 advanced
// by one on every tick of the shared one-second timer, as the program's clock does.
class RecruitFixture : public ItemsFixture {
protected:
    void SetUp() override {
        ItemsFixture::SetUp();
        motion::MotionTween::resetClass();
        auto& config = game::tools::Config::gi();
        const char* const ranks = "ABCDABCD";
        for (int i = 0; i < 8; ++i) {
            const int id = 1001 + i;
            config.cards[std::to_string(id)] =
                platform::Json{{"id", id},
                               {"name", "将" + std::to_string(id)},
                               {"rarity", std::string(1, ranks[i])},
                               {"comment", "说明" + std::to_string(id)}};
        }
        config.langConfig = platform::Json::parse(R"({"name": "langConfig",
            "button": {"buy": "购买", "free": "免费", "firstrecruit": "首次招募", "shadowlist": "魂魄列表",
                       "usercardlist": "武将列表", "continue": "继续", "shadow": "魂魄", "onclose": "关闭"},
            "sentence": {"cardquality": "武将品质", "todayfreetime": "今日免费次数：{0}",
                         "cardchangeshadow": "转为魂魄", "getshadownum": "魂魄数量",
                         "recruitgiftinfo": "赠送", "cardsa": "个"},
            "UI": {"recruitact": "招募活动"}})");
        game::tools::Lang::resetInstance();
        game::Global::stageWidth = 640;
        game::Global::stageHeight = 960;
        game::Global::serverTime = 1000;
        // The shared one-second timer starts anew on this test's loop, whatever ran before.
        game::tools::AppTimer::reset();
        game::tools::TimerUtil::addCallback(serverClock);
        windowLayer = platform::make<engine::display::Sprite>();
        root()->addChild(windowLayer.get());
        game::Global::windowLayer = windowLayer;
        // No frame is drawn (the loop's frames, timers and tweens go on): a tick stays cheap.
        engineObject->stop(true);
    }
    void TearDown() override {
        motion::MotionTween::resetClass();
        windowLayer = nullptr;
        ItemsFixture::TearDown();
    }
    // A tap with the engine running for it.
    void tapOn(engine::display::DisplayObject* object) {
        engineObject->start();
        ItemsFixture::tapOn(object);
        engineObject->stop(true);
    }
    // n ticks of the shared one-second timer (the server clock moves with them).
    static void ticks(int n) { loop().advance(n * game::tools::AppTimer::DELAY_MS); }

    platform::Function serverClock = platform::Function([] { game::Global::serverTime += 1; });
    platform::Ref<engine::display::Sprite> windowLayer;
};

}  // namespace game_test
