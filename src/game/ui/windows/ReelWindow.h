#pragma once

#include <string>

#include "engine/display/Image.h"
#include "engine/display/Sprite.h"
#include "game/tools/DrawRectangle.h"
#include "game/ui/windows/BasePopUp.h"

namespace game::ui::windows {

// The big popup of the detail windows: a tall sheet on the left and a dark rounded panel on
// the right, both in `content`, into which a subclass puts its parts. With hasAdd false the
// content sprite is filled but left for the subclass to place, and sheet and panel stay at y 0.
class ReelWindow : public BasePopUp {
public:
    explicit ReelWindow(const std::string& titleName = "", bool hasAdd = true);
    PLATFORM_CLASS_NAME("game.ui.windows::ReelWindow")

    void closeWindow();
    void destory(bool dispose = false) override;

    engine::display::Sprite* contentSprite() const { return content.get(); }
    engine::display::Image* leftBg() const { return _leftBg.get(); }
    tools::DrawRectangle* rightBg() const { return _rightBg.get(); }

protected:
    void initPopUpUI() override;

    platform::Ref<engine::display::Image> _leftBg;
    platform::Ref<tools::DrawRectangle> _rightBg;
    platform::Ref<engine::display::Sprite> content;

private:
    bool _hasAdd = true;
};

}  // namespace game::ui::windows
