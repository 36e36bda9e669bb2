#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/textures/Texture.h"
#include "engine/textures/TextureAtlas.h"
#include "game/RunState.h"
#include "platform/Object.h"
#include "platform/Value.h"

namespace game::tools {

// The one shared table of textures by bare name: the pictures loaded by name and every texture
// the interface atlases hand out. Removing an entry only forgets it; only
// `forgetUnheldPictures` disposes, what no one else holds.
class TextureCache : public platform::Object {
public:
    TextureCache() = default;
    PLATFORM_CLASS_NAME("game.tools::TextureCache")

    static TextureCache* gi();
    // Put back by `resetGame()`: a new empty shared table.
    static const RunState::Entry runState;

    // Stores under key, replacing what was there (a null too, which counts as absent).
    void cacheTexture(const std::string& key, engine::textures::Texture* texture);
    // The stored texture, or null when nothing (or a null) is stored.
    engine::textures::Texture* getTexture(std::string_view key) const;
    bool hasTexture(std::string_view key) const;
    // Forgets every key of the list, each taken as text.
    void deleteTextures(const std::vector<platform::Value>& keys);
    void deleteATexture(std::string_view key);
    // Forgets everything.
    void reset();
    // Disposes and forgets the pictures loaded by name that nothing but the table holds (the
    // screens that showed them were left): the next load reads them again. Atlas regions stay.
    void forgetUnheldPictures();
    // The texture stored under name, else the atlas's texture of that name, which is then
    // stored; a name the atlas (or a null atlas) lacks gives null and stores nothing.
    platform::Ref<engine::textures::Texture> fromAtlas(engine::textures::TextureAtlas* atlas,
                                                       const std::string& name);

    size_t size() const { return mTextureCacher.size(); }

private:
    std::unordered_map<std::string, platform::Ref<engine::textures::Texture>> mTextureCacher;
};

}  // namespace game::tools
