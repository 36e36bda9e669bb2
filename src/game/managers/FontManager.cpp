#include "game/managers/FontManager.h"

#include <optional>

#include "engine/core/Engine.h"
#include "engine/text/BitmapFont.h"
#include "engine/text/TextField.h"
#include "engine/textures/ConcreteTexture.h"
#include "engine/textures/Texture.h"
#include "game/Global.h"
#include "game/managers/MediaAssets.h"
#include "platform/Error.h"
#include "platform/gpu/GpuContext.h"
#include "platform/utils/ByteArray.h"
#include "platform/xml/XML.h"

namespace game::managers {
namespace {

platform::Ref<FontManager>& fontManagerInstance() {
    static platform::Ref<FontManager> manager;
    return manager;
}

}  // namespace

FontManager* FontManager::gi() {
    if (!fontManagerInstance()) fontManagerInstance() = platform::make<FontManager>();
    return fontManagerInstance().get();
}

const RunState::Entry FontManager::runState{RunState::Part::Services,
                                            [] { fontManagerInstance() = nullptr; }};

namespace {

// Opens the scope in which the driver keeps an upload's blocks as they are.
void keepBlocks(std::optional<platform::gpu::GpuContext::CompressedUploads>& scope) {
    if (auto* engine = engine::core::Engine::current()) scope.emplace(engine->context());
}

// Makes the font when a text first asks for it, or uploads its released storage again.
void registerWordArtMaker() {
    engine::text::TextField::registerBitmapFontMaker(Global::WORDART, [] {
        FontManager* manager = FontManager::gi();
        manager->restoreWordArt();
        return manager->bbFont();
    });
}

}  // namespace

platform::Ref<engine::text::BitmapFont> FontManager::makeFont(const std::string& ctf,
                                                              const std::string& xml,
                                                              bool compressBlocks) {
    auto textureBytes = MediaAssets::bytes(ctf);
    auto description = MediaAssets::bytes(xml);
    if (!textureBytes || !description) {
        throw platform::Error("Missing embedded font asset: " + (textureBytes ? xml : ctf));
    }
    const std::string_view text(reinterpret_cast<const char*>(description->data()),
                                description->length());
    auto document = platform::xml::XML::parse(text);
    const pugi::xml_node root = document->root();
    std::optional<platform::gpu::GpuContext::CompressedUploads> compressed;
    if (compressBlocks) keepBlocks(compressed);
    // The glyph sheet's height is a power of two: the rows below the lowest glyph stay off the
    // GPU, as an atlas's do.
    auto texture = engine::textures::Texture::fromCtfData(
        textureBytes.get(), 1.0, true, nullptr, false, engine::text::BitmapFont::rowsDrawn(root));
    compressed.reset();
    return platform::make<engine::text::BitmapFont>(texture.get(), &root);
}

engine::text::BitmapFont* FontManager::bbFont() {
    // Drawn by few texts (an activity's title), and small: kept block-compressed, one byte a
    // pixel (its outline is coloured, so it would take two decoded).
    if (!_bbFont) _bbFont = makeFont(bbFontCTF, bbFontXml, true);
    return _bbFont.get();
}

engine::text::BitmapFont* FontManager::numFont() {
    if (!_numFont) _numFont = makeFont(numFontCTF, numFontXml);
    return _numFont.get();
}

engine::text::BitmapFont* FontManager::buttonFont() {
    if (!_btnFont) _btnFont = makeFont(btnFontCTF, btnFontXml);
    return _btnFont.get();
}

engine::text::BitmapFont* FontManager::commFont() {
    if (!_baseFont) _baseFont = makeFont(commFontCTF, commFontXml);
    return _baseFont.get();
}

void FontManager::releaseWordArt() {
    if (!_bbFont || _bbFontReleased) return;
    _bbFont->texture()->root()->releaseStorage();
    _bbFontReleased = true;
    // A text that asks for the font before the hub opens again brings its pixels back.
    if (_bbFontsLoaded) registerWordArtMaker();
}

bool FontManager::restoreWordArt() {
    if (!_bbFont || !_bbFontReleased) return false;
    auto textureBytes = MediaAssets::bytes(bbFontCTF);
    if (!textureBytes) throw platform::Error("Missing embedded font asset: " + bbFontCTF);
    std::optional<platform::gpu::GpuContext::CompressedUploads> compressed;
    keepBlocks(compressed);
    _bbFont->texture()->root()->uploadCtfData(textureBytes.get());
    _bbFontReleased = false;
    return true;
}

bool FontManager::prepareWordArt() {
    if (!_bbFontsLoaded) return false;
    if (_bbFont) return restoreWordArt();
    bbFont();
    return true;
}

void FontManager::registbb_Font() {
    using engine::text::TextField;
    if (!_bbFontsLoaded) {
        // Made when a text first asks for it: most sessions draw nothing with it.
        registerWordArtMaker();
        _bbFontsLoaded = true;
    }
    if (!_numFontsLoaded) {
        TextField::registerBitmapFont(numFont(), Global::NUMBER);
        _numFontsLoaded = true;
    }
    if (!_btnFontsLoaded) {
        TextField::registerBitmapFont(buttonFont(), Global::BUTTON);
        _btnFontsLoaded = true;
    }
    if (!_commFontsLoaded) {
        TextField::registerBitmapFont(commFont(), Global::BASEFONT);
        _commFontsLoaded = true;
    }
}

}  // namespace game::managers
