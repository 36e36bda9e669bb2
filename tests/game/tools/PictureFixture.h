#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "CtfEncoder.h"
#include "engine/core/RunningEngineFixture.h"
#include "game/CleanGame.h"
#include "game/Global.h"
#include "game/RunState.h"
#include "game/Wiring.h"
#include "game/managers/NAssetManager.h"
#include "game/tools/DrawRectangle.h"
#include "game/tools/FileManager.h"
#include "game/tools/ImageCache.h"
#include "game/tools/TextureCache.h"
#include "game/tools/TextureLoader.h"
#include "platform/filesystem/File.h"
#include "platform/net/URLLoader.h"
#include "platform/utils/EmbeddedAssetLibrary.h"
#include "support/PictureFiles.h"
#include "support/TempFolder.h"

namespace game_test {

// A clean game (`game::resetGame()`; connected through `game::Wiring` when asked), a running
// engine, the application and storage folders in temporary folders.
class PictureFixture : public engine_test::RunningEngineFixture {
protected:
    void SetUp() override {
        RunningEngineFixture::SetUp();
        resetShared();
        if (withWiring) game::Wiring::connect();
        platform::filesystem::File::setApplicationDirectoryPath(app.path());
        platform::filesystem::File::setApplicationStorageDirectoryPath(storage.path());
        platform::utils::EmbeddedAssetLibrary::setFolder(app.path() + "/assets/embedded");
        createEngine(engineWidth, engineHeight);
        engineObject->start();
    }
    void TearDown() override {
        resetShared();
        platform::filesystem::File::resetForTesting();
        RunningEngineFixture::TearDown();
    }
    // Whether the game's own services are connected before the fixtures' doubles replace some.
    bool withWiring = false;
    static void resetShared() {
        cleanGame();
        platform::net::URLLoader::resetForTesting();
    }

    // A PNG of one colour (0xAARRGGBB).
    static std::string png(int width, int height, uint32_t colour) {
        return testing_support::encodePng(width, height,
                                          std::vector<uint32_t>(size_t(width) * height, colour));
    }
    static std::string jpeg(int width, int height, uint32_t colour) {
        return testing_support::encodeJpeg(width, height,
                                           std::vector<uint32_t>(size_t(width) * height, colour));
    }

    struct Region {
        std::string name;
        int x, y, width, height;
    };
    // An embedded atlas `<name>_ctf` / `<name>_xml`: a 128 x 128 picture, each region filled
    // with its own grey level.
    void writeAtlas(const std::string& name, const std::vector<Region>& regions) {
        tools::ctf::Picture picture{128, 128, std::vector<uint8_t>(128 * 128 * 4, 0)};
        std::string xml = "<TextureAtlas imagePath=\"" + name + ".png\">";
        uint8_t level = 40;
        for (const auto& r : regions) {
            for (int y = r.y; y < r.y + r.height; ++y)
                for (int x = r.x; x < r.x + r.width; ++x) {
                    uint8_t* p = picture.pixel(x, y);
                    p[0] = p[1] = p[2] = level;
                    p[3] = 255;
                }
            level = static_cast<uint8_t>(level + 7);
            xml += "<SubTexture name=\"" + r.name + "\" x=\"" + std::to_string(r.x) + "\" y=\"" +
                   std::to_string(r.y) + "\" width=\"" + std::to_string(r.width) + "\" height=\"" +
                   std::to_string(r.height) + "\"/>";
        }
        xml += "</TextureAtlas>";
        auto ctf = tools::ctf::CtfEncoder::encode(picture, {});
        app.write("assets/embedded/" + name + ".ctf", std::string(ctf.begin(), ctf.end()));
        app.write("assets/embedded/" + name + ".xml", xml);
    }
    // Regions of 12 x 12 in rows of ten.
    void writeGridAtlas(const std::string& name, const std::vector<std::string>& names) {
        std::vector<Region> regions;
        for (size_t i = 0; i < names.size(); ++i)
            regions.push_back({names[i], int(i % 10) * 12, int(i / 10) * 12, 12, 12});
        writeAtlas(name, regions);
    }

    bool savedExists(const std::string& relative) const {
        return std::filesystem::exists(std::filesystem::path(storage.path()) / relative);
    }

    testing_support::TempFolder app;
    testing_support::TempFolder storage;
    // The native stage's size; a fixture that taps on a whole screen sets it in its constructor.
    int engineWidth = 128;
    int engineHeight = 128;
};

}  // namespace game_test
