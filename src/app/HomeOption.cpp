#include "app/HomeOption.h"

#include "app/Application.h"
#include "app/StateOption.h"
#include "app/TracedPlaceholder.h"
#include "engine/events/Event.h"
#include "game/Global.h"
#include "game/managers/FontManager.h"
#include "game/managers/SoundManager.h"
#include "game/managers/UserInfo.h"
#include "game/net/ApiLoader.h"
#include "game/tools/AlertManager.h"
#include "game/tools/Lang.h"
#include "game/tools/Record.h"
#include "game/tools/TimerUtil.h"
#include "game/ui/MainPage.h"
#include "game/ui/WidgetAssets.h"
#include "game/ui/baseUI/FrameAlert.h"
#include "platform/Convert.h"
#include "platform/Error.h"
#include "platform/Trace.h"

namespace app {
namespace {

using game::net::ApiLoader;
using platform::Json;

// The sync starts on this frame, after the first ones have been drawn.
constexpr int START_FRAME = 3;
// Frames drawn with the page on the stage before "home ready".
constexpr int SHOWN_FRAMES = 3;

const Json& member(const Json& record, const char* key) {
    static const Json none;
    const Json* value = game::tools::Record::member(record, key);
    return value ? *value : none;
}

}  // namespace

HomeOption::HomeOption() {
    using game::Global;
    if (Global::platform_type.empty()) Global::platform_type = "varnekka";
    Global::stageWidth = Application::STAGE_WIDTH;
    Global::stageHeight = Application::STAGE_HEIGHT;
    Global::root = this;
    for (auto* layer : {&mGameLayer, &mWindowLayer, &mSystemLayer}) {
        *layer = platform::make<engine::display::Sprite>();
        addChild(layer->get());
    }
    Global::gameLayer = mGameLayer;
    Global::windowLayer = mWindowLayer;
    Global::systemLayer = mSystemLayer;
    try {
        game::managers::FontManager::gi()->registbb_Font();
    } catch (const platform::Error& e) {
        platform::trace("home: no game fonts: " + e.toString());
    }
    game::ui::WidgetAssets::actionSound = [](int32_t effect) {
        game::managers::SoundManager::playActionSound(effect);
    };
    game::ui::baseUI::FrameAlert::setFlyer([](const std::string& key) {
        platform::trace("flying text " + key);
        game::tools::AlertManager::gi()->alertFlySentence(game::tools::Lang::gi().getSentence(key));
    });
    TracedPlaceholder::registerForAllSlots();
    // The client's copy of the server clock moves on once a second between replies.
    mServerClock = platform::Function([] { Global::serverTime += 1; });
    game::tools::TimerUtil::addCallback(mServerClock);
    addEventListener(engine::events::Event::ENTER_FRAME,
                     platform::Function::weak(this, &HomeOption::onFrame));
}

HomeOption::~HomeOption() {
    game::tools::TimerUtil::removeCallback(mServerClock);
}

void HomeOption::onFrame() {
    if (++mFrames < START_FRAME) return;
    removeEventListener(engine::events::Event::ENTER_FRAME,
                        platform::Function::weak(this, &HomeOption::onFrame));
    mSync = platform::make<game::net::VersionControler>();
    mSync->addEventListener(game::net::VersionControler::CONFIG_OVER,
                            platform::Function::weak(this, &HomeOption::onConfigOver));
    mSync->startUp();
}

void HomeOption::send(const std::string& route, const game::net::ApiParams& params,
                      void (HomeOption::*complete)(const platform::Value&)) {
    platform::make<ApiLoader>(true)->load(route, params, platform::Function::weak(this, complete),
                                          platform::Function::weak(this, &HomeOption::onFailed));
}

void HomeOption::onConfigOver() {
    platform::trace(game::net::VersionControler::CONFIG_OVER);
    // The local server lists one server.
    if (ApiLoader::serverId == 0) ApiLoader::serverId = 1;
    send(ApiLoader::QZLOGIN, {{"tokenkey", token}}, &HomeOption::onSignIn);
}

void HomeOption::onSignIn(const platform::Value& data) {
    const Json reply = platform::toJson(data);
    ApiLoader::openId = platform::toString(member(reply, "userid"));
    send(ApiLoader::CHECKCREATE, {}, &HomeOption::onUserExist);
}

void HomeOption::onUserExist(const platform::Value& data) {
    if (game::tools::Record::intField(platform::toJson(data), "existUser") == 1) {
        sendLogin();
        return;
    }
    platform::make<ApiLoader>(true)->load(
        ApiLoader::USERCREATE, {{"openId", *ApiLoader::openId}, {"name", NEW_PLAYER_NAME}},
        platform::Function([self = platform::WeakRef<HomeOption>(this)] {
            if (auto option = self.lock()) option->sendLogin();
        }),
        platform::Function::weak(this, &HomeOption::onFailed));
}

void HomeOption::sendLogin() {
    send(ApiLoader::LOGIN, {}, &HomeOption::onLogin);
}

void HomeOption::onLogin(const platform::Value& data) {
    const Json login = platform::toJson(data);
    auto& user = game::managers::UserInfo::gi();
    user.setData(member(login, "user_info"));
    user.setRecoverTime(member(login, "energy_recover_time"), member(login, "power_recover_time"));
    user.initFormationArr(member(login, "user_formations"));
    StateOption::takeOver(login);
    platform::trace("logged in: " + user.name + ", level " + std::to_string(user.level));

    auto* page = game::ui::MainPage::gi();
    page->loadMainBgOver = platform::Function::weak(this, &HomeOption::onPageShown);
}

void HomeOption::onPageShown() {
    mGameLayer->addChild(game::ui::MainPage::gi());
    mFrames = 0;
    addEventListener(engine::events::Event::ENTER_FRAME,
                     platform::Function::weak(this, &HomeOption::onShownFrame));
}

void HomeOption::onShownFrame() {
    if (++mFrames < SHOWN_FRAMES) return;
    removeEventListener(engine::events::Event::ENTER_FRAME,
                        platform::Function::weak(this, &HomeOption::onShownFrame));
    platform::trace("home ready");
}

void HomeOption::onFailed(const platform::Value& detail) {
    platform::trace("home: a request failed: " + platform::toString(detail));
}

}  // namespace app
