/*
 * Sets up tests of the main header bar together with the requests it sends. SetUp starts the
 * engine, builds the picture atlas in memory, fills the level table and points the ApiLoader at
 * the scripted server. The two popups are replaced by recorders, so what the header does to them
 * can be read back from `upgrade` and `detail`. A test scripts a reply, calls the header, runs
 * waitForReplies and then checks the widgets, the recorders and `routes()`. Much of this state is
 * static, such as Global, Config and WidgetAssets, and SetUp assigns it anew for each test.
 */
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/textures/Texture.h"
#include "engine/textures/TextureAtlas.h"
#include "game/Global.h"
#include "game/gameScene/RecordingScene.h"
#include "game/gameScene/SceneController.h"
#include "game/net/NetFixture.h"
#include "game/tools/TimerUtil.h"
#include "game/ui/MainPage.h"
#include "game/ui/WidgetAssets.h"
#include "game/ui/baseUI/IUserDetailInfo.h"
#include "game/ui/baseUI/IUserUpgradePan.h"
#include "game/ui/baseUI/MainHeader.h"

namespace game_test {

// The level-up popup, written down: "open LEVEL SLOTS MONEY COIN", "setUpgradePan", "addPopUp".
class UpgradePanLog : public game::ui::baseUI::IUserUpgradePan {
public:
    void openPopUp(const platform::Json& data) override {
        // A reward the reply does not carry is written as "-", so a block with level 4 and no
        // receive part gives "open 4 0 - -".
        const Fill fill = fillOf(data);
        calls.push_back("open " + fill.level + " " + fill.slots + " " + fill.money.value_or("-") +
                        " " + fill.coin.value_or("-"));
    }
    void setUpgradePan() override { calls.push_back("setUpgradePan"); }
    void addPopUp() override { calls.push_back("addPopUp"); }
    std::vector<std::string> calls;
};

// The player detail popup: keeps the texts and the close callback; close() closes it.
class DetailInfoLog : public game::ui::baseUI::IUserDetailInfo {
public:
    void setDetailData(engine::text::TextField* a, engine::text::TextField* b,
                       engine::text::TextField* c, engine::text::TextField* d,
                       const platform::Function& onClose) override {
        texts = {a, b, c, d};
        closeFn = onClose;
    }
    void addPopUp() override { ++shown; }
    void close() {
        // Before setDetailData has handed over a callback there is nothing to call, and close()
        // does nothing.
        if (closeFn) closeFn();
    }
    std::vector<engine::text::TextField*> texts;
    platform::Function closeFn;
    int shown = 0;
};

// The client fixture with a 640 x 960 stage, the main-page atlas made of plain regions (the
// frame's and the home scene's pictures), the icon
// and plate pictures served by name (`missing` ones absent), a level table (need 100 x level up
// to level 30), a server clock moved on by the shared timer, the two popups written down and a
// fresh controller with a home placeholder.
class HeaderFixture : public NetFixture {
protected:
    using Texture = engine::textures::Texture;
    using MainHeader = game::ui::baseUI::MainHeader;
    using Placeholder = RecordingScene;
    using Controller = game::gameScene::SceneController;

    void SetUp() override {
        NetFixture::SetUp();
        withStage();
        engineObject->start();
        auto sheet = Texture::fromColor(512, 512, 0xFF336699u);
        auto atlas = platform::make<engine::textures::TextureAtlas>(sheet.get());
        int i = 0;
        for (const char* name :
             {"u_banner",        "u_bannerb",       "u_bannerbg",      "u_bannerEXP",
              "u_numbgl",        "u_numbgs",        "u_new",           "u_mianfootbg",
              "u_framebutten01", "u_framebutten03", "u_framebutten04", "u_framebutten05",
              "u_framebutten06", "u_framebutten07", "u_package",       "u_tujian",
              "u_liaotian",      "u_enyuan",        "u_chuanshu",      "u_setting"}) {
            const bool wide = std::string(name) == "u_banner" || std::string(name) == "u_new";
            // Regions stand in a grid of 60 x 60 cells, eight to a row, starting at y 200. Index 9
            // gives column 1 and row 1, so x 60 and y 260. Both region sizes fit inside a cell, so
            // no two pictures overlap.
            atlas->addRegion(name, platform::geom::Rectangle((i % 8) * 60, (i / 8) * 60 + 200,
                                                             wide ? 40 : 50, wide ? 35 : 30));
            ++i;
        }
        game::ui::MainPage::UItextureAtlas = atlas;
        // The atlas is assigned directly instead of through initUI, so the flag has to be set by
        // hand along with it.
        game::ui::MainPage::isUIinit = true;
        using game::ui::WidgetAssets;
        // Names are looked up at the moment a widget asks, so a test may still add to `missing`
        // after SetUp.
        const auto serve = [this](const std::string& name) { return texture(name); };
        WidgetAssets::iconUI = serve;
        WidgetAssets::bgUI = serve;
        WidgetAssets::buttonUI = serve;
        WidgetAssets::actionSound = [](int32_t) {};
        auto& levels = game::tools::Config::gi().levelConfig;
        levels = platform::Json{{"name", "levelConfig"}};
        // Keys are level numbers as text: "2" holds 200 and "30" holds 3000. Level 31 has no
        // entry, which the tests use as the level past the end of the table.
        for (int level = 1; level <= 30; ++level) levels[std::to_string(level)] = 100 * level;
        game::Global::serverTime = 1000;
        game::tools::TimerUtil::addCallback(clock);
        // The recorders are members of the fixture and are installed by address, so the fixture
        // keeps ownership of them.
        game::ui::baseUI::IUserUpgradePan::install(&upgrade);
        game::ui::baseUI::IUserDetailInfo::install(&detail);
        Controller::clearFactories();
        RecordingScene::registerForAllSlots();
        game::Global::sceneLayer = platform::make<engine::display::Sprite>();
        home = platform::make<Placeholder>("home");
        Controller::gi()->initSceneController(home.get());
        // Known start values for the level-up flags: popups may show at once and no level-up is
        // under way.
        game::Global::showLevelUp = true;
        game::Global::hasLevelUp = false;
        game::net::ApiLoader::setServerUrl(server.url());
    }
    void TearDown() override {
        home = nullptr;
        textures.clear();
        NetFixture::TearDown();
    }

    platform::Ref<Texture> texture(const std::string& name) {
        // This check comes before the cache, so a name added to `missing` is refused even if its
        // texture was served earlier.
        if (missing.count(name)) return nullptr;
        auto& slot = textures[name];
        // The slot already exists when the size is read, so the first texture gets 0xFF000001 and
        // each later one a colour of its own. Repeated calls return the same object, which lets
        // tests compare texture pointers.
        if (!slot) slot = Texture::fromColor(48, 48, 0xFF000000u + textures.size());
        return slot;
    }
    // The routes the scripted server was sent, in order.
    std::vector<std::string> routes() {
        std::vector<std::string> list;
        for (const auto& r : server.requests()) list.push_back(r.query);
        return list;
    }
    void waitForReplies() {
        // Returns once no load is pending, whether the loads succeeded or failed. If nothing was
        // sent, the condition already holds.
        waitFor([] { return game::net::ApiLoader::pendingCount() == 0; });
    }

    // Each call moves the server time on by one, which is how ticks bring countdowns to their end.
    platform::Function clock{[] { game::Global::serverTime += 1; }};
    std::map<std::string, platform::Ref<Texture>> textures;
    std::set<std::string> missing;
    UpgradePanLog upgrade;
    DetailInfoLog detail;
    ScriptedServer server;
    platform::Ref<Placeholder> home;
};

}  // namespace game_test
