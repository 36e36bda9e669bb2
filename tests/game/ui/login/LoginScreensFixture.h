/*
 * Sets up what the camp and name screens read from global state: art, texts, leader entries,
 * cards, a stage for native dialogs and a scripted server. SetUp() builds on the popup fixture and
 * then fills these globals; several of the hooks capture the fixture, so they may be called only
 * while it lives. typeName() and settle() drive the input dialog and the server, and run the loop
 * so that the handlers are done when they return. TearDown() undoes the dialog part and drops the
 * textures before the base fixture goes.
 */
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

#include "engine/textures/Texture.h"
#include "game/net/ApiLoader.h"
#include "game/net/NetFixture.h"
#include "game/tools/Config.h"
#include "game/tools/Lang.h"
#include "game/tools/MessageAlert.h"
#include "game/ui/PictureLoader.h"
#include "game/ui/SystemPan.h"
#include "game/ui/WidgetAssets.h"
#include "game/ui/login/ChooseCampPan.h"
#include "game/ui/login/ChooseNamePan.h"
#include "game/ui/windows/PopUpFixture.h"
#include "platform/MainLoop.h"
#include "platform/Random.h"
#include "platform/dialogs/NativeAlert.h"
#include "platform/dialogs/NativeDialog.h"
#include "toolkit/textures/Scale9Textures.h"

namespace game_test {

// Serves the background pictures by name at once, or fails every load when `fail` is set.
class InstantPictures : public game::ui::PictureLoader {
public:
    InstantPictures(
        std::function<platform::Ref<engine::textures::Texture>(const std::string&)> serve,
        bool fail)
        : mServe(std::move(serve)), mFail(fail) {}
    void load(const std::string& name, bool, int) override {
        // Holds the loader through the posted task and the dispatch, even if its owner lets go of
        // it in the meantime.
        platform::Ref<InstantPictures> self(this);
        if (mFail) {
            // The fault comes only when the loop runs its posted tasks, while a served picture is
            // reported inside load() itself. Listeners must therefore be added before load() is
            // called.
            platform::MainLoop::current().post(
                [self] { self->dispatchEventWith(LOADFAULT, false, platform::Value("fault")); });
            return;
        }
        // The event carries only a plain pointer, so this reference keeps the texture alive while
        // the listeners run.
        auto picture = mServe(name);
        dispatchEventWith(LOADEDTEXTURE, false, platform::Value(picture.get()));
    }

private:
    std::function<platform::Ref<engine::textures::Texture>(const std::string&)> mServe;
    bool mFail;
};

// The popup fixture with the camp atlas, the widgets' art as plain colours, the texts, the
// leader entries and their cards, the native dialogs on the stage and a scripted game server.
class LoginScreensFixture : public PopUpFixture {
protected:
    using Json = platform::Json;

