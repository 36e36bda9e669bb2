/*
 * Plays the portrait band in steps: playAnim slides the picture in, slideOut takes it away after a
 * pause, and showComp tells the owner through onShowComp. `_tw` holds the step now running, so a
 * restart or destroy has a single tween to kill. The callbacks are weak and do not keep the band
 * alive.
 */
#include "game/gameScene/battle/TriggerSkillPerson.h"

#include "game/Global.h"
#include "game/managers/NAssetManager.h"
#include "game/ui/WidgetAssets.h"
#include "motion/core/Vars.h"
#include "platform/Trace.h"
#include "platform/geom/Rectangle.h"
#include "toolkit/display/Scale9Image.h"

namespace game::gameScene::battle {

TriggerSkillPerson::TriggerSkillPerson(engine::textures::Texture* texture) {
    auto& custom = ui::WidgetAssets::scale9BgUI;
    // The custom provider wins when it is set; otherwise the asset manager supplies the plate.
    auto plate =
        custom ? custom("u_skillshow") : managers::NAssetManager::getScale9BgUI("u_skillshow", 30);
    if (plate) {
        auto bg = platform::make<toolkit::display::Scale9Image>(plate.get(), 1.0);
        bg->setWidth(Global::stageWidth);
        bg->setHeight(rectHeight);
        addChild(bg.get());
    } else {
        platform::trace("TriggerSkillPerson: no band background \"u_skillshow\"");
    }
    // Comes after the background so that the picture is drawn over it.
    setCardTexture(texture);
    const platform::geom::Rectangle clip(0, 0, Global::stageWidth, rectHeight);
    setClipRect(&clip);
}

TriggerSkillPerson::~TriggerSkillPerson() = default;

void TriggerSkillPerson::setCardTexture(engine::textures::Texture* texture) {
    if (!texture) return;
    // An existing image only changes its texture, so a swap during the slide keeps its position.
    if (_img) {
        _img->setTexture(texture);
        return;
    }
    _img = platform::make<engine::display::Image>(texture);
    _img->setX(-200);
    _img->setY(-20);
    addChild(_img.get());
}

void TriggerSkillPerson::playAnim() {
    if (_tw) _tw->kill();
    if (!_img) {
        // Nothing to slide: the band still stays its 3 s.
        _tw = motion::MotionTween::delayedCall(
            3, platform::Function::weak(this, &TriggerSkillPerson::showComp));
        return;
    }
    // The previous run left the picture at 650. Sliding in takes 1 s, then comes a 1 s delay and 1
    // s out, the same 3 s as the branch without a picture.
    _img->setX(-200);
    _tw = motion::MotionTween::to(
        _img.get(), 1,
        motion::core::Vars::of(
            {{"x", 150},
             {"onComplete", platform::Function::weak(this, &TriggerSkillPerson::slideOut)}}));
}

void TriggerSkillPerson::slideOut() {
    _tw = motion::MotionTween::to(
        _img.get(), 1,
        motion::core::Vars::of(
            {{"x", 650},
             {"delay", 1},
             {"onComplete", platform::Function::weak(this, &TriggerSkillPerson::showComp)}}));
}

void TriggerSkillPerson::showComp() {
    // Cleared before the callback, so a playAnim started from there keeps its new tween.
    _tw = nullptr;
    if (onShowComp) onShowComp.call({});
}

void TriggerSkillPerson::destroy() {
    if (_tw) _tw->kill();
    _tw = nullptr;
}

}  // namespace game::gameScene::battle
