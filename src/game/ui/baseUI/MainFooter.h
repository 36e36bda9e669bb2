#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/display/Image.h"
#include "engine/display/Sprite.h"
#include "engine/textures/TextureAtlas.h"
#include "game/RunState.h"
#include "platform/Value.h"
#include "toolkit/controls/List.h"
#include "toolkit/controls/renderers/IListItemRenderer.h"

namespace game::ui::baseUI {

// The bar of scene buttons at the bottom of the main page: a home button on the left and a
// horizontally scrolling list of five entries (equipment office, skill office, guild (not open
// yet), store, activities).
class MainFooter : public engine::display::Sprite {
public:
    static MainFooter* gi();
    static MainFooter* current();  // the bar if built, else null
    // Put back by `resetGame()`.
    static const RunState::Entry runState;
    PLATFORM_CLASS_NAME("game.ui.baseUI::MainFooter")

    MainFooter();

    void makeUI();
    void bottomLink();
    toolkit::core::InterfaceRef<toolkit::controls::renderers::IListItemRenderer>
    tileListItemRendererFactory();
    void clickFooterFun(int32_t index);
    void onClick();
    void onBtnClick(const platform::Value& name);
    void onDuplicationClick();
    // Lays a dark veil over the bar (one, however often), or takes it away.
    void disable();
    void enable();
    void hide() { setVisible(false); }
    void show() { setVisible(true); }

    platform::Ref<engine::textures::TextureAtlas> Ta;
    std::vector<std::string> iconArr;
    int32_t equipment = 0, skill = 1, guild = 2, store = 3, activity = 4;
    std::vector<platform::Value> iconDataArr;
    platform::Ref<engine::display::Image> pan;
    platform::Ref<engine::display::Sprite> _listSpr;
    platform::Ref<engine::display::Image> mask;
    platform::Ref<toolkit::controls::List> list;
};

}  // namespace game::ui::baseUI
