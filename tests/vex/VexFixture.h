#pragma once

#include <map>
#include <string>

#include "engine/core/RunningEngineFixture.h"
#include "engine/textures/Texture.h"
#include "platform/Value.h"
#include "platform/utils/ByteArray.h"
#include "vex/anim/Anim.h"
#include "vex/anim/AnimUpdateManager.h"
#include "vex/anim/ITextureSource.h"

namespace vex_test {

using platform::Json;
using platform::make;
using platform::Ref;

// Textures by name, as the asset manager hands them out.
class TextureTable : public vex::anim::ITextureSource {
public:
    Ref<engine::textures::Texture> getTexture(const std::string& name) const override {
        auto it = textures.find(name);
        return it == textures.end() ? nullptr : it->second;
    }
    double scaleFactor() const override { return scale; }

    std::map<std::string, Ref<engine::textures::Texture>> textures;
    double scale = 1;
};

// A running engine on a 200 x 200 native stage, the movie-clip driver on that stage, and
// descriptions packed as the tool packs them.
class VexFixture : public engine_test::RunningEngineFixture {
protected:
    void SetUp() override {
        RunningEngineFixture::SetUp();
        createEngine(200, 200);
        engineObject->start();
        vex::anim::AnimUpdateManager::resetForTesting();
        vex::anim::Anim::init(nativeStage.get());
    }
    void TearDown() override {
        vex::anim::AnimUpdateManager::resetForTesting();
        assets.textures.clear();
        RunningEngineFixture::TearDown();
    }

    static Ref<platform::utils::ByteArray> pack(const std::string& text) {
        auto bytes = make<platform::utils::ByteArray>();
        bytes->writeUTFBytes(text);
        bytes->compress();
        return bytes;
    }
    Ref<vex::anim::Anim> library(const Json& description) {
        return make<vex::anim::Anim>(pack(description.dump()).get(), &assets);
    }
    // A child record with every position; kind "s9" and "text" read the size and text ones.
    static Json record(const std::string& name, const std::string& kind, double x = 0,
                       double y = 0) {
        return Json::array({name, kind, x, y, 1, 1, 0, 0, 1, nullptr});
    }
    // One native frame: the engine renders, then the driver steps the clips.
    void frame(int n = 1) { loop().runFrames(n); }

    TextureTable assets;
};

}  // namespace vex_test
