#pragma once

#include <string>

#include "engine/textures/TextureAtlas.h"
#include "platform/Object.h"

namespace game::managers {

// An atlas built into the application that only some screens show: made the first time it is
// needed, its texture's storage let go when the screens that show it are left, and the same
// embedded compressed texture uploaded again into the same texture when one of them opens. Its
// texture objects (and the regions handed out of it) stay valid throughout, so whoever holds one
// draws the same pixels once the atlas is restored; drawn while released, it shows nothing.
class ReleasableAtlas {
public:
    ReleasableAtlas(std::string ctf, std::string xml);

    // Makes the atlas, or uploads it again after a release; false when it already holds its
    // pictures. An embedded asset that is missing or invalid throws the engine's error.
    bool restore();
    // Lets the texture's storage go; the next `restore` uploads it again.
    void release();
    // Not made yet, or released.
    bool pending() const { return !mAtlas || mReleased; }
    // Drops the atlas (a new GPU context, a reset game); the next `restore` makes it again.
    void forget();
    // Disposes the atlas and its texture, then drops it.
    void dispose();

    engine::textures::TextureAtlas* atlas() const { return mAtlas.get(); }
    const std::string& ctf() const { return mCtf; }

private:
    std::string mCtf;
    std::string mXml;
    platform::Ref<engine::textures::TextureAtlas> mAtlas;
    bool mReleased = false;
};

}  // namespace game::managers
