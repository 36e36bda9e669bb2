#pragma once

#include <cstdint>
#include <string>

#include "engine/display/Image.h"
#include "engine/display/Sprite.h"
#include "engine/text/TextField.h"
#include "engine/textures/Texture.h"
#include "platform/geom/Rectangle.h"

namespace game::ui::gameUI {

// The value bar: a background, a fill clipped to the share of the value in the total, and on
// horizontal bars a text "value/total" centred over it. Horizontal bars fill from the left,
// vertical bars from the bottom.
class ExSlot : public engine::display::Sprite {
public:
    static constexpr const char* ENERGY = "energy_icon";
    static constexpr const char* XP = "xp_icon";
    static constexpr const char* BLUE_XP = "xp_icon_blue";
    static constexpr const char* USER_EXP = "u_bannerEXP";
    static constexpr const char* GREEN = "green_slot";
    static constexpr const char* YELLOW = "yellow_slot";
    static constexpr const char* BLUE = "blue_slot";
    static constexpr const char* EXP_BG = "u_bannerbg";
    static constexpr int32_t HOR = 1;
    static constexpr int32_t VER = 2;
    static constexpr int32_t SMALL = 1;
    static constexpr int32_t MIDDLE = 2;

    // The textures given, or those of the main-page atlas named icon (background) and slot
    // (fill).
    ExSlot(const std::string& icon, const std::string& slot, int32_t size = SMALL,
           engine::textures::Texture* ptex = nullptr, engine::textures::Texture* stex = nullptr,
           int32_t layout = HOR);
    PLATFORM_CLASS_NAME("game.ui.gameUI::ExSlot")

    int32_t value() const { return mValue; }
    // Also writes the text (horizontal bars) and the fill.
    void setValue(int32_t value);
    // Fills the share of the value in the total, cut to 0 ... 1.
    void tween();
    void showText(bool v);
    int32_t totalValue() const { return mTotalValue; }
    // Text and fill wait for the next value.
    void setTotalValue(int32_t value);
    void addExp(int32_t n);
    void fontSize(int32_t size);
    void setData(int32_t current, int32_t total);
    // A horizontal bar drawn `width` wide (its back, fill and text), for a text longer than
    // its picture holds; its fill keeps its share.
    void setBarWidth(double width);
    void dispose() override;

    engine::display::Image* pan() const { return mPan.get(); }
    engine::display::Image* slot() const { return mSlot.get(); }
    engine::display::Sprite* mask() const { return mMask.get(); }
    engine::text::TextField* numTf() const { return mNumTf.get(); }
    const platform::geom::Rectangle& rect() const { return mRect; }

    double slotWidth = 0;
    int32_t size;

private:
    platform::Ref<engine::display::Image> mPan;
    platform::Ref<engine::display::Image> mSlot;
    platform::geom::Rectangle mRect;
    platform::Ref<engine::display::Sprite> mMask;
    platform::Ref<engine::text::TextField> mNumTf;
    int32_t mValue = 0;
    int32_t mLayout;
    int32_t mTotalValue = 0;
};

}  // namespace game::ui::gameUI
