#pragma once

#include <cstdint>

#include "engine/display/Image.h"
#include "engine/display/Sprite.h"

namespace game::items {

// The base of a row that can be chosen: a check box at the row's right end (hidden, empty or
// ticked) and the row's selection flag. The row takes no taps itself; its list's screen selects,
// clears or toggles it. The look and the flag are separate: `setBg` and `setSelect` change only
// one of them.
class SelectBgItem : public engine::display::Sprite {
public:
    static constexpr int32_t DEFAULT = 1;
    static constexpr int32_t NOSELECT = 2;
    static constexpr int32_t SELECT = 3;

    explicit SelectBgItem(int32_t type);
    PLATFORM_CLASS_NAME("game.items::SelectBgItem")

    // SELECT: box and tick; NOSELECT: the box alone; any other value: neither.
    void setBg(int32_t type);
    void onSelectItem();
    void cancelSelectItem();
    void selectItem();
    bool select() const { return _select; }
    void setSelect(bool value) { _select = value; }

    engine::display::Image* boxImg() const { return _boxImg.get(); }
    engine::display::Image* selImg() const { return _selImg.get(); }

private:
    void setBgUI();

    platform::Ref<engine::display::Image> _boxImg;
    platform::Ref<engine::display::Image> _selImg;
    bool _select = false;
};

}  // namespace game::items
