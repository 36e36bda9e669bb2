#pragma once

#include "game/gameScene/activity/Activity.h"
#include "game/gameScene/activity/gow/RollItem.h"

namespace engine::display {
class Image;
}
namespace engine::text {
class TextField;
}
namespace game::ui::button {
class GreenButton;
}

namespace game::gameScene::activity::gow {

// The money roller's display: the background, the title, the time left, the silver held, the
// cost line of the next roll and, in its place while a roll is shown, the five digit strips, and
// the roll button. The button and the fifth strip call the two hooks, bound when they are
// called, so a subclass's overrides answer them.
class GodOfWealthUI : public Activity {
public:
    GodOfWealthUI();
    ~GodOfWealthUI() override;
    PLATFORM_CLASS_NAME("game.gameScene.activity.gow::GodOfWealthUI")

    // The roll button's tap, and the stop of the last strip of a roll (the fifth on a first
    // roll; a later roll goes on from where each strip stopped, so another may come last);
    // nothing here.
    virtual void onWComeClick() {}
    virtual void rollOver() {}

    ui::button::GreenButton* wecBtn() const { return _wecBtn.get(); }
    engine::display::Sprite* lineSpr() const { return _lineSpr.get(); }
    engine::display::Sprite* rollSpr() const { return _rollSpr.get(); }
    RollItem* roll(int k) const;
    engine::text::TextField* timeTf() const { return _timeTf.get(); }
    engine::text::TextField* currTf() const { return _currTf.get(); }
    engine::text::TextField* needTf() const { return _needTf.get(); }

protected:
    void callWComeClick() { onWComeClick(); }
    void onStripStopped();

    platform::Ref<engine::display::Image> _lineImg;
    platform::Ref<ui::button::GreenButton> _wecBtn;
    platform::Ref<engine::display::Sprite> _lineSpr;
    platform::Ref<engine::display::Sprite> _rollSpr;
    platform::Ref<RollItem> _roll1, _roll2, _roll3, _roll4, _roll5;
    platform::Ref<engine::text::TextField> _timeTf;
    platform::Ref<engine::text::TextField> _currTf;
    platform::Ref<engine::text::TextField> _needTf;
};

}  // namespace game::gameScene::activity::gow
