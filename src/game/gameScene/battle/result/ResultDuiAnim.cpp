#include "game/gameScene/battle/result/ResultDuiAnim.h"

#include "engine/core/Engine.h"
#include "game/managers/AnimationManager.h"
#include "game/tools/AnimationCache.h"
#include "platform/Trace.h"
#include "platform/display/Stage.h"

namespace game::gameScene::battle::result {
namespace {

platform::Ref<ResultDuiAnim::Clip> resultDuiAnimBall(const char* name, double x) {
    platform::Ref<ResultDuiAnim::Clip> clip(
        managers::AnimationManager::gi()->getAnimationAnim(name, 0));
    if (!clip) {
        platform::trace(std::string("ResultDuiAnim: no clip ") + name);
        return clip;
    }
    clip->setScaleX(0.6);
    clip->setScaleY(0.6);
    clip->setX(x);
    clip->setY(320);
    clip->setVisible(false);
    return clip;
}

}  // namespace

ResultDuiAnim::ResultDuiAnim(platform::Function callFun) : _callFun(std::move(callFun)) {
    _selfBall = resultDuiAnimBall("selfBall", 120);
    _rivalBalll = resultDuiAnimBall("rivalBall", 520);
}

void ResultDuiAnim::setStageFrameRate(double rate) {
    if (auto* engine = engine::core::Engine::current())
        if (auto* stage = engine->nativeStage()) stage->setFrameRate(rate);
}

void ResultDuiAnim::playDuiAnim() {
    for (auto* ball : {_selfBall.get(), _rivalBalll.get()}) {
        if (!ball) continue;
        addChild(ball);
        ball->setVisible(true);
    }
    setStageFrameRate(CLASH_FRAME_RATE);
    _playing = true;
    for (auto* ball : {_selfBall.get(), _rivalBalll.get()}) {
        if (!ball) continue;
        ball->gotoAndPlay(std::string("first"));
        ball->setLoop(true);
    }
}

void ResultDuiAnim::destory() {
    for (auto* ball : {_selfBall.get(), _rivalBalll.get()}) {
        if (!ball) continue;
        ball->setLoop(false);
        // The clips are the animation cache's one object per name: taken off, never disposed.
        ball->stop();
        ball->removeFromParent(false);
    }
    setStageFrameRate(FRAME_RATE);
    _playing = false;
}

void ResultDuiAnim::dispose() {
    destory();
    // The next result makes them again: kept in the cache, their pictures (1 MiB) outlived the
    // battle, which lets go of the animation pictures no clip holds when it is left.
    auto forget = [](const char* name, platform::Ref<Clip>& clip) {
        auto* cache = tools::AnimationCache::gi();
        if (clip && cache->getAnimation(name) == clip.get()) cache->deleteAAnimation(name);
        clip = nullptr;
    };
    forget("selfBall", _selfBall);
    forget("rivalBall", _rivalBalll);
    Sprite::dispose();
}

}  // namespace game::gameScene::battle::result
