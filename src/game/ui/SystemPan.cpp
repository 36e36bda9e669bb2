/*
 * Shows and hides one shared waiting spinner. Showing it starts the icon's rotation, a fade-in and
 * a timed guard; hiding it pauses the rotation, drops the guard and fades out before leaving the
 * display tree. Replies and the guard's timeout end in the same hiding path, and isOnStage tells
 * the two states apart from the first moment of each change, not from the end of the fade.
 */
#include "game/ui/SystemPan.h"

#include "engine/textures/Texture.h"
#include "game/Global.h"
#include "game/managers/NAssetManager.h"
#include "game/tools/DelayRun.h"
#include "game/tools/IAlertManager.h"
#include "game/tools/Lang.h"
#include "motion/core/Vars.h"
#include "platform/Convert.h"
#include "platform/Error.h"
#include "platform/Trace.h"

namespace game::ui {
namespace {

platform::Ref<SystemPan>& systemPanInstance() {
    static platform::Ref<SystemPan> pan;
    return pan;
}

// The icon of the icon atlas; a plain square when the atlas cannot give it, so that the
// spinner still comes up and blocks the screen.
platform::Ref<engine::textures::Texture> loadingTexture() {
    try {
        // Both a null result and a thrown Error end at the square below, so the constructor has a
        // texture to measure.
        if (auto* icon = managers::NAssetManager::getIconUI(SystemPan::ICON_NAME)) return icon;
        platform::trace(std::string("SystemPan: the icon atlas has no ") + SystemPan::ICON_NAME);
    } catch (const platform::Error& e) {
        platform::trace("SystemPan: no icon atlas: " + e.message());
    }
    return engine::textures::Texture::fromColor(48, 48, 0xFFFFFFFF);
}

}  // namespace

SystemPan& SystemPan::gi() {
    if (!systemPanInstance()) systemPanInstance() = platform::make<SystemPan>();
    return *systemPanInstance();
}

// Stops what could still act on the spinner before letting it go: the guard, the fades, and the
// rotation, which repeats without end and so has to be killed by hand. The local reference keeps
// the object alive through these steps; the next gi() builds a new one from the stage size of that
// time.
const RunState::Entry SystemPan::runState{RunState::Part::Screens, [] {
                                              tools::DelayRun::removeRun();
                                              if (auto pan = systemPanInstance()) {
                                                  motion::MotionTween::killTweensOf(pan.get());
                                                  if (pan->tl) pan->tl->kill();
                                                  pan->removeFromParent();
                                              }
                                              systemPanInstance() = nullptr;
                                          }};

SystemPan::SystemPan() {
    _bg = platform::make<tools::DrawRectangle>(platform::toInt32(Global::stageWidth),
                                               platform::toInt32(Global::stageHeight), 0, 0,
                                               tools::DrawRectangle::RECT, 0);
    addChild(_bg.get());
    loading = platform::make<engine::display::Image>(loadingTexture().get());
    // Half the size is taken before the scale is set, so the pivot is in unscaled units: the
    // 48-unit square gets 24, and the icon turns about its own centre.
    loading->setPivotX(loading->width() / 2);
    loading->setPivotY(loading->height() / 2);
    loading->setScaleX(0.8);
    loading->setScaleY(0.8);
    loading->setX(Global::stageWidth / 2);
    loading->setY(Global::stageHeight / 2);
    addChild(loading.get());
}

SystemPan::~SystemPan() = default;

void SystemPan::showLoading() {
    // A second call while the spinner is up does not restart the guard; its ticks count from the
    // first one.
    if (!isOnStage) addOnstage();
}

void SystemPan::addOnstage() {
    isOnStage = true;
    // Undoes the setting left by removeFromStage, without which a spinner shown again would no
    // longer block the screen.
    setTouchable(true);
    playLoading();
    if (Global::systemLayer) Global::systemLayer->addChild(this);
    // A fade-out still running would take the spinner off again when it ends.
    motion::MotionTween::killTweensOf(this);
    motion::MotionTween::to(this, FADE_SECONDS, motion::core::Vars::of({{"alpha", 1}}));
    tools::DelayRun::run(platform::Function::weak(this, &SystemPan::onDelayFun), GUARD_TICKS, 1000);
}

void SystemPan::playLoading() {
    // The tween is made once and then only paused and resumed, so the icon goes on from the angle
    // where it stopped.
    if (!tl) {
        tl = motion::MotionTween::to(loading.get(), 200,
                                     motion::core::Vars::of({{"rotation", 360}, {"repeat", -1}}));
    }
    tl->play();
}

void SystemPan::stopLoading() {
    if (tl) tl->pause();
}

void SystemPan::removeFromStage() {
    isOnStage = false;
    // The wait is over: the screen below takes touches again while the spinner fades out.
    setTouchable(false);
    stopLoading();
    tools::DelayRun::removeRun();
    // Drops a fade-in still under way, so that two tweens do not pull alpha in opposite
    // directions. The icon's rotation has another target and is not touched by this.
    motion::MotionTween::killTweensOf(this);
    motion::MotionTween::to(
        this, FADE_SECONDS,
        motion::core::Vars::of(
            {{"alpha", 0},
             {"onComplete", platform::Function::weak(this, &SystemPan::onFadedOut)}}));
}

void SystemPan::onFadedOut() {
    removeFromParent();
}

void SystemPan::onDelayFun() {
    // Goes down first, so the spinner already lets touches through when the error text appears.
    removeFromStage();
    tools::IAlertManager::gi().alertFlySentence(tools::Lang::gi().getSentence("neterror"));
}

}  // namespace game::ui
