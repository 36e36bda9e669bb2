#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/display/Sprite.h"
#include "engine/events/Event.h"
#include "engine/text/TextField.h"
#include "game/RunState.h"
#include "game/managers/TouchManager.h"
#include "game/ui/button/OrangeButton.h"
#include "toolkit/display/Scale9Image.h"

namespace game::ui::login {

// The nickname line of the new player's dialogue: a label, the name box and a random-name
// button. A random name joins one family-name part and one given name of the built-in lists;
// a tap on the name box opens the native text input, limited to 7 characters. The camp screen
// makes its own panels; the single instance serves the rename item.
class ChooseNamePan : public engine::display::Sprite {
public:
    // The longest name, in UTF-16 units; every random name fits.
    static constexpr int32_t MAX_NAME = 7;

    ChooseNamePan();
    PLATFORM_CLASS_NAME("game.ui.login::ChooseNamePan")

    static ChooseNamePan* gi();
    // Put back by `resetGame()`.
    static const RunState::Entry runState;

    // The name shown.
    std::string nickName() const;
    // Removes and disposes the label, the name box, the name and the button; safe twice.
    void destroy();

    void onNameClick(engine::events::Event* event);
    // Shows the name typed (or given); an empty name is taken as well.
    void sureCallBack(const std::string& name);
    void onRandomClick();

    engine::text::TextField* usernameTf() const { return _username.get(); }
    engine::text::TextField* nameTf() const { return _nameTf.get(); }
    toolkit::display::Scale9Image* nameBg() const { return _nameBg.get(); }
    button::OrangeButton* randomBtn() const { return _randomBtn.get(); }

    std::vector<std::string> firstName;
    std::vector<std::string> lastName;

private:
    platform::Ref<engine::text::TextField> _username;
    platform::Ref<engine::text::TextField> _nameTf;
    platform::Ref<toolkit::display::Scale9Image> _nameBg;
    platform::Ref<button::OrangeButton> _randomBtn;
    platform::Ref<managers::TouchManager> _tm;
    int32_t _firstLen = 0;
    int32_t _lastLen = 0;
};

}  // namespace game::ui::login
