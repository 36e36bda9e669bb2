#pragma once

#include <cstdint>
#include <string>

#include "engine/display/DisplayObject.h"
#include "engine/display/Image.h"
#include "engine/display/Sprite.h"
#include "engine/text/TextField.h"
#include "engine/textures/Texture.h"

namespace game::items {

// A line of text on a plate: a plate picture of one of a few kinds (or none), a text box of the
// plate's size with the text centred, and an optional small icon at the left.
class TextBgItem : public engine::display::Sprite {
public:
    // Plate kinds.
    static constexpr int32_t SMALL = 1;
    static constexpr int32_t MIDDLE = 2;
    static constexpr int32_t BIG = 3;
    static constexpr int32_t LONG = 4;
    static constexpr int32_t NAMEBG = 5;
    static constexpr int32_t MAIN_S = 10;
    static constexpr int32_t MAIN_L = 11;
    static constexpr int32_t INPUTBG = 99;
    // Icon kinds.
    static constexpr int32_t ICOIN = 1;
    static constexpr int32_t IMONEY = 2;
    static constexpr int32_t IENERGY = 3;
    static constexpr int32_t IWILL = 4;
    static constexpr int32_t IEXP = 5;
    static constexpr int32_t ILEVEL = 6;
    static constexpr int32_t IHP = 7;
    static constexpr int32_t IATK = 8;
    static constexpr int32_t IDEF = 9;
    static constexpr int32_t IWIS = 10;
    static constexpr int32_t ITHP = 11;
    static constexpr int32_t ITATK = 12;
    static constexpr int32_t ITDEF = 13;
    static constexpr int32_t ITWIS = 14;
    static constexpr int32_t IFORCE = 15;

    // With a texture and a kind other than 0 the plate shows that texture and the text box takes
    // its size.
    explicit TextBgItem(const std::string& text = "", int32_t type = SMALL, int32_t fontSize = 25,
                        uint32_t color = 0xFFFFFF, bool bold = true,
                        engine::textures::Texture* ta = nullptr);
    PLATFORM_CLASS_NAME("game.items::TextBgItem")

    // Replaces the icon (the old one is taken off, not disposed); y only when offsetY > 0. A
    // kind outside the list leaves the item without an icon. The text box starts where the icon
    // ends, so that no character lies under the icon.
    void addIcon(int32_t type, int32_t offsetX = -10, int32_t offsetY = 0);
    void setIconVisible(bool value);
    // A new texture for the icon: the given one, else the icon of that card property.
    void setPropertyIcon(int32_t attr, engine::textures::Texture* texture = nullptr);
    void setText(const std::string& textStr);
    void setFontName(const std::string& fname = "");
    // Plate and text box widths (the box less the icon's part); heights too when hig > 0.
    void setBgSize(int32_t wid, int32_t hig = 0);
    void setColor(uint32_t value);
    // "center" narrows the text box by 10; every call moves it 5 to the right.
    void setHAlign(const std::string& value);
    void dispose() override;

    engine::display::DisplayObject* bgIimg() const { return mBgIimg.get(); }
    engine::text::TextField* textTf() const { return mTextTf.get(); }
    engine::display::Image* iconImg() const { return mIconImg.get(); }

private:
    platform::Ref<engine::display::DisplayObject> mBgIimg;
    platform::Ref<engine::text::TextField> mTextTf;
    platform::Ref<engine::display::Image> mIconImg;
    // How far the icon reaches into the plate: the text box starts there.
    double mTextInset = 0;

    void setTextInset(double inset);
};

}  // namespace game::items