    void SetUp() override {
        PopUpFixture::SetUp();
        // Each entry gives a name, then x, y, width and height in the atlas. The arrows' width of
        // 88 matters: the tests expect a turned arrow to move from x 276 to 364.
        writeAtlas("chooseCampUI", {{"cp_light", 0, 0, 20, 20},
                                    {"cp_bluecircle", 20, 0, 30, 10},
                                    {"cp_redcircle", 20, 10, 30, 10},
                                    {"cp_bluearrow", 0, 20, 88, 16},
                                    {"cp_redarrow", 0, 36, 88, 16},
                                    {"cp_title", 0, 52, 40, 20},
                                    {"cp_man_hz1", 50, 0, 20, 40},
                                    {"cp_man_hz2", 70, 0, 20, 40},
                                    {"cp_man_hy1", 90, 0, 20, 40},
                                    {"cp_man_hy2", 110, 0, 18, 40}});
        using game::ui::WidgetAssets;
        const auto serve = [this](const std::string& name) { return colour(name); };
        WidgetAssets::buttonUI = serve;
        WidgetAssets::iconUI = serve;
        WidgetAssets::bgUI = serve;
        WidgetAssets::propertyTexture = [this](int32_t attr) {
            return colour("attr" + std::to_string(attr));
        };
        // The stretched middle runs from 20 to 40 on both axes, which fits within the 48 x 48
        // plain colours as well as the 156 x 74 buttons.
        WidgetAssets::scale9BgUI = [this](const std::string& name) {
            return platform::make<toolkit::textures::Scale9Textures>(
                colour(name).get(), platform::geom::Rectangle(20, 20, 20, 20));
        };
        WidgetAssets::actionSound = [](int32_t) {};
        // Reads failPictures at each call, so a test can still set it after SetUp().
        WidgetAssets::pictureLoader = [this]() -> platform::Ref<game::ui::PictureLoader> {
            return platform::make<InstantPictures>(
                [this](const std::string& name) { return colour(name); }, failPictures);
        };
        auto& config = game::tools::Config::gi();
        config.langConfig = Json::parse(R"({"name": "langConfig",
            "button": {"onclose": "Close", "sure": "Sure", "cancel": "Cancel",
                       "random": "Random", "usernnnn": "Your name"},
            "UI": {"selectname": "Choose a name"},
            "sentence": {"usernnnn": "Name"}})");
        // Comes after the new langConfig, so that the texts are taken from it and not from an
        // instance of an earlier test.
        game::tools::Lang::resetInstance();
        config.baseConfig = Json::parse(R"({"name": "baseConfig", "create_user": {"choose_camp": {
            "hz": ["cp_man_hz1##2040", "cp_man_hz2##2050"],
            "hy": ["cp_man_hy1##2010", "cp_man_hy2##2020"]}}})");
        config.cards = Json::object();
        // The values are the card's id plus a small offset, so a number on a plate tells its card
        // and attribute: 2053 is the def of card 2050. The fraction in wis shows how plates turn
        // values into integers.
        for (int id : {2010, 2020, 2040, 2050})
            config.cards[std::to_string(id)] =
                Json{{"id", id},
                     {"attr",
                      {{"base",
                        {{"hp", id + 1}, {"atk", id + 2}, {"def", id + 3}, {"wis", id + 4.9}}}}}};
        platform::dialogs::NativeDialog::setStage(nativeStage.get());
        platform::dialogs::NativeAlert::resetForTesting();
        game::tools::IAlertManager::install(&flying);
        game::net::ApiLoader::setServerUrl(server.url());
        // These two values appear in the request bodies that the tests compare as text.
        game::net::ApiLoader::openId = "42";
        game::net::ApiLoader::serverId = 1;
        // A fixed seed makes the drawn names the same in each run.
        platform::Random::setSeedForTesting(2024);
    }
    void TearDown() override {
        // A dialog still open is closed with button 1 and its posted handler run while the stage
        // is still there.
        if (auto* top = platform::dialogs::NativeDialog::topForTesting()) top->pressForTesting(1);
        loop().runPosted();
        platform::dialogs::NativeDialog::setStage(nullptr);
        textures.clear();
        PopUpFixture::TearDown();
    }

    // Gives the same texture for the same name. The new slot is already counted in size(), so the
    // first colour is 0xFF000001, the second 0xFF000002, and each name gets its own.
    platform::Ref<engine::textures::Texture> colour(const std::string& name) {
        auto& slot = textures[name];
        if (!slot) {
            const bool button = name.rfind("u_butten", 0) == 0;
            slot = engine::textures::Texture::fromColor(button ? 156 : 48, button ? 74 : 48,
                                                        0xFF000000u + textures.size());
        }
        return slot;
    }

    // Types a text into the open native text input and presses one of its buttons.
    void typeName(const std::string& text, int button = 0) {
        auto* dialog = game::tools::MessageAlert::gi()->textInputDialog();
        ASSERT_TRUE(dialog && dialog->isShowing());
        dialog->typeForTesting(game::tools::MessageAlert::FIELD_NAME, text);
        dialog->pressForTesting(button);
        // The press is handled in a posted task, so the panel has its new name only after this.
        loop().runPosted();
    }

    // Waits until every request sent has been answered and handled.
    void settle() {
        // Fails if requests are still pending when the wait ends; the extra frame lets the screen
        // take up the result.
        ASSERT_TRUE(runUntil([] { return game::net::ApiLoader::pendingCount() == 0; }));
        loop().runFrames(1);
    }

    ScriptedServer server;
    AlertLog flying;
    bool failPictures = false;
    std::map<std::string, platform::Ref<engine::textures::Texture>> textures;
};

}  // namespace game_test
