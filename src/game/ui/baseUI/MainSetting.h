#pragma once

#include <cstdint>
#include <string>

#include "engine/display/Sprite.h"
#include "engine/textures/TextureAtlas.h"
#include "game/RunState.h"
#include "platform/Function.h"

namespace game::ui::baseUI {

// The row of six buttons near the bottom of the main page: bag, handbook, chat (not open yet),
// friends and enemies, mail, settings. Each opens its scene remembering the scene left as the
// way back; chat only shows a flying text.
class MainSetting : public engine::display::Sprite {
public:
    static MainSetting* gi();
    static MainSetting* current();  // the row if built, else null
    // Put back by `resetGame()`.
    static const RunState::Entry runState;
    PLATFORM_CLASS_NAME("game.ui.baseUI::MainSetting")

    MainSetting();

    void makeUI();
    void makeBtn(const std::string& name, platform::Function callback);
    void onPackageClick();
    void onAllCardClick();
    void onClick();
    void clickGrudge();
    void onSendMsgClick();
    void onSettingClick();

    platform::Ref<engine::textures::TextureAtlas> Ta;
    platform::Ref<engine::display::Sprite> _slsp;
    double btnIndexX = 40;
};

}  // namespace game::ui::baseUI
