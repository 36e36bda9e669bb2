#pragma once

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/events/Event.h"
#include "game/gameScene/IScene.h"
#include "platform/Function.h"
#include "platform/Object.h"
#include "platform/Value.h"

namespace game::gameScene {

// The switch protocol: a switch takes the scene left off the scene layer at once, starts the
// next scene and puts it on the layer when it signals "SCENEREADY". It remembers the way back,
// returns home (restoring the main page's frame) and owns the card detail scene.
//
// Only the current scene's ready signal shows anything: a switch takes the ready listener off
// the scene it leaves, so a slow scene left before its data came in never jumps onto the layer.
class SceneControllerBase : public platform::Object {
public:
    SceneControllerBase();
    PLATFORM_CLASS_NAME("game.gameScene::SceneControllerBase")

    double duration = 0.3;
    IScene* lastSnece = nullptr;
    IScene* currentSnece = nullptr;
    bool disposeLast = false;
    IScene* _homeScene = nullptr;
    bool isBack = false;
    IScene* _cardInfo = nullptr;

    virtual void initSceneController(IScene* home);
    virtual void refreshHomeScene(int32_t type);
    virtual void initScenceReady(engine::events::Event* e);
    virtual void switchScene(IScene* from, IScene* to, bool disposeLast, bool saveLast,
                             bool isBack);
    virtual void lastSneceLeaveStage();
    virtual void gotoScene(IScene* to);
    virtual void backHome();
    virtual void backLastScene(bool dispose);
    virtual void nextSceneReady(engine::events::Event* e);
    virtual void gotoCardInfoScene(int32_t cardId, int32_t index);
    virtual void toChangeCardInfo(int32_t cardId, int32_t type);
    virtual void noviceCard(int32_t a, int32_t b);
    virtual void someSceneDispose(engine::events::Event* e, const platform::Value& data);
    virtual void releaseDisposeScene(IScene* scene);

    // The frames a scene that warms up before showing takes to show on its first visit, at most
    // (its background's picture at hand).
    static constexpr int FIRST_SHOW_FRAMES = 3;

protected:
    // Makes the scene of a slot by its registered factory, or a placeholder (the controller).
    virtual platform::Ref<engine::display::DisplayObject> makeScene(
        const std::string& slot, const platform::Function& loadOver) = 0;
    // Builds and keeps a scene object; the controller keeps every scene it made for the run.
    IScene* keepScene(const platform::Ref<engine::display::DisplayObject>& object);
    // Hands a named value or press to a scene that takes hand-overs.
    static void handOver(IScene* scene, std::string_view name,
                         const std::vector<platform::Value>& args,
                         const platform::Function& callback = nullptr);

private:
    // The home page's whole frame: its background, header, side buttons and footer.
    static void showHomeFrame();
    platform::Function readyListener();
    platform::Function initReadyListener();
    platform::Function disposeListener();
    void removeListeners(IScene* scene);
    // Once a frame while a ready scene waits to show (see mWaiting).
    void showReadyScene();
    void enterScene(IScene* scene, bool visible);
    void stopWaiting();
    // A while after a scene shows, what the scenes left freed goes back to the system (see
    // System::returnFreeMemory); a scene shown before then moves it on.
    void returnFreedMemoryLater();

    std::vector<platform::Ref<engine::display::DisplayObject>> mKept;
    platform::Function mCardInfoOnce;
    // The scene that signalled ready and waits to show. A scene shows at once, or once the
    // frame's background has its picture. On the first visit of a scene that warms up before
    // showing, the costs of a first showing each take a frame of their own, in which the stage
    // draws without it: its build (the frame that signals ready), its controls' layout (on the
    // stage, hidden) and its first draw (clipped to one pixel: text set, batches and the driver's
    // programs built); then it shows, whole.
    IScene* mWaiting = nullptr;
    int mWaitStep = 0;
    std::unordered_set<IScene*> mShown;
    platform::Function mWaitListener;
    uint32_t mFreedMemoryTimer = 0;
};

}  // namespace game::gameScene
