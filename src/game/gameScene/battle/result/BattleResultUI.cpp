/*
 * Lays out the fixed parts of the result screen: the two buttons, the row of round, experience and
 * coin values, the win or lose banner and three stars. The constructor builds everything once with
 * zero values, and derived classes then write into the kept members and override the click
 * handlers. The banner holds both outcomes at the same time and `setTop` shows one of them.
 * Disposal works from the innermost sprites outwards.
 */
#include "game/gameScene/battle/result/BattleResultUI.h"

#include <string>

#include "game/Global.h"
#include "game/gameScene/battle/BattleMainUI.h"
#include "game/items/ItemArt.h"
#include "game/tools/Lang.h"
#include "game/ui/WidgetAssets.h"

namespace game::gameScene::battle::result {

namespace {

using engine::display::Image;
using engine::text::TextField;

// The name serves both to find the texture in the battle atlas and as the name handed to
// `ItemArt::image`.
platform::Ref<Image> battleResultPicture(const std::string& name) {
    return items::ItemArt::image(BattleMainUI::getBattleTexture(name), name);
}

platform::Ref<TextField> battleResultLabel(int32_t width, const std::string& text) {
    auto tf = platform::make<TextField>(width, 40, text, Global::BASEFONT, 25, 0xFFFFFF, true);
    tf->setHAlign("left");
    return tf;
}

void placeAt(engine::display::DisplayObject& object, double x, double y) {
    object.setX(x);
    object.setY(y);
}

// Takes every child off the sprite, disposing each.
void emptyOut(engine::display::Sprite* sprite) {
    // A null sprite is accepted, so disposal need not check which parts exist.
    if (!sprite) return;
    while (sprite->numChildren() > 0) sprite->removeChildAt(0, true);
}

}  // namespace

// Builds the win and the lose sprite in full, both as children of the banner, so changing the
// outcome later needs no new pictures. Order matters in the win half: the right logo takes its y
// from the left one and the line takes its x from the middle picture.
BattleResultUI::ResultTop::ResultTop() {
    const double w = Global::stageWidth;
    if (!_winSpr) {
        _winSpr = platform::make<engine::display::Sprite>();
        addChild(_winSpr.get());
    }
    if (!_winLeft) {
        _winLeft = battleResultPicture("win_logoleft");
        placeAt(*_winLeft, 0, 20);
        _winSpr->addChild(_winLeft.get());
    }
    if (!_winImg) {
        _winImg = battleResultPicture("b_win03");
        placeAt(*_winImg, 62, 0);
        _winSpr->addChild(_winImg.get());
    }
    if (!_winRight) {
        // Mirrored about its left edge: at x 624 it reaches to the left, ending there.
        _winRight = battleResultPicture("win_logoleft");
        _winRight->setScaleX(-1);
        placeAt(*_winRight, 624, _winLeft->y());
        _winSpr->addChild(_winRight.get());
    }
    if (!_winDown) {
        _winDown = battleResultPicture("win_logoline");
        // Placed from the middle picture: 62 + 50 gives x 112.
        placeAt(*_winDown, _winImg->x() + 50, 104);
        _winSpr->addChild(_winDown.get());
    }
    if (!_loseSpr) {
        _loseSpr = platform::make<engine::display::Sprite>();
        addChild(_loseSpr.get());
    }
    if (!_loseLeft) {
        _loseLeft = battleResultPicture("lose_logoleft");
        placeAt(*_loseLeft, 0, 20);
        _loseSpr->addChild(_loseLeft.get());
    }
    if (!_loseImg) {
        _loseImg = battleResultPicture("lose_kuang2");
        // Centres a width of 500 on the stage: a stage 640 wide gives x 70. The line below does
        // the same with 420, giving 110.
        placeAt(*_loseImg, (w - 500) / 2, 0);
        _loseSpr->addChild(_loseImg.get());
    }
    if (!_loseRight) {
        _loseRight = battleResultPicture("lose_logoleft");
        _loseRight->setScaleX(-1);
        placeAt(*_loseRight, 624, 20);
        _loseSpr->addChild(_loseRight.get());
    }
    if (!_loseDown) {
        _loseDown = battleResultPicture("lose_logoline");
        placeAt(*_loseDown, (w - 420) / 2, 100);
        _loseSpr->addChild(_loseDown.get());
    }
}

// Exactly one of the two sprites is visible after a call. Until the first call neither has been
// hidden.
void BattleResultUI::ResultTop::setTop(bool win) {
    _winSpr->setVisible(win);
    _loseSpr->setVisible(!win);
}

// The inner sprites are emptied before the banner itself, while the members still hold them.
void BattleResultUI::ResultTop::dispose() {
    emptyOut(_winSpr.get());
    emptyOut(_loseSpr.get());
    emptyOut(this);
    Sprite::dispose();
}

BattleResultUI::BattleResultUI() {
    const auto& lang = tools::Lang::gi();
    // The handler is virtual, so the member pointer reaches the derived class's override when the
    // button is clicked, although it is bound here in the base constructor. It is bound weakly
    // because the screen itself owns the button.
    _repBtn = platform::make<ui::button::GreenBigButton>(
        platform::Function::weak(this, &BattleResultUI::onRepClick), lang.getBtn("repeat"));
    placeAt(*_repBtn, 120, 810);
    addChild(_repBtn.get());
    _closeBtn = platform::make<ui::button::GreenBigButton>(
        platform::Function::weak(this, &BattleResultUI::onCloseClick), lang.getBtn("onclose"));
    // Measured from the right edge, so it follows the stage width, unlike the repeat button's
    // fixed x.
    placeAt(*_closeBtn, Global::stageWidth - 240, 810);
    addChild(_closeBtn.get());

    // The row has its own sprite: the positions below are relative to its corner at 20, 235, and
    // moving it moves all the values together.
    _infoSpr = platform::make<engine::display::Sprite>();
    placeAt(*_infoSpr, 20, 235);
    addChild(_infoSpr.get());
    _roundInfo = battleResultLabel(200, lang.getSentence("battleround"));
    placeAt(*_roundInfo, 0, -5);
    _infoSpr->addChild(_roundInfo.get());
    _roundItem = platform::make<items::TextBgItem>("0", items::TextBgItem::SMALL, 25, 0xFFECC5);
    placeAt(*_roundItem, 150, 0);
    _infoSpr->addChild(_roundItem.get());
    _expInfo = battleResultLabel(60, lang.getSentence("will"));
    // 10 nearer the round plate than its 82 width needs, so that a two-character label ends
    // before the experience plate at 300.
    placeAt(*_expInfo, _roundItem->x() + 92, -5);
    _infoSpr->addChild(_expInfo.get());
    _expItem = platform::make<items::TextBgItem>("0", items::TextBgItem::SMALL, 25, 0xFFECC5);
    placeAt(*_expItem, 300, 0);
    _infoSpr->addChild(_expItem.get());
    _coinImg = items::ItemArt::image(ui::WidgetAssets::getIconUI("u_banner02"), "u_banner02");
    // Each part follows from the one before: the experience plate at 300 puts the coin picture at
    // 392, and the coin plate comes 36 later at 428.
    placeAt(*_coinImg, _expItem->x() + 92, 0);
    _infoSpr->addChild(_coinImg.get());
    _coinItem = platform::make<items::TextBgItem>("0", items::TextBgItem::MIDDLE, 25, 0xFFECC5);
    placeAt(*_coinItem, _coinImg->x() + 36, 0);
    _infoSpr->addChild(_coinItem.get());

    _top = platform::make<ResultTop>();
    placeAt(*_top, 10, 30);
    addChild(_top.get());

    // The stars stand at x 230, 294 and 358. In each place the filled star is added after the
    // empty one and so covers it; hiding the filled one reveals the empty one.
    for (int32_t i = 0; i < 3; ++i) {
        auto empty = battleResultPicture("win_starbai");
        placeAt(*empty, 230 + 64 * i, 185);
        addChild(empty.get());
        auto star = items::ItemArt::image(ui::WidgetAssets::getIconUI("u_star"), "u_star");
        placeAt(*star, 230 + 64 * i, 185);
        addChild(star.get());
        // Only the filled stars are kept, from left to right, so an index in `_starArr` is the
        // star's number less one.
        _starArr.push_back(star);
    }
}

// `_infoSpr` is emptied through its own reference, which works even if a derived class has already
// taken it off the screen.
void BattleResultUI::dispose() {
    emptyOut(_infoSpr.get());
    emptyOut(this);
    Sprite::dispose();
}

}  // namespace game::gameScene::battle::result
