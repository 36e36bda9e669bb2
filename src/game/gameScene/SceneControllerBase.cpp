/*
 * Swaps one current scene for another and puts the new one on the scene layer only when it is
 * ready. switchScene takes the old scene off and initializes the new one; its SCENEREADY reaches
 * nextSceneReady, which shows it at once or waits on a frame listener that runs showReadyScene.
 * The waiting scene, its step and the listener are shared state that stopWaiting clears, so a new
 * switch cancels an unfinished one. Going back uses the same path, with each scene's recorded last
 * scene as the target.
 */
#include "game/gameScene/SceneControllerBase.h"

#include <stdexcept>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/RenderSupport.h"
#include "engine/display/Stage.h"
#include "game/Global.h"
#include "game/gameScene/IMainFrame.h"
#include "game/gameScene/ISceneHandOver.h"
#include "game/gameScene/Scene.h"
#include "game/items/Card.h"
#include "game/tools/TextureCache.h"
#include "platform/MainLoop.h"
#include "platform/Trace.h"
#include "platform/system/System.h"
#include "platform/utils/timers.h"

namespace game::gameScene {

namespace {
engine::display::DisplayObject* displayOf(IScene* scene) {
    return scene ? scene->display() : nullptr;
}

// Draws a hidden object once as the stage would, clipped to one pixel of the back buffer that
// the next frame clears: what a first draw costs besides the pixels is paid here.
void warmDraw(engine::display::DisplayObject* object) {
    auto* engine = engine::core::Engine::current();
    auto* stage = engine ? engine->stage() : nullptr;
    // The object must be on the stage already, as its matrix is taken relative to it; so
    // enterScene has to come first.
    if (!object || !stage || !engine->contextValid() || object->stage() != stage) return;
    engine->makeCurrent();
    auto support = platform::make<engine::core::RenderSupport>();
    support->setRenderTarget(nullptr);
    support->setOrthographicProjection(0, 0, stage->stageWidth(), stage->stageHeight());
    support->pushClipRect(platform::geom::Rectangle(0, 0, 1, 1));
    support->loadIdentity();
    support->prependMatrix(object->getTransformationMatrix(stage));
    object->render(*support, 1.0);
    // Flushed while the clip is still set, so that the batched quads stay within the one pixel.
    support->finishQuadBatch();
    support->popClipRect();
    support->dispose();
}
}  // namespace

SceneControllerBase::SceneControllerBase() = default;

// Each call makes a new Function, so removing a listener relies on two weak Functions of the same
// object and method comparing equal.
platform::Function SceneControllerBase::readyListener() {
    return platform::Function::weak(this, &SceneControllerBase::nextSceneReady);
}
platform::Function SceneControllerBase::initReadyListener() {
    return platform::Function::weak(this, &SceneControllerBase::initScenceReady);
}
platform::Function SceneControllerBase::disposeListener() {
    return platform::Function::weak(this, &SceneControllerBase::someSceneDispose);
}

// Owns the scenes: mKept holds the reference, while slots and scene pointers are bare. An object
// that is no IScene throws before it is stored.
IScene* SceneControllerBase::keepScene(
    const platform::Ref<engine::display::DisplayObject>& object) {
    auto* scene = dynamic_cast<IScene*>(object.get());
    if (!scene) throw std::logic_error("a scene factory made an object that is no scene");
    mKept.push_back(object);
    return scene;
}

void SceneControllerBase::handOver(IScene* scene, std::string_view name,
                                   const std::vector<platform::Value>& args,
                                   const platform::Function& callback) {
    // A null scene, or one that does not implement ISceneHandOver, lets the cast give null and the
    // value is dropped silently.
    if (auto* target = dynamic_cast<ISceneHandOver*>(scene)) target->handOver(name, args, callback);
}

// Takes off whichever of the listeners are there; a null scene is allowed, as the first switches
// may have no last scene.
void SceneControllerBase::removeListeners(IScene* scene) {
    auto* object = displayOf(scene);
    if (!object) return;
    object->removeEventListener(Scene::SCENEDISPOSE, disposeListener());
    object->removeEventListener(Scene::SCENEREADY, readyListener());
    object->removeEventListener(Scene::SCENEREADY, initReadyListener());
    // The card set on the card detail's first ready is for that visit only.
    if (scene == _cardInfo && mCardInfoOnce) {
        object->removeEventListener(Scene::SCENEREADY, mCardInfoOnce);
        mCardInfoOnce = {};
    }
}

void SceneControllerBase::initSceneController(IScene* home) {
    // Set before initialize, because home may signal ready from inside it and initScenceReady
    // accepts the signal only from the current scene.
    currentSnece = home;
    _homeScene = home;
    displayOf(home)->addEventListener(Scene::SCENEREADY, initReadyListener());
    home->initialize();
}

void SceneControllerBase::initScenceReady(engine::events::Event* e) {
    if (!currentSnece || e->target() != displayOf(currentSnece)) return;
    displayOf(currentSnece)->removeEventListener(Scene::SCENEREADY, initReadyListener());
    // Home goes straight onto the layer without a warm-up; marked as shown, it skips that on later
    // returns too.
    mShown.insert(currentSnece);
    if (Global::sceneLayer) Global::sceneLayer->addChild(displayOf(currentSnece));
    if (Global::mainClass) Global::mainClass->dispose();
}

// Leaves `from` and starts `to`. The order matters: the wait is cancelled, old listeners go, the
// old scene leaves the stage, and only then does the new one initialize.
void SceneControllerBase::switchScene(IScene* from, IScene* to, bool disposeLastFlag, bool saveLast,
                                      bool isBackFlag) {
    isBack = isBackFlag;
    if (from == to) {
        platform::trace("两个场景相同！");
        return;
    }
    stopWaiting();
    // The scene left loses its ready listener as well as its dispose listener: its late signal
    // must not show it over the scene switched to.
    removeListeners(lastSnece);
    removeListeners(currentSnece);
    removeListeners(from);
    lastSnece = from;
    if (from) {
        displayOf(from)->addEventListener(Scene::SCENEDISPOSE, disposeListener());
        from->switchOut();
    }
    // Must be set before the next call, which reads it.
    disposeLast = disposeLastFlag;
    lastSneceLeaveStage();
    // The current scene and its listeners are in place before initialize, since a scene may signal
    // ready during that call and nextSceneReady would otherwise miss or reject it.
    currentSnece = to;
    displayOf(to)->addEventListener(Scene::SCENEDISPOSE, disposeListener());
    displayOf(to)->addEventListener(Scene::SCENEREADY, readyListener());
    to->initialize();
    // If the scene left announced its disposal on the way out, someSceneDispose has set lastSnece
    // to null, and null is recorded instead of a disposed scene.
    if (saveLast) to->setLastScene(lastSnece);
}

void SceneControllerBase::lastSneceLeaveStage() {
    auto* object = displayOf(lastSnece);
    if (!object) return;
    // Removed without disposing, as the scene may be opened again; alpha and x are reset in case
    // it was left partway through a fade or slide.
    if (object->parent()) object->removeFromParent(false);
    object->setAlpha(1);
    object->setX(0);
    if (disposeLast) lastSnece->disposeScene();
}

void SceneControllerBase::gotoScene(IScene* to) {
    switchScene(currentSnece, to, true, true, true);
}

// If home is current already, the switch does nothing but the frame is still restored.
void SceneControllerBase::backHome() {
    switchScene(currentSnece, _homeScene, true, true, true);
    showHomeFrame();
}

void SceneControllerBase::showHomeFrame() {
    // The home page shows no card face, nor the pictures by name that only the left screens
    // showed.
    items::Card::releaseTextureAlts();
    tools::TextureCache::gi()->forgetUnheldPictures();
    if (auto* frame = IMainFrame::current()) {
        frame->setMainBg(true, true);
        frame->setHeaderVisible(true);
        frame->setHeaderUIBg(1);
        frame->setSideButtonsVisible(true);
        frame->setFooterVisible(true);
    }
}

// Without a recorded last scene it goes home, and then `dispose` is ignored because backHome
// passes true.
void SceneControllerBase::backLastScene(bool dispose) {
    if (!currentSnece) return;
    IScene* back = currentSnece->lastScene();
    if (!back) {
        backHome();
        return;
    }
    // saveLast is false so the chain survives: if A opened B and B opened C, going back from C
    // leaves B pointing to A. With true, B would point to C and back would bounce between the two.
    switchScene(currentSnece, back, dispose, false, true);
    // The home page is whole again whatever the scene left of its frame (a battle hides it all).
    if (back == _homeScene) showHomeFrame();
}

void SceneControllerBase::nextSceneReady(engine::events::Event* e) {
    // Ignores a signal from anything but the current scene's own display object.
    if (!currentSnece || e->target() != displayOf(currentSnece)) return;
    displayOf(currentSnece)->removeEventListener(Scene::SCENEREADY, readyListener());
    // A scene is mostly built in the frame that signals it ready on its first visit: drawn in
    // that frame too, the build and its first full draw can take a frame over its time.
    stopWaiting();
    mWaiting = currentSnece;
    auto* frame = IMainFrame::current();
    // Shown right away only if no warm-up is due (shown before, or none wanted) and the background
    // is ready or there is no frame. Otherwise showReadyScene is tried on each frame.
    if ((mShown.contains(mWaiting) || !mWaiting->warmsUpBeforeShowing()) &&
        (!frame || frame->backgroundReady())) {
        showReadyScene();
        return;
    }
    if (!mWaitListener) {
        mWaitListener = platform::Function::weak(this, &SceneControllerBase::showReadyScene);
        platform::MainLoop::current().addFrameListener(mWaitListener);
    }
}

void SceneControllerBase::showReadyScene() {
    IScene* scene = mWaiting;
    // The current scene can change or be disposed during the wait; then the wait is simply
    // dropped.
    if (!scene || scene != currentSnece) {
        stopWaiting();
        return;
    }
    // Returns without advancing the step, so the next frame tries again.
    if (auto* frame = IMainFrame::current(); frame && !frame->backgroundReady()) return;
    // A first visit with warm-up takes three calls: step 0 enters the scene hidden, step 1 draws
    // it once, and with the step at 2 the third call reveals it.
    if (scene->warmsUpBeforeShowing() && !mShown.contains(scene) && mWaitStep < 2) {
        if (mWaitStep++ == 0)
            enterScene(scene, false);
        else
            warmDraw(displayOf(scene));
        return;
    }
    // At step 0 the scene has not been entered yet; after a warm-up it has, and entering again
    // would call switchIn twice.
    if (mWaitStep == 0) enterScene(scene, true);
    displayOf(scene)->setVisible(true);
    mShown.insert(scene);
    // Zeroed first, so stopWaiting has only the pointer and the listener left to clear.
    mWaitStep = 0;
    stopWaiting();
    returnFreedMemoryLater();
}

void SceneControllerBase::returnFreedMemoryLater() {
    // A second on, the shown scene's opening frames and tweens are over.
    constexpr double DELAY_MS = 1000;
    // A new showing restarts the delay, so several quick switches end in one call.
    if (mFreedMemoryTimer) platform::utils::clearTimeout(mFreedMemoryTimer);
    mFreedMemoryTimer = platform::utils::setTimeout(
        platform::Function([] { platform::system::System::returnFreeMemory(); }), DELAY_MS);
}

void SceneControllerBase::enterScene(IScene* scene, bool visible) {
    auto* object = displayOf(scene);
    object->setVisible(visible);
    // switchIn runs while the object is still off the layer, with its visibility already set, so a
    // scene entered hidden never appears early.
    scene->switchIn();
    if (Global::sceneLayer) Global::sceneLayer->addChild(object);
    object->setX(0);
}

void SceneControllerBase::stopWaiting() {
    // A scene left while it waited hidden is shown again wherever it goes next.
    if (mWaiting && mWaitStep > 0) displayOf(mWaiting)->setVisible(true);
    mWaiting = nullptr;
    mWaitStep = 0;
    if (!mWaitListener) return;
    platform::MainLoop::current().removeFrameListener(mWaitListener);
    mWaitListener = {};
}

// On the first visit the scene is not built yet, so the card is held back until it signals ready;
// a kept scene gets the card before the switch.
void SceneControllerBase::gotoCardInfoScene(int32_t cardId, int32_t index) {
    if (!_cardInfo) {
        _cardInfo = keepScene(makeScene("cardInfo", nullptr));
        auto* object = displayOf(_cardInfo);
        // Set the card when the scene signals ready, before the switch's own listener shows it.
        mCardInfoOnce = platform::Function([this, object, cardId, index]() {
            object->removeEventListener(Scene::SCENEREADY, mCardInfoOnce);
            mCardInfoOnce = {};
            handOver(_cardInfo, "setCardInfo", {cardId, index});
        });
        object->addEventListener(Scene::SCENEREADY, mCardInfoOnce);
    } else {
        handOver(_cardInfo, "setCardInfo", {cardId, index});
    }
    switchScene(currentSnece, _cardInfo, false, false, false);
}

// Types 1 and 4 select the card, 2 refreshes its skills and 3 its equipment; cardId matters only
// to the first pair. Another type just switches. Nothing happens before the card scene has been
// made.
void SceneControllerBase::toChangeCardInfo(int32_t cardId, int32_t type) {
    if (!_cardInfo) return;
    if (type == 1 || type == 4)
        handOver(_cardInfo, "changeSelectCard", {cardId});
    else if (type == 2)
        handOver(_cardInfo, "updataCardSkill", {});
    else if (type == 3)
        handOver(_cardInfo, "updataCardEquip", {});
    switchScene(currentSnece, _cardInfo, false, true, false);
}

void SceneControllerBase::noviceCard(int32_t a, int32_t b) {
    if (_cardInfo) handOver(_cardInfo, "noviceCard", {a, b});
}

// The event's data carries the disposed scene as a display object, cast here to IScene. Clearing
// the matching pointer keeps later switches from touching the disposed scene.
void SceneControllerBase::someSceneDispose(engine::events::Event*, const platform::Value& data) {
    auto* scene = dynamic_cast<IScene*>(data.as<engine::display::DisplayObject>());
    if (!scene) return;
    if (scene == lastSnece) {
        displayOf(lastSnece)->removeEventListener(Scene::SCENEDISPOSE, disposeListener());
        lastSnece = nullptr;
    } else if (scene == currentSnece) {
        displayOf(currentSnece)->removeEventListener(Scene::SCENEDISPOSE, disposeListener());
        currentSnece = nullptr;
    }
    // If it is shown again, it counts as a first visit and may warm up once more.
    mShown.erase(scene);
    releaseDisposeScene(scene);
}

// Type 1 refreshes home alone, type 2 home and the card scene; other values do nothing.
void SceneControllerBase::refreshHomeScene(int32_t type) {
    if (type == 1) {
        if (_homeScene) handOver(_homeScene, "refreshMainRole", {});
    } else if (type == 2) {
        if (_homeScene) handOver(_homeScene, "checkAddCard", {});
        if (_cardInfo) handOver(_cardInfo, "checkShowAddCard", {});
    }
}

// Does nothing by default; a derived controller may override it to react to a disposed scene.
void SceneControllerBase::releaseDisposeScene(IScene*) {}

}  // namespace game::gameScene
