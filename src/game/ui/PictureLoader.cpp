/*
 * Passes loads on to a texture loader made on the first use and re-sends that loader's two events
 * as its own, so listeners deal only with this object.
 */
#include "game/ui/PictureLoader.h"

#include "engine/events/Event.h"

namespace game::ui {

PictureLoader::~PictureLoader() {
    if (mLoader) mLoader->dispose();
}

void PictureLoader::load(const std::string& name, bool cache, int kind) {
    if (!mLoader) {
        mLoader = platform::make<tools::TextureLoader>();
        // The loader is ours; its listeners must not keep us alive.
        mLoader->addEventListener(LOADEDTEXTURE,
                                  platform::Function::weak(this, &PictureLoader::relay));
        mLoader->addEventListener(LOADFAULT, platform::Function::weak(this, &PictureLoader::relay));
    }
    mLoader->load(name, cache, kind);
}

void PictureLoader::cancel() {
    // The next load makes a fresh loader with its listeners attached again.
    if (!mLoader) return;
    mLoader->dispose();
    mLoader = nullptr;
}

void PictureLoader::relay(engine::events::Event* event) {
    // Holds a reference through the dispatch, since a listener may drop the last one to this
    // object.
    platform::Ref<PictureLoader> self(this);
    dispatchEventWith(event->type(), false, event->data());
}

}  // namespace game::ui
