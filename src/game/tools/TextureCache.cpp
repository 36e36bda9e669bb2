/*
 * Keeps one shared map from names to counted texture references, created on first use. Textures
 * enter by cacheTexture or through fromAtlas, which looks in the map before it asks the atlas. The
 * delete functions and reset only drop the map's references, while forgetUnheldPictures also
 * disposes.
 */
#include "game/tools/TextureCache.h"

#include <algorithm>

#include "engine/textures/ConcreteTexture.h"
#include "platform/Convert.h"

namespace game::tools {
namespace {

platform::Ref<TextureCache>& textureCacheShared() {
    // Kept to the end of the program: nothing is released after the GPU context is gone.
    static auto* instance = new platform::Ref<TextureCache>();
    return *instance;
}

}  // namespace

TextureCache* TextureCache::gi() {
    if (!textureCacheShared()) textureCacheShared() = platform::make<TextureCache>();
    return textureCacheShared().get();
}

// Drops the shared table; the next gi() call makes another, so a pointer from gi() must not be
// kept across this.
const RunState::Entry TextureCache::runState{RunState::Part::Services,
                                             [] { textureCacheShared() = nullptr; }};

void TextureCache::cacheTexture(const std::string& key, engine::textures::Texture* texture) {
    mTextureCacher[key] = platform::Ref<engine::textures::Texture>(texture);
}

engine::textures::Texture* TextureCache::getTexture(std::string_view key) const {
    auto it = mTextureCacher.find(std::string(key));
    return it == mTextureCacher.end() ? nullptr : it->second.get();
}

bool TextureCache::hasTexture(std::string_view key) const {
    return getTexture(key) != nullptr;
}

void TextureCache::deleteTextures(const std::vector<platform::Value>& keys) {
    for (const auto& key : keys) mTextureCacher.erase(platform::toString(key));
}

void TextureCache::deleteATexture(std::string_view key) {
    mTextureCacher.erase(std::string(key));
}

void TextureCache::reset() {
    mTextureCacher.clear();
}

void TextureCache::forgetUnheldPictures() {
    // A count of 1 means that the map's own reference is the last. Dispose runs while that
    // reference still holds the texture, and returning true then erases the entry.
    std::erase_if(mTextureCacher, [](auto& entry) {
        engine::textures::Texture* texture = entry.second.get();
        // A picture is its own root; a region of an atlas is not.
        if (!texture || static_cast<engine::textures::Texture*>(texture->root()) != texture ||
            texture->refCount() != 1)
            return false;
        texture->dispose();
        return true;
    });
}

platform::Ref<engine::textures::Texture> TextureCache::fromAtlas(
    engine::textures::TextureAtlas* atlas, const std::string& name) {
    // The name alone decides: a texture stored earlier wins, even if it came from another atlas. A
    // stored null does not stop the lookup in the atlas.
    if (auto* cached = getTexture(name)) return cached;
    if (!atlas) return nullptr;
    auto texture = atlas->getTexture(name);
    if (texture) cacheTexture(name, texture.get());
    return texture;
}

}  // namespace game::tools
