/*
 * Runs the round banner as a chain of tweens in which each step's onComplete starts the next:
 * setActRound slides the line and title in, onShow fades the title, onNext drops the "fight"
 * picture and onEnd hands control back. The steps share one generation. Starting, stopping and
 * disposing each move it on, so a step guarded earlier no longer continues the chain. rest puts
 * the pictures back at the positions the next run starts from.
 */
#include "game/gameScene/battle/EnterField.h"

#include <cmath>
#include <string>

#include "game/Global.h"
#include "game/gameScene/battle/BattleMainUI.h"
#include "motion/MotionTween.h"
#include "motion/core/Vars.h"
#include "platform/Trace.h"

namespace game::gameScene::battle {
namespace {

using motion::MotionTween;
using motion::core::Vars;

// A region of the battle atlas (through the texture cache); a missing one is traced and drawn
// as an empty picture of the size the banner lays it out at.
platform::Ref<engine::textures::Texture> enterFieldTexture(const std::string& name, int width,
                                                           int height) {
    if (auto texture = BattleMainUI::getBattleTexture(name)) return texture;
    platform::trace("EnterField: the battle atlas has no " + name);
    return engine::textures::Texture::fromColor(width, height, 0x00000000u);
}

}  // namespace

// The texture helper falls back to an empty picture, so the three images exist from here on and
// the other methods use them without null checks. The round 1 title is only a first texture;
// setActRound swaps in the one it needs.
EnterField::EnterField(engine::textures::TextureAtlas* atlas) : _textur(atlas) {
    _bottom = platform::make<engine::display::Image>(
        enterFieldTexture("bat_startline", int(LINE_WIDTH), 12).get());
    _roundImg = platform::make<engine::display::Image>(
        enterFieldTexture("bat_round1", int(TITLE_WIDTH), 100).get());
    _fightImg = platform::make<engine::display::Image>(
        enterFieldTexture("bat_fight", int(FIGHT_WIDTH), 180).get());
    _fightImg->setVisible(false);
    addChild(_bottom.get());
    addChild(_roundImg.get());
    addChild(_fightImg.get());
    rest();
    setPartsVisible(false);
}

// Sets positions, scale and the title's alpha, but neither visibility nor tweens. On a 640 by 960
// stage the line waits at x -540, y 480, the title at x 640, y 372, and the "fight" picture at x
// 99, y 360. onNext reads that last position as its landing point.
void EnterField::rest() {
    const double w = Global::stageWidth;
    _bottom->setX(-LINE_WIDTH);
    _bottom->setY(Global::stageHeight / 2);
    _roundImg->setX(w);
    _roundImg->setY(_bottom->y() - 108);
    _roundImg->setAlpha(1);
    _fightImg->setX((w - FIGHT_WIDTH) / 2);
    _fightImg->setY(_bottom->y() - 120);
    _fightImg->setScaleX(1);
    _fightImg->setScaleY(1);
}

void EnterField::setPartsVisible(bool value) {
    _bottom->setVisible(value);
    _roundImg->setVisible(value);
    _fightImg->setVisible(value);
}

void EnterField::killTweens() {
    MotionTween::killTweensOf(_bottom.get());
    MotionTween::killTweensOf(_roundImg.get());
    MotionTween::killTweensOf(_fightImg.get());
}

void EnterField::setActRound(int32_t round, platform::Function endFun) {
    // Only this start reaches the end: the running banner's steps lose their generation.
    _generation.next();
    _bottom->setVisible(true);
    _roundImg->setVisible(true);
    _endFun = std::move(endFun);
    const std::string name = "bat_round" + std::to_string(round);
    _roundImg->setTexture(enterFieldTexture(name, int(TITLE_WIDTH), 100).get());
    const double w = Global::stageWidth;
    // Whole pixels: on a 640 wide stage the line stops at (640 - 540) / 2 = 50 and the title at
    // (640 - 406) / 2 = 117; at 641 the halves are cut off and both stay the same.
    const double lineX = std::trunc((w - LINE_WIDTH) / 2);
    const double titleX = std::trunc((w - TITLE_WIDTH) / 2);
    MotionTween::to(_bottom.get(), 0.5, Vars::of({{"x", lineX}}));
    // Only the title carries the onComplete. Both slides last 0.5 s, so one of them is enough to
    // move the chain on.
    MotionTween::to(
        _roundImg.get(), 0.5,
        Vars::of({{"x", titleX},
                  {"onComplete", platform::Function(_generation.guard([this] { onShow(); }))}}));
}

void EnterField::onShow() {
    MotionTween::to(
        _roundImg.get(), 0.2,
        Vars::of({{"alpha", 0},
                  {"delay", 0.5},
                  {"onComplete", platform::Function(_generation.guard([this] { onNext(); }))}}));
}

void EnterField::onNext() {
    _fightImg->setVisible(true);
    // Read the resting place before the lines below overwrite it, because it is the tween's
    // target. From x 0, 20 above its place and 1.8 times as large (442 becomes 795.6 wide), the
    // picture settles back to scale 1.
    const double x = std::trunc(_fightImg->x());
    const double y = std::trunc(_fightImg->y());
    _fightImg->setScaleX(1.8);
    _fightImg->setScaleY(1.8);
    _fightImg->setX(0);
    _fightImg->setY(y - 20);
    MotionTween::to(
        _fightImg.get(), 0.5,
        Vars::of({{"x", x},
                  {"y", y},
                  {"scaleX", 1},
                  {"scaleY", 1},
                  {"onComplete", platform::Function(_generation.guard([this] { onEnd(); }))}}));
}

void EnterField::onEnd() {
    // Holds the banner through the callback, which may release the last other reference to it.
    platform::Ref<EnterField> self(this);
    // The callback leaves the field before it runs, so running() already reads false inside it.
    const platform::Function endFun = std::move(_endFun);
    _endFun = nullptr;
    if (endFun) endFun();
    setPartsVisible(false);
    rest();
}

// The tweens are killed before rest, since a live one would go on moving the pictures away from
// the positions set there.
void EnterField::stop() {
    _generation.next();
    _endFun = nullptr;
    killTweens();
    setPartsVisible(false);
    rest();
}

void EnterField::dispose() {
    _generation.next();
    killTweens();
    Sprite::dispose();
}

}  // namespace game::gameScene::battle
