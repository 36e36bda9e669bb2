/*
 * Computes button positions from the sizes at the moment of the call, so a later change of size
 * needs a new call.
 */
#include "game/ui/ButtonLayout.h"

#include "game/Global.h"

namespace game::ui {

void ButtonLayout::layoutOneButton(DisplayObject* oneBtn, DisplayObject* content, int32_t offsetY) {
    oneBtn->setX(content->x() + (content->width() - oneBtn->width()) / 2);
    // Panel at y 100, 600 high, button 60 high: y is 625.
    oneBtn->setY(content->y() + content->height() - oneBtn->height() - 15 + offsetY);
}

void ButtonLayout::layoutTowButton(DisplayObject* oneBtn, DisplayObject* twoBtn,
                                   DisplayObject* content, int32_t offsetY) {
    oneBtn->setX(120);
    twoBtn->setX(Global::stageWidth - twoBtn->width() - 120);
    // The 150 runs from the panel's bottom to the buttons' top, whatever their height.
    const double y = content->y() + content->height() - 150 + offsetY;
    oneBtn->setY(y);
    twoBtn->setY(y);
}

void ButtonLayout::layoutThreeButton(DisplayObject* oneBtn, DisplayObject* twoBtn,
                                     DisplayObject* threeBtn, DisplayObject* content,
                                     int32_t offsetY) {
    // Comes first: twoBtn takes its y from oneBtn.
    layoutTowButton(oneBtn, threeBtn, content, offsetY);
    twoBtn->setX((content->width() - threeBtn->width()) / 2);
    twoBtn->setY(oneBtn->y());
}

void ButtonLayout::layoutRightUpButton(DisplayObject* oneBtn, DisplayObject*, int32_t contentW,
                                       int32_t offsetY) {
    oneBtn->setX(contentW - oneBtn->width() - 20);
    // offsetY is the line the button's bottom stays 10 above.
    oneBtn->setY(offsetY - oneBtn->height() - 10);
}

}  // namespace game::ui
