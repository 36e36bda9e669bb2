#pragma once

#include <vector>

#include "engine/display/Image.h"
#include "engine/display/Sprite.h"
#include "engine/text/TextField.h"
#include "game/items/TextBgItem.h"
#include "game/ui/button/GreenBigButton.h"
#include "platform/Object.h"

namespace game::gameScene::battle::result {

// The fixed layout of the result screen: the victory or defeat plate, three stars, the line of
// rounds, experience and coins, and the replay and close buttons. The screen has no background
// of its own; its controller sets the stage colour instead.
class BattleResultUI : public engine::display::Sprite {
public:
    // The top plate: a victory group and a defeat group of pictures, one of them shown.
    class ResultTop : public engine::display::Sprite {
    public:
        ResultTop();
        PLATFORM_CLASS_NAME("game.gameScene.battle.result::ResultTop")

        void setTop(bool win);
        void dispose() override;

        engine::display::Sprite* winSpr() const { return _winSpr.get(); }
        engine::display::Sprite* loseSpr() const { return _loseSpr.get(); }

    private:
        platform::Ref<engine::display::Image> _winImg;
        platform::Ref<engine::display::Image> _loseImg;
        platform::Ref<engine::display::Image> _winLeft;
        platform::Ref<engine::display::Image> _winRight;
        platform::Ref<engine::display::Image> _winDown;
        platform::Ref<engine::display::Image> _loseLeft;
        platform::Ref<engine::display::Image> _loseRight;
        platform::Ref<engine::display::Image> _loseDown;
        platform::Ref<engine::display::Sprite> _winSpr;
        platform::Ref<engine::display::Sprite> _loseSpr;
    };

    BattleResultUI();
    PLATFORM_CLASS_NAME("game.gameScene.battle.result::BattleResultUI")

    void dispose() override;

    engine::display::Sprite* infoSpr() const { return _infoSpr.get(); }
    const std::vector<platform::Ref<engine::display::Image>>& starArr() const { return _starArr; }
    engine::text::TextField* roundInfo() const { return _roundInfo.get(); }
    items::TextBgItem* roundItem() const { return _roundItem.get(); }
    engine::text::TextField* expInfo() const { return _expInfo.get(); }
    items::TextBgItem* expItem() const { return _expItem.get(); }
    items::TextBgItem* coinItem() const { return _coinItem.get(); }
    ui::button::GreenBigButton* repBtn() const { return _repBtn.get(); }
    ui::button::GreenBigButton* closeBtn() const { return _closeBtn.get(); }
    ResultTop* top() const { return _top.get(); }

protected:
    virtual void onRepClick() {}
    virtual void onCloseClick() {}

    platform::Ref<engine::display::Sprite> _infoSpr;
    std::vector<platform::Ref<engine::display::Image>> _starArr;
    platform::Ref<engine::text::TextField> _roundInfo;
    platform::Ref<items::TextBgItem> _roundItem;
    platform::Ref<engine::text::TextField> _expInfo;
    platform::Ref<items::TextBgItem> _expItem;
    platform::Ref<engine::display::Image> _coinImg;
    platform::Ref<items::TextBgItem> _coinItem;
    platform::Ref<ui::button::GreenBigButton> _repBtn;
    platform::Ref<ui::button::GreenBigButton> _closeBtn;
    platform::Ref<ResultTop> _top;
};

}  // namespace game::gameScene::battle::result
