/*
 * Lays out the money roller's page in the constructor and reports when a roll is over. Children
 * are added from back to front, so the sprite with the strips, added last, lies over the cost
 * line. The five strips turn on their own and call back as each one stops; onStripStopped then
 * looks at all five and passes the event on to rollOver only when none is turning. The texts for
 * the time, the silver and the cost start empty, and nothing here fills them or starts a strip.
 */
#include "game/gameScene/activity/gow/GodOfWealthUI.h"

#include "engine/display/BlendMode.h"
#include "engine/display/Image.h"
#include "engine/display/QuadBatch.h"
#include "engine/text/TextField.h"
#include "game/Global.h"
#include "game/managers/ActivityManager.h"
#include "game/tools/BaseButton.h"
#include "game/tools/Lang.h"
#include "game/ui/WidgetAssets.h"
#include "game/ui/WordColours.h"
#include "game/ui/button/GreenButton.h"
#include "game/ui/windows/WindowsBgB.h"

namespace game::gameScene::activity::gow {

namespace {

using engine::text::TextField;
using managers::ActivityManager;
using tools::Lang;

// A picture of the roller's atlas added as is at x 0 and mirrored at x mirrorX, in one batch.
platform::Ref<engine::display::QuadBatch> mirroredPair(const std::string& name, double mirrorX) {
    return managers::mirroredActivityPicture(name, ActivityManager::GODOFWEALTH, mirrorX);
}

// The page's six text fields come from here. Left alignment makes a text start at its box's x,
// which the fixed offsets of the icons and values beside the labels count on.
platform::Ref<TextField> label(int32_t width, int32_t height, const std::string& text,
                               const std::string& font, double size, uint32_t colour) {
    auto tf = platform::make<TextField>(width, height, text, font, size, colour, true);
    tf->setHAlign("left");
    return tf;
}

}  // namespace

GodOfWealthUI::GodOfWealthUI() {
    const double width = stageWidth();
    // The band above the page's background (at 36), across the stage.
    _lineImg = ui::windows::WindowsBgB::addLine(*this, "u_buttonline", 36, true);
    auto bg = mirroredPair("act_gow_bg", width);
    bg->setBlendMode(engine::display::BlendMode::NONE);
    bg->setY(36);
    addChild(bg.get());
    // Without the texture the page is built with no title; the icons below are guarded the same
    // way.
    if (auto titleTexture =
            ActivityManager::getActivityTexture("act_gow_title", ActivityManager::GODOFWEALTH)) {
        auto title = platform::make<engine::display::Image>(titleTexture.get());
        // Centres a picture 340 wide; the number is not read from the texture, so a title of
        // another width needs it changed.
        title->setX((width - 340) / 2);
        title->setY(30);
        addChild(title.get());
    }

    // The page holds the button and the button holds this callback, so the binding is weak to
    // avoid a ring of references.
    _wecBtn = platform::make<ui::button::GreenButton>(
        platform::Function::weak(this, &GodOfWealthUI::callWComeClick),
        Lang::gi().getActivity("gofw"));
    _wecBtn->setName("roll");
    _wecBtn->setFontName(Global::BASEFONT);
    _wecBtn->setFontSize(40);
    _wecBtn->setBackSize(150, 70);
    // The place keeps the base button's width, not the drawn one.
    _wecBtn->setX((width - static_cast<tools::BaseButton&>(*_wecBtn).btnWidth) / 2);
    _wecBtn->setY(485);
    addChild(_wecBtn.get());

    auto timeLabel =
        // Light red: the page is dark (pure red read at 1:1 to 3:1 on it).
        label(140, 40, Lang::gi().getActivity("lasttime"), Global::BASEFONT, 25,
              ui::WordColours::DARK_WARNING);
    timeLabel->setX(280);
    timeLabel->setY(133);
    addChild(timeLabel.get());
    // The box ends at the stage's edge (300 wide it ran 60 past it, where the page's clip cut a
    // long time off).
    _timeTf = label(int32_t(width - timeLabel->x() - 120), 40, "", Global::BASEFONT, 25, 0xFFFF00);
    _timeTf->setX(timeLabel->x() + 120);
    // A long time shrinks to the box rather than lose characters.
    _timeTf->setAutoScale(true);
    _timeTf->setY(timeLabel->y());
    addChild(_timeTf.get());
    auto silverLabel = label(100, 40, Lang::gi().getActivity("currenthas"), Global::BASEFONT, 25,
                             ui::WordColours::DARK_WARNING);
    silverLabel->setX(15);
    silverLabel->setY(_timeTf->y());
    addChild(silverLabel.get());
    if (auto icon = ui::WidgetAssets::getIconUI("u_banner01")) {
        auto silver = platform::make<engine::display::Image>(icon.get());
        silver->setX(silverLabel->x() + 60);
        silver->setY(silverLabel->y() + 5);
        addChild(silver.get());
    }
    _currTf = label(200, 32, "", Global::BUTTON, 25, 0xFFFF00);
    _currTf->setX(silverLabel->x() + 60 + 50);
    _currTf->setY(silverLabel->y() + 5);
    addChild(_currTf.get());

    // Label, icon and cost are children of this sprite and placed relative to it, so one
    // setVisible hides the whole line.
    _lineSpr = platform::make<engine::display::Sprite>();
    _lineSpr->setX((width - 610) / 2);
    _lineSpr->setY(260);
    addChild(_lineSpr.get());
    auto banner = mirroredPair("act_gow_tiao", 610);
    _lineSpr->addChild(banner.get());
    auto needLabel = label(100, 40, Lang::gi().getActivity("need"), Global::BASEFONT, 30, 0xFFFFFF);
    needLabel->setX(230);
    needLabel->setY(40);
    _lineSpr->addChild(needLabel.get());
    if (auto icon = ui::WidgetAssets::getIconUI("u_banner01")) {
        auto silver = platform::make<engine::display::Image>(icon.get());
        silver->setX(needLabel->x() + 60);
        silver->setY(needLabel->y());
        _lineSpr->addChild(silver.get());
    }
    _needTf = label(200, 32, "", Global::BUTTON, 30, 0xFFFF00);
    _needTf->setX(needLabel->x() + 60 + 40);
    _needTf->setY(needLabel->y());
    _lineSpr->addChild(_needTf.get());

    // Hidden until a roll is to be shown. The strips stand 104 apart and are 60 wide, so they span
    // 4 * 104 + 60 = 476 of the 480 centred here.
    _rollSpr = platform::make<engine::display::Sprite>();
    _rollSpr->setX((width - 480) / 2);
    _rollSpr->setY(_lineSpr->y() + 30);
    _rollSpr->setVisible(false);
    addChild(_rollSpr.get());
    // The order of this table is the order on screen and must match the one in roll().
    platform::Ref<RollItem>* strips[] = {&_roll1, &_roll2, &_roll3, &_roll4, &_roll5};
    // The revolution counts are 1, 3, 5, 7 and 9, so strips started together for the first time
    // stop from left to right.
    for (int k = 0; k < 5; ++k) {
        *strips[k] = platform::make<RollItem>(
            1 + 2 * k, platform::Function::weak(this, &GodOfWealthUI::onStripStopped));
        (*strips[k])->setX(104 * k);
        _rollSpr->addChild(strips[k]->get());
    }
}

// Defined here, where the headers of Image, TextField and GreenButton are included; the class's
// header only declares those types.
GodOfWealthUI::~GodOfWealthUI() = default;

// Works because a strip clears its rolling flag before it calls back: the last one to stop finds
// all five at rest, whichever it is.
void GodOfWealthUI::onStripStopped() {
    for (int k = 1; k <= 5; ++k)
        if (roll(k)->rolling()) return;
    rollOver();
}

// k counts from 1, as in the members' names; any other k gives null.
RollItem* GodOfWealthUI::roll(int k) const {
    const platform::Ref<RollItem>* strips[] = {&_roll1, &_roll2, &_roll3, &_roll4, &_roll5};
    return k >= 1 && k <= 5 ? strips[k - 1]->get() : nullptr;
}

}  // namespace game::gameScene::activity::gow
