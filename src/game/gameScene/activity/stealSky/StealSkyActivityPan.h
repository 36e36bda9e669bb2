#pragma once

#include <cstdint>

#include "game/gameScene/activity/Activity.h"
#include "platform/Value.h"

namespace engine::text {
class TextField;
}
namespace game::tools {
class BaseButton;
}

namespace game::gameScene::activity::stealSky {

// The daily steal draw: one button steals a piece of equipment or a skill (the server decides
// whether one is left today and what it is); the piece is booked and its detail window offers
// the way to strengthen or upgrade it. The counts are asked for each time the page becomes
// current, on a showing of the hub once the server's day turned since they came, while the
// page shows when the day turns, and after a refused steal; the button waits for its reply.
class StealSkyActivityPan : public Activity {
public:
    StealSkyActivityPan();
    ~StealSkyActivityPan() override;
    PLATFORM_CLASS_NAME("game.gameScene.activity.stealSky::StealSkyActivityPan")

    void sendURL() override;
    void onResult(const platform::Value& data);
    void onClick();
    void onKissResult(const platform::Value& data);
    void onUpgradeEquip();
    void onPonderSkill();
    void onWindowClose();

    engine::text::TextField* infoTf() const { return _infoTf.get(); }
    tools::BaseButton* stealBtn() const { return _stealBtn.get(); }
    const platform::Value& itemVO() const { return _itemVO; }

protected:
    void askAgain() override { sendURL(); }

private:
    void onInfoFault();
    void onKissFault();
    void showCounts(const platform::Json& data);

    platform::Ref<engine::text::TextField> _infoTf;
    platform::Ref<tools::BaseButton> _stealBtn;
    platform::Value _itemVO;
    bool _stealing = false;
};

}  // namespace game::gameScene::activity::stealSky
