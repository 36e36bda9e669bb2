/*
 * Builds texture atlases from embedded sheets and their XML descriptions, and keeps four of them
 * for the whole program. A getter first makes sure its atlas exists, then looks the picture up by
 * name; the button, icon and background getters go through the shared texture cache, the
 * nine-slice getter does not. Sheets pass through one upload scope, which decides whether they
 * stay block-compressed. The remaining functions make pictures, sprites and atlases on request and
 * keep nothing here.
 */
#include "game/managers/NAssetManager.h"

#include <pugixml.hpp>

#include <optional>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/textures/ConcreteTexture.h"
#include "game/tools/TextureCache.h"
#include "game/ui/MainPage.h"
#include "platform/Error.h"
#include "platform/display/BitmapData.h"
#include "platform/gpu/GpuContext.h"
#include "platform/utils/ByteArray.h"
#include "platform/utils/getDefinitionByName.h"

namespace game::managers {
namespace {

// The atlases drawn over most of the screen on most screens (the home page's frame, the shared
// backgrounds) and the nine-slice sheets, stretched over whole rows, are decoded at upload; the
// rest (popups, buttons, icons, card faces, each activity's and screen's own) stay
// block-compressed at one byte a pixel: a software rasteriser decodes their blocks on every
// texel it fetches, which their few, small pixels afford (with them so, 11 MiB less resident
// at the battle, at most 4 ms more raster time a frame on any screen of the frame report).
bool keptCompressed(std::string_view ctf) {
    // Compares whole names, so a sheet named by none of the three constants counts as kept
    // compressed, including one passed in by another screen.
    return ctf != ui::MainPage::TACTF && ctf != NAssetManager::bgCTF &&
           ctf != NAssetManager::scale9BgCTF;
}

// Opens the storage scope an atlas is uploaded in, the first time and again after a release
// alike.
void openUploadScope(std::optional<platform::gpu::GpuContext::CompressedUploads>& scope,
                     std::string_view ctf) {
    // The scope is stored in the caller's optional so that it stays open until the caller has
    // uploaded; a local one would close on return from here. Without a current engine it stays
    // empty and the upload runs with no scope.
    auto* engine = engine::core::Engine::current();
    if (keptCompressed(ctf) && engine) scope.emplace(engine->context());
}

using engine::textures::Texture;
using engine::textures::TextureAtlas;

// A null entry means "not built yet"; build and the reset at the end of the file depend on that.
struct Atlases {
    platform::Ref<TextureAtlas> button, icon, bg, scale9Bg;
};

Atlases& nAssetManagerAtlases() {
    // Allocated on first use and not deleted, so program exit runs no atlas destructors. Being
    // local to the function, it also does not depend on the order in which static objects are set
    // up.
    static auto* a = new Atlases;
    return *a;
}

platform::Ref<platform::utils::EmbeddedAsset> assetNamed(std::string_view name) {
    return platform::utils::EmbeddedAssetLibrary::lookup(name);
}

platform::Ref<platform::Object> instanceOf(const platform::utils::EmbeddedAsset* asset,
                                           std::string_view what) {
    // A null asset has no name to report, so the message uses the role given by the caller.
    if (!asset) throw platform::ArgumentError("Embedded asset not found: " + std::string(what));
    return asset->newInstance();
}

// The bytes of an embedded compressed texture (a byte array).
platform::Ref<platform::Object> ctfInstance(const platform::utils::EmbeddedAsset* ctf) {
    // The class check here is what lets the callers static_cast the result to ByteArray. The name
    // in the message can be read because instanceOf has already thrown for a null asset.
    auto instance = instanceOf(ctf, "compressed texture");
    if (!dynamic_cast<platform::utils::ByteArray*>(instance.get()))
        throw platform::ArgumentError("Embedded asset is no compressed texture: " + ctf->name());
    return instance;
}

// Reads an embedded atlas description into `document`.
void parseAtlasXml(const platform::utils::EmbeddedAsset* xml, pugi::xml_document& document) {
    auto instance = instanceOf(xml, "atlas description");
    auto* bytes = dynamic_cast<platform::utils::ByteArray*>(instance.get());
    if (!bytes)
        throw platform::ArgumentError("Embedded asset is no atlas description: " + xml->name());
    // load_buffer parses a private copy, so the document stays valid after the byte array is
    // released at the end of this function.
    const pugi::xml_parse_result parsed = document.load_buffer(bytes->data(), bytes->length());
    if (!parsed) {
        throw platform::Error("Invalid atlas XML in " + xml->name() + ": " + parsed.description());
    }
}

Texture* fromAtlas(const platform::Ref<TextureAtlas>& atlas, std::string_view name) {
    auto* cache = tools::TextureCache::gi();
    // The cache is keyed by the picture name alone and shared by the button, icon and background
    // atlases. A name must therefore be unique across all three: otherwise the picture cached
    // first is returned for each of them.
    if (auto* cached = cache->getTexture(name)) return cached;
    if (!atlas) return nullptr;
    auto texture = atlas->getTexture(name);
    // A missing name is stored as null, which counts as absent: the next request asks again.
    cache->cacheTexture(std::string(name), texture.get());
    return texture.get();
}

void build(platform::Ref<TextureAtlas>& atlas, const char* ctf, const char* xml) {
    // Does nothing once the atlas exists, which makes the init methods cheap to repeat. If making
    // it throws, the entry stays null and the next call tries again.
    if (!atlas) atlas = NAssetManager::makeTextureAtlasFromCTF(ctf, xml);
}

}  // namespace

Texture* NAssetManager::getButtonUI(std::string_view name) {
    // Runs before the cache is asked, so callers need no init call of their own, and a missing
    // atlas is built even for a name that is already cached.
    initButtonUI();
    return fromAtlas(nAssetManagerAtlases().button, name);
}

Texture* NAssetManager::getIconUI(std::string_view name) {
    initIconUI();
    return fromAtlas(nAssetManagerAtlases().icon, name);
}

Texture* NAssetManager::getBgUI(std::string_view name) {
    initBgUI();
    return fromAtlas(nAssetManagerAtlases().bg, name);
}

platform::Ref<toolkit::textures::Scale9Textures> NAssetManager::getScale9BgUI(std::string_view name,
                                                                              int32_t grid) {
    initScale9BgUI();
    // The entry cannot be null here, because a failed build throws. The lookup skips the shared
    // cache, and each call wraps its result in a new Scale9Textures.
    auto texture = nAssetManagerAtlases().scale9Bg->getTexture(name);
    if (!texture) return nullptr;
    // The same number gives the centre's offset and its size. With grid 10 the centre runs from 10
    // to 20 on both axes: the left and top borders are 10 wide, and whatever lies past 20 is the
    // right and bottom border.
    const double g = grid;
    return platform::make<toolkit::textures::Scale9Textures>(texture.get(),
                                                             platform::geom::Rectangle(g, g, g, g));
}

void NAssetManager::initButtonUI() {
    build(nAssetManagerAtlases().button, buttonCTF, buttonXML);
}

void NAssetManager::initIconUI() {
    build(nAssetManagerAtlases().icon, iconUICTF, iconUIXml);
}

void NAssetManager::initBgUI() {
    build(nAssetManagerAtlases().bg, bgCTF, bgXML);
}

void NAssetManager::initScale9BgUI() {
    if (nAssetManagerAtlases().scale9Bg) return;
    // Its sheets' middles are stretched over whole rows: at two bytes a pixel their dither
    // would be enlarged into stripes. The atlas is small (256 x 256).
    auto* engine = engine::core::Engine::current();
    // Must live until build returns, since it acts on the upload made inside. It matters for this
    // atlas because keptCompressed leaves it out, so its blocks are decoded at upload. With no
    // engine the scope gets a null context.
    const platform::gpu::GpuContext::FullDepthDecodes fullDepth(engine ? engine->context()
                                                                       : nullptr);
    build(nAssetManagerAtlases().scale9Bg, scale9BgCTF, scale9BgXML);
}

platform::Ref<TextureAtlas> NAssetManager::makeTextureAtlasFromCTF(std::string_view ctf,
                                                                   std::string_view xml) {
    auto ctfAsset = assetNamed(ctf);
    auto xmlAsset = assetNamed(xml);
    // Checked here although the overload checks too: only this level knows the names, while the
    // overload can report no more than the missing asset's role.
    if (!ctfAsset) throw platform::ArgumentError("Embedded asset not found: " + std::string(ctf));
    if (!xmlAsset) throw platform::ArgumentError("Embedded asset not found: " + std::string(xml));
    return makeTextureAtlasFromCTF(ctfAsset.get(), xmlAsset.get());
}

platform::Ref<TextureAtlas> NAssetManager::makeTextureAtlasFromCTF(
    const platform::utils::EmbeddedAsset* ctf, const platform::utils::EmbeddedAsset* xml) {
    if (!xml) throw platform::ArgumentError("Embedded asset not found: atlas description");
    auto instance = ctfInstance(ctf);
    pugi::xml_document document;
    // Parsed before the upload because the description tells how many rows to upload. A malformed
    // description therefore throws before any texture is created.
    parseAtlasXml(xml, document);
    std::optional<platform::gpu::GpuContext::CompressedUploads> compressed;
    openUploadScope(compressed, ctf->name());
    // The packer rounds a sheet's height up to a power of two: the rows below the lowest
    // picture stay empty and are neither stored nor uploaded.
    auto texture =
        Texture::fromCtfData(static_cast<platform::utils::ByteArray*>(instance.get()), 1.0, true,
                             nullptr, false, TextureAtlas::rowsDrawn(document));
    return platform::make<TextureAtlas>(texture.get(), document);
}

// Refills the storage behind an existing texture instead of making a new one, so objects that hold
// the texture keep their pointers. The root is used because a picture cut from an atlas has no
// storage of its own. Pass the name of the sheet the texture was made from; openUploadScope then
// picks the same storage form as the first time.
void NAssetManager::uploadCtfAgain(Texture* texture, std::string_view ctf) {
    auto asset = assetNamed(ctf);
    if (!asset) throw platform::ArgumentError("Embedded asset not found: " + std::string(ctf));
    auto instance = ctfInstance(asset.get());
    std::optional<platform::gpu::GpuContext::CompressedUploads> compressed;
    openUploadScope(compressed, ctf);
    texture->root()->uploadCtfData(static_cast<platform::utils::ByteArray*>(instance.get()));
}

platform::Ref<TextureAtlas> NAssetManager::makeTextureAtlas(std::string_view bitmap,
                                                            std::string_view xml) {
    auto bitmapAsset = assetNamed(bitmap);
    auto xmlAsset = assetNamed(xml);
    if (!bitmapAsset)
        throw platform::ArgumentError("Embedded asset not found: " + std::string(bitmap));
    if (!xmlAsset) throw platform::ArgumentError("Embedded asset not found: " + std::string(xml));
    return makeTextureAtlas(bitmapAsset.get(), xmlAsset.get());
}

platform::Ref<TextureAtlas> NAssetManager::makeTextureAtlas(
    const platform::utils::EmbeddedAsset* bitmap, const platform::utils::EmbeddedAsset* xml) {
    if (!xml) throw platform::ArgumentError("Embedded asset not found: atlas description");
    auto instance = instanceOf(bitmap, "picture");
    auto* picture = dynamic_cast<platform::display::Bitmap*>(instance.get());
    // A Bitmap without pixel data is refused like an asset of another class, before the
    // description is parsed.
    if (!picture || !picture->bitmapData())
        throw platform::ArgumentError("Embedded asset is no picture: " + bitmap->name());
    pugi::xml_document document;
    parseAtlasXml(xml, document);
    auto texture = Texture::fromBitmap(picture, false, false, 1, "bgra", false);
    return platform::make<TextureAtlas>(texture.get(), document);
}

platform::Ref<engine::display::Image> NAssetManager::getEmptyImage(double width, double height) {
    // Each call makes a new texture of the given size, outside the atlases and the name cache.
    auto texture = Texture::empty(width, height, true, false, false, -1, "bgra", false);
    return platform::make<engine::display::Image>(texture.get());
}

platform::Ref<platform::utils::EmbeddedAsset> NAssetManager::getMaterial(std::string_view name) {
    // The cast gives null when the name stands for something other than an embedded asset; the two
    // library getters below pass that null on.
    auto definition = platform::utils::getDefinitionByName(name);
    return platform::Ref<platform::utils::EmbeddedAsset>(
        dynamic_cast<platform::utils::EmbeddedAsset*>(definition.get()));
}

platform::Ref<platform::display::Sprite> NAssetManager::getSpriteFromLib(std::string_view name) {
    auto material = getMaterial(name);
    if (!material) return nullptr;
    auto instance = material->newInstance();
    return platform::Ref<platform::display::Sprite>(
        dynamic_cast<platform::display::Sprite*>(instance.get()));
}

platform::Ref<platform::display::Bitmap> NAssetManager::getBitmapFromLib(std::string_view name) {
    auto material = getMaterial(name);
    if (!material) return nullptr;
    auto instance = material->newInstance();
    // The library may hold bare pixel data or a finished Bitmap. Either way the caller gets a new
    // Bitmap built on the pixel data; a Bitmap without data, or an instance of another class,
    // gives null.
    if (auto* data = dynamic_cast<platform::display::BitmapData*>(instance.get()))
        return platform::make<platform::display::Bitmap>(data);
    if (auto* bitmap = dynamic_cast<platform::display::Bitmap*>(instance.get()))
        return bitmap->bitmapData()
                   ? platform::make<platform::display::Bitmap>(bitmap->bitmapData())
                   : nullptr;
    return nullptr;
}

void NAssetManager::disposeIconUITextureAlart() {
    // Dropping the reference alone would leave the atlas alive for as long as anyone else held it,
    // so it is disposed of first. The null entry then lets initIconUI build it anew.
    if (nAssetManagerAtlases().icon) nAssetManagerAtlases().icon->dispose();
    nAssetManagerAtlases().icon = nullptr;
}

TextureAtlas* NAssetManager::buttonTextureAtlas() {
    // Unlike the getters by name, this and the three accessors below do not build: they return
    // null until the matching init has run, and the icon one again after its disposal.
    return nAssetManagerAtlases().button.get();
}

TextureAtlas* NAssetManager::iconTextureAtlas() {
    return nAssetManagerAtlases().icon.get();
}

TextureAtlas* NAssetManager::bgTextureAtlas() {
    return nAssetManagerAtlases().bg.get();
}

TextureAtlas* NAssetManager::scale9BgTextureAtlas() {
    return nAssetManagerAtlases().scale9Bg.get();
}

// Registers the reset of the four atlases as part of the services. The entries are moved out and
// emptied first, and the old atlases are released only when the function ends, so code reached
// from their destructors already finds null entries. The next getter call builds its atlas again.
const RunState::Entry NAssetManager::runState{RunState::Part::Services, [] {
                                                  Atlases old = std::move(nAssetManagerAtlases());
                                                  nAssetManagerAtlases() = Atlases{};
                                              }};

}  // namespace game::managers
