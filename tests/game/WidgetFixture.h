#pragma once

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/RunningEngineFixture.h"
#include "engine/events/TouchPhase.h"
#include "engine/events/TouchProcessor.h"
#include "engine/textures/Texture.h"
#include "game/CleanGame.h"
#include "game/RunState.h"
#include "game/tools/Config.h"
#include "game/tools/Lang.h"
#include "game/ui/MainPage.h"
#include "game/ui/WidgetAssets.h"

namespace game_test {

// A started engine on a 640 x 960 stage and the widgets' art served from plain colour textures
// of the sizes the atlases give (a name not listed is 48 x 48; a name in `missing` is absent).
// Textures are made once per name, so a test can compare them by identity. Touches are put
// straight into the touch processor.
class WidgetFixture : public engine_test::RunningEngineFixture {
protected:
    using Texture = engine::textures::Texture;

    void SetUp() override {
        RunningEngineFixture::SetUp();
        createEngine(640, 960);
        engineObject->start();
        using game::ui::WidgetAssets;
        cleanGame();
        const auto serve = [this](const std::string& name) { return texture(name); };
        WidgetAssets::buttonUI = serve;
        WidgetAssets::iconUI = serve;
        WidgetAssets::bgUI = serve;
        WidgetAssets::actionSound = [this](int32_t effect) { sounds.push_back(effect); };
        game::tools::Config::gi().langConfig = platform::Json::parse(R"({"name": "langConfig",
            "button": {"sure": "Sure", "cancel": "Cancel", "usernnnn": "Name"},
            "sentence": {"blood": "HP", "attack": "ATK", "defense": "DEF", "resolve": "WIS"}})");
        game::tools::Lang::resetInstance();
    }
    void TearDown() override {
        game::resetGame();
        textures.clear();
        RunningEngineFixture::TearDown();
    }

    platform::Ref<Texture> texture(const std::string& name) {
        if (missing.count(name)) return nullptr;
        auto& slot = textures[name];
        if (!slot) {
            auto size = sizes.count(name) ? sizes.at(name) : std::pair<double, double>{48, 48};
            slot = Texture::fromColor(size.first, size.second, 0xFF000000u + textures.size());
        }
        return slot;
    }

    // One touch step of a finger, then a frame.
    void touch(int32_t id, const char* phase, double x, double y) {
        engineObject->touchProcessor()->enqueue(id, phase, x, y);
        loop().runFrames(1);
    }
    void tap(double x, double y) {
        touch(0, engine::events::TouchPhase::BEGAN, x, y);
        touch(0, engine::events::TouchPhase::ENDED, x, y);
    }

    std::map<std::string, std::pair<double, double>> sizes{
        {"u_buttenA01", {275, 84}},    {"u_buttenA03", {275, 84}}, {"u_buttenB01", {275, 84}},
        {"u_buttenB03", {275, 84}},    {"u_buttenF01", {275, 84}}, {"u_buttenF03", {275, 84}},
        {"u_buttenH01", {275, 84}},    {"u_buttenG01", {156, 74}}, {"u_buttenG03", {156, 74}},
        {"u_buttenD01", {120, 55}},    {"u_buttenD02", {120, 55}}, {"u_buttenselectb", {40, 40}},
        {"u_buttenselecta", {34, 34}}, {"u_snumbg", {120, 34}},    {"u_numbglong", {290, 36}},
        {"cardfatebg", {200, 25}}};
    std::map<std::string, platform::Ref<Texture>> textures;
    std::set<std::string> missing;
    std::vector<int32_t> sounds;
};

}  // namespace game_test
