// The generated animations through the animation-asset library: every symbol of every
// description builds, with the pictures of its atlas.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "ArtgenPaths.h"
#include "artgen/Manifest.h"
#include "engine/core/EngineFixture.h"
#include "engine/display/DisplayObject.h"
#include "engine/textures/Texture.h"
#include "engine/textures/TextureAtlas.h"
#include "platform/utils/ByteArray.h"
#include "vex/anim/Anim.h"
#include "vex/anim/AnimUpdateManager.h"
#include "vex/anim/ITextureSource.h"

namespace fs = std::filesystem;
using engine::textures::Texture;
using engine::textures::TextureAtlas;
using platform::make;
using platform::Ref;
using tools::artgen::Manifest;

namespace {

// Lets the animation library fetch its pictures by name from a single atlas, at a scale of 1.
class AtlasSource : public vex::anim::ITextureSource {
public:
    explicit AtlasSource(TextureAtlas* atlas) : mAtlas(atlas) {}
    Ref<Texture> getTexture(const std::string& name) const override {
        return mAtlas->getTexture(name);
    }
    double scaleFactor() const override { return 1; }

private:
    // Not owned: the atlas must live as long as this source is used. The test keeps both in the
    // same loop pass, with the atlas declared first so that it is destroyed last.
    TextureAtlas* mAtlas;
};

class AnimLibraryLoadTest : public engine_test::EngineFixture {
protected:
    void TearDown() override {
        // The update manager's state is static, so it is reset here, before the engine fixture
        // takes down what it set up.
        vex::anim::AnimUpdateManager::resetForTesting();
        EngineFixture::TearDown();
    }
};

}  // namespace

TEST_F(AnimLibraryLoadTest, EverySymbolOfEveryGeneratedAnimationBuilds) {
    const Manifest manifest = Manifest::load(artgen_test::manifestPath());
    // The library is given the native stage once, before the first Anim is made.
    vex::anim::Anim::init(nativeStage.get());
    int symbols = 0;
    for (const Manifest::Animation& a : manifest.animations) {
        SCOPED_TRACE(a.name);
        fs::path dir = fs::path(artgen_test::appDir()) / "assets" / "animation" / a.folder;
        pugi::xml_document xml;
        // An atlas description that can't be read ends the whole test, since no symbol of that
        // animation could find its pictures.
        ASSERT_TRUE(xml.load_file((dir / (a.name + "_tex.xml")).c_str()));
        // A blank sheet is enough: the regions come from the XML, and nothing here looks at
        // pixels.
        auto sheet = Texture::empty(1024, 1024, false, false, false, 1);
        auto atlas = make<TextureAtlas>(sheet.get(), xml.document_element());
        AtlasSource source(atlas.get());
        std::ifstream in(dir / (a.name + ".anim"), std::ios::binary);
        auto bytes = make<platform::utils::ByteArray>(std::vector<uint8_t>(
            std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
        auto anim = make<vex::anim::Anim>(bytes.get(), &source);
        for (const char* kind : {"img", "spr", "mc", "btn"}) {
            // A description need not hold all four kinds of symbol, so a kind that is absent is
            // skipped.
            if (!anim->animData().contains(kind)) continue;
            for (auto& [name, entry] : anim->animData()[kind].items()) {
                // The catch sits around a single symbol, so one that fails is reported by kind and
                // name and the rest are still tried.
                try {
                    auto object = anim->create(kind, name);
                    object->dispose();
                    ++symbols;
                } catch (const std::exception& e) {
                    ADD_FAILURE() << kind << " " << name << ": " << e.what();
                }
            }
        }
        // Each object was disposed of right after it was built, so no movie clip may still be
        // registered for updates.
        EXPECT_TRUE(vex::anim::AnimUpdateManager::movieClips().empty());
        sheet->dispose();
    }
    // Without this check, a manifest with no animations would pass with nothing built.
    EXPECT_GT(symbols, 0);
}
