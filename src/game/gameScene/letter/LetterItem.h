#pragma once

#include <cstdint>

#include "engine/display/Sprite.h"
#include "engine/text/TextField.h"
#include "game/ui/button/GreenButton.h"
#include "platform/Function.h"
#include "platform/Value.h"

namespace game::gameScene::letter {

// One row of the mail list: the notice's text and, for a notice whose reward is not collected
// yet (its "type" and "is_read" both 0), a collect button. The mail scene pools its rows and fills
// them again and again: every fill starts without the button. A press calls the scene's collect
// handler with the notice id and the row's index, and takes the button off at once, so one
// shown button reaches the scene once.
class LetterItem : public engine::display::Sprite {
public:
    // The row's size in the list: the shared row skin's height, the list's width (the design
    // stage's; the skin's own 653 ran past the stage's edge).
    static constexpr double ROW_WIDTH = 640;
    static constexpr double ROW_HEIGHT = 145;

    explicit LetterItem(platform::Function clickFun);
    PLATFORM_CLASS_NAME("game.gameScene.letter::LetterItem")

    void setItemData(const platform::Json& data, int32_t index);
    void onClick();

    engine::text::TextField* infoTf() const { return _infoTf.get(); }
    // The collect button, or null before the first fill that needed it.
    ui::button::GreenButton* batBtn() const { return _batBtn.get(); }
    // The button is on the row.
    bool collectShown() const { return _batBtn && _batBtn->parent() == this; }
    int32_t letterId() const { return _letterId; }
    int32_t index() const { return _index; }

private:
    platform::Ref<engine::text::TextField> _infoTf;
    platform::Ref<ui::button::GreenButton> _batBtn;
    int32_t _letterId = 0;
    int32_t _index = 0;
    platform::Function _clickFun;
};

}  // namespace game::gameScene::letter
