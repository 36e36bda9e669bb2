#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Object.h"
#include "vex/anim/ITextureSource.h"

namespace engine::textures {
class Texture;
class TextureAtlas;
}  // namespace engine::textures

namespace game::managers {

// The pictures of the animation folders, read from disk on the first request of a texture they
// hold: a picture with an atlas description (its "imagePath") becomes that atlas, one without
// becomes a texture named after its file. Until then only the names are in memory, so the
// animation assets cost no texture memory on screens that show none of them. The pixels and
// regions are those the engine's asset manager makes of the same files.
class AnimationPictures : public vex::anim::ITextureSource {
public:
    AnimationPictures(double scale, bool mipMaps);
    ~AnimationPictures() override;

    // Records the pictures and atlas descriptions of a folder (not its subfolders) and answers
    // the other files, which the caller loads itself. A description that cannot be read, or
    // whose picture is missing, is traced and skipped.
    std::vector<std::filesystem::path> addFolder(const std::filesystem::path& folder);

    // The texture of that name, made with its picture on the first request; null when no
    // picture holds it or its picture cannot be read (traced once).
    platform::Ref<engine::textures::Texture> getTexture(const std::string& name) const override;
    double scaleFactor() const override { return mScale; }

    // How many pictures have been made into textures (for tests).
    size_t madeCount() const;
    // Forgets each made picture that nothing but this holds (no region of it is handed out and
    // alive), so its texture goes; it is made again on its next request.
    void releaseUnheld();

private:
    struct Picture;
    void make(Picture& picture) const;

    double mScale;
    bool mMipMaps;
    // By picture name: the engine's asset manager also looks through its atlases in name order.
    std::map<std::string, std::unique_ptr<Picture>> mPictures;
};

}  // namespace game::managers
