#pragma once

#include "engine/display/DisplayObject.h"

namespace game::gameScene {

// What every screen does for the scene controller. A scene is also a display object that
// dispatches "SCENEREADY" (its data is in, it can be shown) and "SCENEDISPOSE" (it is being
// disposed, with itself as data); `display()` gives that object. The way back (`lastScene`) is
// not owned: the controller's slots keep the scene objects alive for the whole run.
class IScene {
public:
    virtual ~IScene() = default;

    virtual engine::display::DisplayObject* display() = 0;
    virtual bool isInit() const = 0;
    // (Re)starts the scene: builds what is missing, starts loading its data.
    virtual void initialize() = 0;
    virtual void switchOut() = 0;
    virtual void switchIn() = 0;
    // The switch that leaves the scene asks it to release what it holds.
    virtual void disposeScene() = 0;
    virtual void setLastScene(IScene* value) = 0;
    virtual IScene* lastScene() const = 0;
    // Whether its first showing is laid out and drawn hidden first, a frame each (a scene whose
    // build and first draw together outlast a frame): see SceneControllerBase.
    virtual bool warmsUpBeforeShowing() const { return false; }
};

}  // namespace game::gameScene
