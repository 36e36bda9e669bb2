#pragma once

#include "engine/display/Sprite.h"
#include "game/ui/button/BlueButton.h"
#include "platform/Function.h"
#include "platform/Value.h"
#include "toolkit/controls/TextInput.h"
#include "toolkit/display/Scale9Image.h"

namespace game::gameScene::grudge {

// The keyword line of the friends scene's search mode: a text input and a "sure" button that
// asks the server for the players whose names hold the keyword, as typed (an empty keyword
// too), and hands the whole reply to the scene's callback.
class SearchPan : public engine::display::Sprite {
public:
    static constexpr double PANEL_X = 30;
    // The keyword plate is the stage's width less this, leaving the button beside it.
    static constexpr double PLATE_MARGIN = 240;

    explicit SearchPan(platform::Function searchFun);
    PLATFORM_CLASS_NAME("game.gameScene.grudge::SearchPan")

    void onSearchClick();
    void onSearchSucc(const platform::Json& data);

    toolkit::controls::TextInput* nameInput() const { return _name.get(); }
    ui::button::BlueButton* sureBtn() const { return _sureBtn.get(); }

private:
    platform::Ref<toolkit::display::Scale9Image> _bg;
    platform::Ref<ui::button::BlueButton> _sureBtn;
    platform::Ref<toolkit::controls::TextInput> _name;
    platform::Function _searchFun;
};

}  // namespace game::gameScene::grudge
