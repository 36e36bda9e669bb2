#include "game/ui/SystemPan.h"

#include "engine/display/Quad.h"
#include "engine/textures/Texture.h"
#include "game/Global.h"
#include "game/tools/DelayRun.h"
#include "game/tools/IAlertManager.h"
#include "game/tools/Lang.h"
#include "motion/core/Vars.h"
#include "platform/Convert.h"

namespace game::ui {
namespace {

platform::Ref<SystemPan>& instance() {
    static platform::Ref<SystemPan> pan;
    return pan;
}

// The full-stage rectangle: a plain rectangle of the stage's size in colour 0 at alpha 0.
platform::Ref<engine::display::Sprite> makeBackground() {
    auto bg = platform::make<engine::display::Sprite>();
    const int32_t width = platform::toInt32(Global::stageWidth);
    const int32_t height = platform::toInt32(Global::stageHeight);
    if (width > 0 && height > 0) {
        auto quad = platform::make<engine::display::Quad>(width, height, 0x000000);
        quad->setAlpha(0);
        bg->addChild(quad.get());
    }
    return bg;
}

platform::Ref<engine::textures::Texture> loadingTexture() {
    return engine::textures::Texture::fromColor(48, 48, 0xFFFFFFFF);
}

}  // namespace

SystemPan& SystemPan::gi() {
    if (!instance()) instance() = platform::make<SystemPan>();
    return *instance();
}

void SystemPan::resetForTesting() {
    tools::DelayRun::removeRun();
    if (auto pan = instance()) {
        motion::MotionTween::killTweensOf(pan.get());
        if (pan->tl) pan->tl->kill();
        pan->removeFromParent();
    }
    instance() = nullptr;
}

SystemPan::SystemPan() {
    _bg = makeBackground();
    addChild(_bg.get());
    loading = platform::make<engine::display::Image>(loadingTexture().get());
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
    if (!isOnStage) addOnstage();
}

void SystemPan::addOnstage() {
    isOnStage = true;
    playLoading();
    if (Global::systemLayer) Global::systemLayer->addChild(this);
    // A fade-out still running would take the spinner off again when it ends.
    motion::MotionTween::killTweensOf(this);
    motion::MotionTween::to(this, FADE_SECONDS, motion::core::Vars::of({{"alpha", 1}}));
    tools::DelayRun::run(platform::Function::weak(this, &SystemPan::onDelayFun), GUARD_TICKS, 1000);
}

void SystemPan::playLoading() {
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
    stopLoading();
    tools::DelayRun::removeRun();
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
    removeFromStage();
    tools::IAlertManager::gi().alertFlySentence(tools::Lang::gi().getSentence("neterror"));
}

}  // namespace game::ui
