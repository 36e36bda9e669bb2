/*
 * Builds a text label from up to three layers: a plate at the back, the text box above it and an
 * icon added later on top. The constructor picks the plate and sizes the text box from it. After
 * that the icon and the text box are tied by one inset, the part of the plate the icon covers,
 * which is subtracted whenever the box is resized.
 */
#include "game/items/TextBgItem.h"

#include <algorithm>
#include <array>

#include "game/Global.h"
#include "game/ui/MainPage.h"
#include "game/ui/WidgetAssets.h"
#include "platform/Convert.h"
#include "toolkit/display/Scale9Image.h"

namespace game::items {

namespace {

using platform::Ref;
using ui::WidgetAssets;

enum class Atlas { Bg, Main, Scale9 };

struct Plate {
    int32_t type;
    const char* texture;
    Atlas atlas;
    int32_t width;
    int32_t height;
};

// The sizes here are those of the text box, not read from the textures. INPUTBG starts with a 0 x
// 0 box, so setBgSize must be called with both sizes before its text has room.
constexpr std::array<Plate, 7> PLATES{{
    {TextBgItem::SMALL, "u_snumbg", Atlas::Bg, 82, 34},
    {TextBgItem::MIDDLE, "u_snumbigbg", Atlas::Bg, 110, 34},
    {TextBgItem::LONG, "u_numbglong", Atlas::Bg, 290, 36},
    {TextBgItem::NAMEBG, "u_nameBg", Atlas::Bg, 96, 32},
    {TextBgItem::MAIN_S, "u_numbgs", Atlas::Main, 90, 32},
    {TextBgItem::MAIN_L, "u_numbgl", Atlas::Main, 146, 28},
    {TextBgItem::INPUTBG, "u_inputmsg", Atlas::Scale9, 0, 0},
}};

// Indexed by icon kind. Entry 0 is only a filler that keeps kind 1 at index 1; addIcon turns it
// away before the name is used.
constexpr std::array<const char*, 16> ICONS{nullptr,      "u_banner02", "u_banner01", "u_banner03",
                                            "u_banner04", "icon_exp",   "u_bannerLV", "icon_xue",
                                            "icon_gong",  "icon_fang",  "icon_yi",    "u_pti",
                                            "u_pgong",    "u_pfang",    "u_pyi",      "u_pqiang"};

constexpr double INPUT_GRID = 20;

Ref<engine::display::DisplayObject> makePlate(const Plate& plate) {
    switch (plate.atlas) {
        case Atlas::Bg:
            return platform::make<engine::display::Image>(
                WidgetAssets::getBgUI(plate.texture).get());
        case Atlas::Main:
            return platform::make<engine::display::Image>(
                ui::MainPage::getMainTexture(plate.texture).get());
        case Atlas::Scale9:
            break;
    }
    return platform::make<toolkit::display::Scale9Image>(
        WidgetAssets::getScale9BgUI(plate.texture).get(), 1.0);
}

}  // namespace

TextBgItem::TextBgItem(const std::string& text, int32_t type, int32_t fontSize, uint32_t color,
                       bool bold, engine::textures::Texture* ta) {
    // The box size when no plate is made: kind 0, or a kind without a row in PLATES.
    int32_t textWidth = 100;
    int32_t textHeight = 35;
    if (!mBgIimg && type != 0) {
        if (ta) {
            mBgIimg = platform::make<engine::display::Image>(ta);
            textWidth = platform::toInt32(mBgIimg->width());
            textHeight = platform::toInt32(mBgIimg->height());
        } else {
            for (const Plate& plate : PLATES) {
                if (plate.type != type) continue;
                mBgIimg = makePlate(plate);
                textWidth = plate.width;
                textHeight = plate.height;
            }
        }
        if (mBgIimg) addChild(mBgIimg.get());
    }
    if (!mTextTf) {
        mTextTf = platform::make<engine::text::TextField>(textWidth, textHeight, text,
                                                          Global::BASEFONT, fontSize, color, bold);
        addChild(mTextTf.get());
        mTextTf->setHAlign("center");
    }
}

void TextBgItem::addIcon(int32_t type, int32_t offsetX, int32_t offsetY) {
    if (mIconImg) {
        mIconImg->removeFromParent();
        mIconImg = nullptr;
    }
    // Kinds 1 to 15 pass. Any other kind gives the text box back the room the former icon took.
    if (type <= 0 || static_cast<size_t>(type) >= ICONS.size()) {
        setTextInset(0);
        return;
    }
    mIconImg = platform::make<engine::display::Image>(WidgetAssets::getIconUI(ICONS[type]).get());
    addChild(mIconImg.get());
    mIconImg->setX(offsetX);
    if (offsetY > 0) mIconImg->setY(offsetY);
    // With the default offset of -10 and an icon 40 wide the inset is 30: on a SMALL plate the
    // text box then starts at 30 and is 52 wide instead of 82.
    setTextInset(std::max(0.0, offsetX + mIconImg->width()));
}

void TextBgItem::setTextInset(double inset) {
    // Only the difference is applied, so a shift made by setHAlign survives a change of icon.
    // Going from an inset of 30 to 20 moves the box 10 to the left and widens it by 10.
    const double change = inset - mTextInset;
    if (change == 0) return;
    mTextTf->setX(mTextTf->x() + change);
    mTextTf->setWidth(std::max(0.0, mTextTf->width() - change));
    mTextInset = inset;
}

void TextBgItem::setIconVisible(bool value) {
    if (mIconImg) mIconImg->setVisible(value);
}

void TextBgItem::setPropertyIcon(int32_t attr, engine::textures::Texture* texture) {
    if (!mIconImg) return;
    if (texture) {
        mIconImg->setTexture(texture);
    } else {
        mIconImg->setTexture(WidgetAssets::getPropertyTexture(attr).get());
    }
}

void TextBgItem::setText(const std::string& textStr) {
    mTextTf->setText(textStr);
}

void TextBgItem::setFontName(const std::string& fname) {
    mTextTf->setFontName(fname);
}

void TextBgItem::setBgSize(int32_t wid, int32_t hig) {
    if (mBgIimg) mBgIimg->setWidth(wid);
    // The width is set outright, so the narrowing of an earlier setHAlign("center") is lost; call
    // setHAlign after this. The box's x is left as it is.
    mTextTf->setWidth(std::max(0.0, wid - mTextInset));
    if (hig > 0) {
        if (mBgIimg) mBgIimg->setHeight(hig);
        mTextTf->setHeight(hig);
    }
}

void TextBgItem::setColor(uint32_t value) {
    mTextTf->setColor(value);
}

void TextBgItem::setHAlign(const std::string& value) {
    mTextTf->setHAlign(value);
    // A centred box of 110 becomes 100 wide and starts at 5, which leaves a margin of 5 at both
    // ends. Each further call narrows and shifts it again.
    if (value == "center") mTextTf->setWidth(mTextTf->width() - 10);
    mTextTf->setX(mTextTf->x() + 5);
}

void TextBgItem::dispose() {
    while (numChildren() > 0) removeChildAt(0, true);
    Sprite::dispose();
}

}  // namespace game::items
