/*
 * Keeps a screen's children in one content layer and, when disposed, tears them down and announces
 * it to whoever listens.
 */
#include "game/gameScene/Scene.h"

#include "game/gameScene/IMainFrame.h"

namespace game::gameScene {

Scene::Scene(const std::string&, const std::string&) {
    // Goes in through superAddChild, because addChild already targets mContent.
    mContent = platform::make<engine::display::Sprite>();
    superAddChild(mContent.get());
}

void Scene::setMainBg(bool a, bool b) {
    if (auto* frame = IMainFrame::current()) frame->setMainBg(a, b);
}

engine::display::DisplayObject* Scene::superAddChild(engine::display::DisplayObject* child) {
    return Sprite::addChild(child);
}

engine::display::DisplayObject* Scene::addChild(engine::display::DisplayObject* child) {
    return mContent->addChild(child);
}

void Scene::dispose() {
    if (mDisposed) return;
    mDisposed = true;
    // Holds the scene to the end of the method, since a listener may drop the last other
    // reference.
    platform::Ref<Scene> keep(this);
    // The content layer is among the children, so it is disposed once, with them.
    while (numChildren() > 0) removeChildAt(0, true);
    mContent = nullptr;
    // someSceneDispose reads the scene from the event's data.
    dispatchEventWith(SCENEDISPOSE, false, platform::Value(this));
    Sprite::dispose();
}

}  // namespace game::gameScene
