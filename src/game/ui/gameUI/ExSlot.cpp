/*
 * Draws a value bar by cutting a full-size fill picture with a clip rectangle instead of
 * stretching it. The constructor nests the fill in a mask sprite over the background, and tween
 * later sets the rectangle's length from value and total. Changes of the value pass through
 * setValue, which refreshes text and fill, while a new total alone redraws nothing. The fill's
 * full length is kept in slotWidth, which is its height on vertical bars.
 */
#include "game/ui/gameUI/ExSlot.h"

#include <algorithm>
#include <cmath>

#include "game/Global.h"
#include "game/tools/Record.h"
#include "game/ui/MainPage.h"
#include "platform/Convert.h"

namespace game::ui::gameUI {

ExSlot::ExSlot(const std::string& icon, const std::string& slot, int32_t size,
               engine::textures::Texture* ptex, engine::textures::Texture* stex, int32_t layout)
    : size(size), mLayout(layout) {
    platform::Ref<engine::textures::Texture> back(ptex);
    // The atlas is asked only for a texture the caller did not pass, so `icon` and `slot` don't
    // matter when both are given.
    if (!back) back = MainPage::getMainTexture(icon);
    platform::Ref<engine::textures::Texture> fill(stex);
    if (!fill) fill = MainPage::getMainTexture(slot);
    mPan = platform::make<engine::display::Image>(back.get());
    mSlot = platform::make<engine::display::Image>(fill.get());
    // The fill is 2 smaller than the background and moved in by 1, leaving a border of 1 on each
    // side.
    mSlot->setWidth(mPan->width() - 2);
    mSlot->setHeight(mPan->height() - 2);
    mSlot->setX(mPan->x() + 1);
    mSlot->setY(mPan->y() + 1);
    mMask = platform::make<engine::display::Sprite>();
    addChild(mPan.get());
    mMask->addChild(mSlot.get());
    addChild(mMask.get());
    if (mLayout == VER) {
        slotWidth = mSlot->height();
        // Mirrors the mask so that a clip growing downwards in its own coordinates grows upwards
        // on screen. The shift by the fill's height brings the mirrored picture back over the
        // background.
        mMask->setScaleY(-1);
        mMask->setY(mSlot->height());
    } else {
        slotWidth = mSlot->width();
        // Made for horizontal bars only; on vertical ones mNumTf stays null, which is why later
        // uses test it.
        mNumTf = platform::make<engine::text::TextField>(static_cast<int32_t>(slotWidth),
                                                         static_cast<int32_t>(mSlot->height() + 10),
                                                         "", Global::BASEFONT, 20, 0xffffff, false);
        mNumTf->setHAlign("center");
        mNumTf->setY(mSlot->y() - 5);
        addChild(mNumTf.get());
    }
    // The clip starts where the fill does: an empty bar's clip then lies on the fill's edge, and
    // the bar's bounds stay where it is drawn (an empty intersection would count as the origin).
    mRect = platform::geom::Rectangle(mSlot->x(), mSlot->y(), mSlot->width(), mSlot->height());
    mMask->setClipRect(&mRect);
}

void ExSlot::setValue(int32_t value) {
    mValue = value;
    if (mLayout != VER && mNumTf) {
        mNumTf->setText(platform::numberToString(value) + "/" +
                        platform::numberToString(mTotalValue));
    }
    tween();
}

void ExSlot::tween() {
    double ratio;
    // Avoids dividing by zero: without a total, a positive value shows a full bar and anything
    // else an empty one.
    if (mTotalValue == 0) {
        ratio = mValue > 0 ? 1 : 0;
    } else {
        // Divided as doubles, since 30 / 40 in integers would be 0. Here it gives 0.75, and a
        // slotWidth of 200 is clipped to 150.
        ratio = static_cast<double>(mValue) / static_cast<double>(mTotalValue);
        ratio = std::fmin(1.0, std::fmax(0.0, ratio));
    }
    if (mLayout == VER) {
        mRect.height = ratio * slotWidth;
    } else {
        mRect.width = ratio * slotWidth;
    }
    // The rectangle is handed over again after each change so that the mask takes up the new
    // length.
    mMask->setClipRect(&mRect);
}

void ExSlot::showText(bool v) {
    if (mNumTf) mNumTf->setVisible(v);
}

void ExSlot::setTotalValue(int32_t value) {
    mTotalValue = value;
}

void ExSlot::addExp(int32_t n) {
    // Goes through setValue so that text and fill follow the added amount.
    setValue(tools::Record::clampedSum(mValue, n));
}

void ExSlot::fontSize(int32_t size) {
    if (mNumTf) mNumTf->setFontSize(size);
}

void ExSlot::setData(int32_t current, int32_t total) {
    // The total must come first, because setValue writes the text and computes the fill from it.
    setTotalValue(total);
    setValue(current);
}

void ExSlot::setBarWidth(double width) {
    if (mLayout == VER) return;
    mPan->setWidth(width);
    // Keeps the border of 1 on each side, and widths below 2 give an empty fill rather than a
    // negative size.
    mSlot->setWidth(std::max(0.0, width - 2));
    slotWidth = mSlot->width();
    if (mNumTf) mNumTf->setWidth(slotWidth);
    // The clip still has the old length; from 150 of 200, a slotWidth of 300 makes it 225. The
    // text needs no rewrite because value and total are unchanged.
    tween();
}

void ExSlot::dispose() {
    using engine::display::DisplayObject;
    const std::initializer_list<DisplayObject*> children{mPan.get(), mSlot.get(), mMask.get(),
                                                         mNumTf.get()};
    for (DisplayObject* child : children) {
        // The text field is null on vertical bars and is skipped.
        if (child) child->removeFromParent(true);
    }
    mRect = platform::geom::Rectangle();
    Sprite::dispose();
}

}  // namespace game::ui::gameUI
