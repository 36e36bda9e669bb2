#pragma once

#include <cstdint>
#include <vector>

#include "engine/display/Sprite.h"
#include "engine/text/TextField.h"
#include "game/items/OtherItem.h"
#include "game/net/OneRequest.h"
#include "game/ui/button/GreenBigButton.h"
#include "platform/Value.h"

namespace game::gameScene::campbattle {

// The tourney outside its battle period: the rules, the icons of every rewarded item (in the
// order of first appearance, four to a row) and one button that follows the sign-up state:
// 0 sign up, 1 signed, 2 collect the reward, 3 collected. The panel itself moves only from 0
// to 1 and from 2 to 3, on the server's answer; after a collected reward or a refusal (the
// sign-up's period over, say) its owner asks the tourney's state again (`askAgain`), which shows
// today's sign-up.
class CampSignPan : public engine::display::Sprite {
public:
    CampSignPan(const platform::Json& rankAward, const platform::Json& campAward);
    PLATFORM_CLASS_NAME("game.gameScene.campbattle::CampSignPan")

    void setButton(int32_t type);
    void onReceiveClick();
    void onSignResult(const platform::Json& result);
    void onAwardResult(const platform::Json& result);
    void onSignClosed();
    void dispose() override;
    // Asks the tourney's state again.
    platform::Function askAgain;

    const std::vector<int32_t>& awardType() const { return _awardType; }
    const std::vector<platform::Ref<items::OtherItem>>& icons() const { return _icons; }
    ui::button::GreenBigButton* bottomBtn() const { return _bottomBtn.get(); }
    engine::text::TextField* infoTf() const { return _infoTf.get(); }
    engine::text::TextField* signInfo() const { return _signInfo.get(); }
    engine::text::TextField* signNotice() const { return _signNotice.get(); }
    int32_t type() const { return _type; }

private:
    void initUI();
    void onRefused();
    void gather(const platform::Json& rewards);

    std::vector<int32_t> _awardType;
    platform::Ref<engine::text::TextField> _titleTf;
    platform::Ref<engine::text::TextField> _infoTf;
    platform::Ref<engine::text::TextField> _signInfo;
    platform::Ref<engine::text::TextField> _signNotice;
    platform::Ref<ui::button::GreenBigButton> _bottomBtn;
    std::vector<platform::Ref<items::OtherItem>> _icons;
    int32_t _type = -1;
    // The sign-up or the award's claim out (one at a time).
    net::OneRequest _request;
};

}  // namespace game::gameScene::campbattle
