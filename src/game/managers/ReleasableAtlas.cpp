/*
 * Moves one atlas between three states: not made, holding its pictures, and released. The atlas
 * reference and the released flag together tell which one applies.
 */
#include "game/managers/ReleasableAtlas.h"

#include <utility>

#include "engine/textures/ConcreteTexture.h"
#include "engine/textures/Texture.h"
#include "game/managers/NAssetManager.h"

namespace game::managers {

ReleasableAtlas::ReleasableAtlas(std::string ctf, std::string xml)
    : mCtf(std::move(ctf)), mXml(std::move(xml)) {}

bool ReleasableAtlas::restore() {
    if (!mAtlas) {
        mAtlas = NAssetManager::makeTextureAtlasFromCTF(mCtf, mXml);
    } else if (mReleased) {
        NAssetManager::uploadCtfAgain(mAtlas->texture(), mCtf);
    } else {
        return false;
    }
    // Reached only when the make or the upload did not throw, so after a failure the atlas stays
    // pending and the next call tries again.
    mReleased = false;
    return true;
}

void ReleasableAtlas::release() {
    if (!mAtlas || mReleased) return;
    mAtlas->texture()->root()->releaseStorage();
    mReleased = true;
}

void ReleasableAtlas::forget() {
    mAtlas = nullptr;
    mReleased = false;
}

void ReleasableAtlas::dispose() {
    if (mAtlas) mAtlas->dispose();
    forget();
}

}  // namespace game::managers
