/*
 * Shows one named picture and can let its texture go and fetch it back later. loadIcon asks the
 * picture loader, whose events lead to loadTextureOver and setImage, or to loadFault; setImage and
 * loadFault both end by calling the owner's callback. A release is tracked by two members
 * together: mAway without a loader means the picture is gone, mAway with a loader means it is on
 * its way back.
 */
#include "game/items/Backgound.h"

#include <utility>

#include "engine/display/BlendMode.h"
#include "game/tools/TextureCache.h"
#include "game/ui/WidgetAssets.h"
#include "platform/Trace.h"

namespace game::items {

Backgound::Backgound(const std::string& link, platform::Function loadBgOver)
    : mIconLink(link), mLoadBgOver(std::move(loadBgOver)) {
    loadIcon();
}

Backgound::~Backgound() = default;

void Backgound::makeLink() {
    romoteType = ui::PictureLoader::BACKGOUND;
}

void Backgound::loadIcon() {
    // Called from the constructor, this runs this class's makeLink even in a subclass; an override
    // takes part only in later loads.
    makeLink();
    if (!mTtLoader) {
        mTtLoader = ui::WidgetAssets::makePictureLoader();
        // The loader is ours; its listeners must not keep us alive.
        mTtLoader->addEventListener(ui::PictureLoader::LOADEDTEXTURE,
                                    platform::Function::weak(this, &Backgound::loadTextureOver));
        mTtLoader->addEventListener(ui::PictureLoader::LOADFAULT,
                                    platform::Function::weak(this, &Backgound::loadFault));
    }
    mTtLoader->load(mIconLink, true, romoteType);
}

void Backgound::releasePicture() {
    if (mAway) {
        // Let go again before it came back: the load in flight stops.
        if (mTtLoader) mTtLoader->cancel();
        mTtLoader = nullptr;
        // mAway and mFlattenOnReturn stay as the first release set them, so a later restore still
        // flattens.
        return;
    }
    if (!texture) return;
    mAway = true;
    // Read before unflatten, which would wipe the answer.
    mFlattenOnReturn = isFlattened();
    unflatten();
    if (mBgImg) mBgImg->removeFromParent(false);
    mBgImg = nullptr;
    texture = nullptr;
    // Its loader holds the texture it delivered last.
    mTtLoader = nullptr;
    // Comes last: the image, the texture member and the loader must let go first, or the texture
    // still counts as held.
    tools::TextureCache::gi()->forgetUnheldPictures();
}

void Backgound::restorePicture() {
    if (!mAway || mTtLoader) return;
    loadIcon();
}

void Backgound::loadTextureOver(engine::events::Event* evt) {
    // A loader let go (the picture released meanwhile) delivers nothing.
    if (evt->target() != mTtLoader.get()) return;
    texture = platform::Ref<engine::textures::Texture>(
        dynamic_cast<engine::textures::Texture*>(evt->data().asObject()));
    if (!texture) return;
    setImage();
}

void Backgound::loadFault(engine::events::Event* evt) {
    if (evt->target() != mTtLoader.get()) return;
    mAway = false;
    platform::trace("background picture not loaded: " + mIconLink);
    if (mLoadBgOver) mLoadBgOver.call({});
}

void Backgound::setImage() {
    // The owner may drop its last reference inside the callback; this one keeps the object alive
    // until the method ends.
    platform::Ref<Backgound> self(this);
    if (!mBgImg) {
        mBgImg = platform::make<engine::display::Image>(texture.get());
        // Applied to a new image only. A release drops the image, so a returning picture is sized
        // again; with the default of -1 it keeps its own size.
        if (bgWidth > 0 && bgHeight > 0) {
            mBgImg->setWidth(bgWidth);
            mBgImg->setHeight(bgHeight);
        }
        addChild(mBgImg.get());
    } else {
        mBgImg->setTexture(texture.get());
    }
    mBgImg->setTouchable(false);
    mBgImg->setBlendMode(engine::display::BlendMode::NONE);
    // The second flag is read only when the picture was away, so an ordinary reload never
    // flattens.
    if (std::exchange(mAway, false) && std::exchange(mFlattenOnReturn, false)) flatten();
    if (mLoadBgOver) mLoadBgOver.call({});
}

}  // namespace game::items
