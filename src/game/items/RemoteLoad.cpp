/*
 * Carries one picture request at a time from a key to the widget's callbacks. The loader is made
 * on the first request, its two events lead to the private handlers, and the waiting flag decides
 * whether an event still counts. A handler clears the flag before it calls out, so one request
 * yields at most one callback. The static helper then puts the texture on screen and touches none
 * of this state.
 */
#include "game/items/RemoteLoad.h"

#include "game/ui/WidgetAssets.h"

namespace game::items {

RemoteLoad::RemoteLoad(Arrived arrived, Failed failed)
    : mArrived(std::move(arrived)), mFailed(std::move(failed)) {}

RemoteLoad::~RemoteLoad() = default;

void RemoteLoad::load(const std::string& key, int32_t kind) {
    if (!mLoader) {
        mLoader = ui::WidgetAssets::makePictureLoader();
        mLoader->addEventListener(ui::PictureLoader::LOADEDTEXTURE,
                                  platform::Function::weak(this, &RemoteLoad::loadTextureOver));
        mLoader->addEventListener(ui::PictureLoader::LOADFAULT,
                                  platform::Function::weak(this, &RemoteLoad::loadFault));
    }
    // Set before the loader is called, so that an event sent from inside that call is not ignored.
    mWaiting = true;
    mLoader->load(key, true, kind);
}

void RemoteLoad::dispose() {
    mWaiting = false;
    if (!mLoader) return;
    mLoader->removeEventListener(ui::PictureLoader::LOADEDTEXTURE,
                                 platform::Function::weak(this, &RemoteLoad::loadTextureOver));
    mLoader->removeEventListener(ui::PictureLoader::LOADFAULT,
                                 platform::Function::weak(this, &RemoteLoad::loadFault));
    // With the loader gone, a later load makes a new one and adds both listeners again.
    mLoader = nullptr;
}

void RemoteLoad::loadTextureOver(engine::events::Event* e) {
    if (!mWaiting) return;
    mWaiting = false;
    // Keeps this object alive through the callback, which may drop the widget's last reference to
    // it.
    platform::Ref<RemoteLoad> self(this);
    platform::Ref<engine::textures::Texture> texture(
        dynamic_cast<engine::textures::Texture*>(e->data().asObject()));
    if (texture && mArrived) mArrived(texture.get());
}

void RemoteLoad::loadFault(engine::events::Event*) {
    if (!mWaiting) return;
    mWaiting = false;
    platform::Ref<RemoteLoad> self(this);
    if (mFailed) mFailed();
}

void RemoteLoad::show(engine::display::Sprite& owner, platform::Ref<engine::display::Image>& image,
                      engine::textures::Texture* texture, double x, double y, double width,
                      double height) {
    if (!image) {
        image = platform::make<engine::display::Image>(texture);
        owner.addChild(image.get());
        image->setX(x);
        image->setY(y);
    } else {
        image->setTexture(texture);
    }
    if (width > 0 && height > 0) {
        image->setWidth(width);
        image->setHeight(height);
    }
}

}  // namespace game::items
