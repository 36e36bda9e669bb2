/*
 * Extends the popup fixture with picture sources, card textures and texts for windows that show
 * items, cards and rewards. Widgets ask the WidgetAssets hooks for pictures, and the hooks answer
 * from one map keyed by name, so a name yields the same texture wherever it is requested. Loaders
 * handed out are held in a list and finish only when a test says so. Derived fixtures run this
 * SetUp first and may then replace the configuration.
 */
#pragma once

#include <map>
#include <string>
#include <vector>

#include "game/gameScene/cardInfo/CardExpandInfo.h"
#include "game/items/Card.h"
#include "game/items/ItemsFixture.h"
#include "game/tools/TextureCache.h"
#include "game/ui/MainPage.h"
#include "game/ui/windows/PopUpFixture.h"

namespace game_test {

// The info windows on the popup fixture's stage: icons, attribute pictures and the level plate
// from plain textures kept by name (so tests compare them by identity), pictures by name
// through held loaders, and short texts.
class InfoWindowFixture : public PopUpFixture {
protected:
    void SetUp() override {
        // Must come first: it starts the engine and sets its own short langConfig, which is
        // replaced further down.
        PopUpFixture::SetUp();
        game::ui::WidgetAssets::pictureLoader = [this]() -> platform::Ref<game::ui::PictureLoader> {
            loaders.push_back(
                platform::make<HeldLoader>([this](const std::string& n) { return picture(n); }));
            return loaders.back();
        };
        game::ui::WidgetAssets::iconUI = [this](const std::string& n) { return picture(n); };
        game::ui::WidgetAssets::bgUI = [this](const std::string& n) { return picture(n); };
        game::ui::WidgetAssets::propertyTexture = [this](int32_t attr) {
            static const char* const names[] = {"u_pqiang", "icon_xue", "icon_gong", "icon_fang",
                                                "icon_yi"};
            // An attribute outside 1 to 4 falls back to the first name; 3, for example, gives
            // icon_fang.
            return picture(names[attr >= 1 && attr <= 4 ? attr : 0]);
        };
        for (const char* rarity : {"A", "B", "C", "D"}) cache(std::string("u_Stoneframe") + rarity);
        cache("u_levelbox", 120, 80);
        // The card face's pictures from the cache.
        game::items::Card::disposeUI();
        game::items::Card::isUIinit = true;
        for (const char* rarity : {"A", "B", "C", "D"})
            cache(std::string("cardbg") + rarity, 300, 420);
        cache("u_icoframe02");
        cache("cardexpbg", 170, 24);
        cache("cardexpbar", 170, 24);
        game::tools::Config::gi().langConfig = platform::Json::parse(R"({"name": "langConfig",
            "button": {"onclose": "Close", "cancel": "Cancel", "equipupgrade": "Upgrade",
                       "ponderskill": "Ponder", "changeequip": "Change", "changeskill": "Swap",
                       "trainning": "Train", "inheritance": "Inherit"},
            "UI": {"userequip": "Equipment", "userskill": "Skill"},
            "sentence": {"level": "Lv", "slefprice": "Price", "discription": "About",
                         "aloneattack": "Single", "groupattack": "Group", "selfgain": "Self"}})");
        // Lang is reset once the new texts are in place, so that it does not go on using those the
        // base fixture set.
        game::tools::Lang::resetInstance();
    }
    void TearDown() override {
        // Loaders and textures are released before the base fixture takes the engine down.
        loaders.clear();
        pictures.clear();
        PopUpFixture::TearDown();
    }

    platform::Ref<engine::textures::Texture> picture(const std::string& name, double w = 48,
                                                     double h = 48) {
        auto& slot = pictures[name];
        // The size counts only when a name is first used: u_levelbox, cached at 120 x 80, stays
        // that size when it is later asked for with the default 48 x 48.
        if (!slot) slot = engine::textures::Texture::fromColor(w, h);
        return slot;
    }
    void cache(const std::string& name, double w = 104, double h = 104) {
        // Cache and map share one texture object, which lets tests compare by pointer.
        game::tools::TextureCache::gi()->cacheTexture(name, picture(name, w, h).get());
    }
    // A callback that writes its name down.
    platform::Function note(const std::string& name) {
        return platform::Function([this, name] { calls.push_back(name); });
    }

    std::vector<platform::Ref<HeldLoader>> loaders;
    std::map<std::string, platform::Ref<engine::textures::Texture>> pictures;
    std::vector<std::string> calls;
};

}  // namespace game_test
