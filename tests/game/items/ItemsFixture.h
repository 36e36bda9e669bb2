#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/events/Event.h"
#include "game/WidgetFixture.h"
#include "game/gameScene/cardInfo/CardExpandInfo.h"
#include "game/items/Card.h"
#include "game/managers/CardManager.h"
#include "game/tools/Config.h"
#include "game/tools/Lang.h"
#include "game/tools/TextureCache.h"
#include "game/ui/PictureLoader.h"
#include "platform/Trace.h"

namespace game_test {

// A picture loader that completes only when the test says so. As the game's loader does, a new
// load replaces the one under way, whose completion is then never delivered.
class HeldLoader : public game::ui::PictureLoader {
public:
    using Serve = std::function<platform::Ref<engine::textures::Texture>(const std::string&)>;
    explicit HeldLoader(Serve serve) : mServe(std::move(serve)) {}
    void load(const std::string& name, bool cache, int kind) override {
        loads.push_back(name + ":" + std::to_string(cache) + ":" + std::to_string(kind));
        pending = name;
    }
    // Delivers the picture of the load under way.
    void complete() { deliver(pending); }
    // Delivers a picture by name, as a late completion of an older load would.
    void deliver(const std::string& name) {
        platform::Ref<HeldLoader> self(this);
        auto picture = mServe(name);
        if (name == pending) pending.clear();
        dispatchEventWith(LOADEDTEXTURE, false, platform::Value(picture.get()));
    }
    // The load under way fails.
    void fail() {
        platform::Ref<HeldLoader> self(this);
        pending.clear();
        dispatchEventWith(LOADFAULT, false, platform::Value("fault"));
    }
    std::vector<std::string> loads;
    std::string pending;

private:
    Serve mServe;
};

// The item widgets on a running stage: their art from plain textures (the main page's and the
// card face's pictures through the texture cache, at the sizes of the game's atlases), pictures
// by name through held loaders, a "cards" table of three templates, a player owning two cards,
// and the texts the widgets show.
class ItemsFixture : public WidgetFixture {
protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        game::items::Card::disposeUI();
        game::items::Card::isUIinit = true;  // the face's textures come from the cache below
        for (const char* rarity : {"A", "B", "C", "D"}) {
            sizes[std::string("u_Stoneframe") + rarity] = {104, 104};
            sizes[std::string("cardbg") + rarity] = {300, 420};
        }
        sizes["u_icoframe02"] = {104, 104};
        sizes["u_levelbox"] = {120, 80};
        sizes["cardexpbg"] = {170, 24};
        sizes["cardexpbar"] = {170, 24};
        for (const auto& [name, size] : sizes) cache(name);
        game::ui::WidgetAssets::pictureLoader = [this]() -> platform::Ref<game::ui::PictureLoader> {
            loaders.push_back(
                platform::make<HeldLoader>([this](const std::string& n) { return texture(n); }));
            return loaders.back();
        };
        game::ui::WidgetAssets::propertyTexture = [this](int32_t attr) {
            static const char* const names[] = {"u_pqiang", "icon_xue", "icon_gong", "icon_fang",
                                                "icon_yi"};
            return texture(names[attr >= 1 && attr <= 4 ? attr : 0]);
        };
        auto& config = game::tools::Config::gi();
        config.cards = platform::Json::parse(R"({"name": "cards",
            "11": {"id": 11, "name": "Lin", "rarity": "B"},
            "12": {"id": 12, "name": "Hua", "rarity": "A"},
            "13": {"id": 13, "name": "Mo", "rarity": "Q"}})");
        config.langConfig = platform::Json::parse(R"({"name": "langConfig",
            "button": {"inheritance": "Inherit", "trainning": "Train", "breakthrough": "Break",
                       "recruit": "Recruit", "equipupgrade": "Upgrade",
                       "ponderskill": "Ponder"},
            "sentence": {"number": "Count", "addbreach": "{0} more to break",
                         "addrecruit": "{0} more to recruit", "belonging": "Worn by ",
                         "aloneattack": "Single", "groupattack": "Group", "selfgain": "Self",
                         "selectlineupcard": "Pick a card"}})");
        game::tools::Lang::resetInstance();
        game::managers::CardManager::gi().initUserCards(
            platform::Json::parse(R"([{"cid": 501, "cardId": 11, "level": 4},
                                      {"cid": 502, "cardId": 12, "level": 9}])"),
            501);
    }
    void TearDown() override {
        loaders.clear();
        WidgetFixture::TearDown();
    }

    void cache(const std::string& name) {
        game::tools::TextureCache::gi()->cacheTexture(name, texture(name).get());
    }
    // Puts the widget on the stage at (x, y).
    template <class T>
    T* show(const platform::Ref<T>& widget, double x = 100, double y = 100) {
        widget->setX(x);
        widget->setY(y);
        root()->addChild(widget.get());
        return widget.get();
    }
    // Taps the middle of what the object covers on the stage.
    void tapOn(engine::display::DisplayObject* object) {
        const auto bounds = object->getBounds(engineObject->stage());
        tap(bounds.x + bounds.width / 2, bounds.y + bounds.height / 2);
    }
    // Records the data of each event of one type.
    void record(engine::display::DisplayObject* widget, const char* type) {
        widget->addEventListener(type, platform::Function([this](engine::events::Event* e) {
                                     events.push_back(e->data());
                                 }));
    }

    HeldLoader* lastLoader() const { return loaders.empty() ? nullptr : loaders.back().get(); }
    // A counter as a callback without arguments.
    static platform::Function counter(int& n) {
        return platform::Function([&n] { ++n; });
    }

    std::vector<platform::Ref<HeldLoader>> loaders;
    std::vector<platform::Value> events;
};

}  // namespace game_test
