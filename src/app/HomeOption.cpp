#include "app/HomeOption.h"

#include "app/Application.h"
#include "app/StateOption.h"
#include "app/TracedPlaceholder.h"
#include "engine/events/Event.h"
#include "game/Global.h"
#include "game/gameScene/Scene.h"
#include "game/managers/FontManager.h"
#include "game/managers/UserInfo.h"
#include "game/tools/TimerUtil.h"
#include "game/ui/MainPage.h"
#include "platform/Error.h"
#include "platform/Trace.h"

namespace app {
namespace {

// The sync starts on this frame, after the first ones have been drawn.
constexpr int HOMEOPTION_START_FRAME = 3;
// Frames drawn with the page on the stage before "home ready".
constexpr int SHOWN_FRAMES = 3;

}  // namespace

HomeOption::HomeOption() {
    using game::Global;
    if (Global::platform_type.empty()) Global::platform_type = "varnekka";
    Global::stageWidth = Application::STAGE_WIDTH;
    Global::stageHeight = Application::STAGE_HEIGHT;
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
    TracedPlaceholder::registerForAllSlots();
    // The client's copy of the server clock moves on once a second between replies.
    mServerClock = platform::Function([] { Global::serverTime += 1; });
    game::tools::TimerUtil::addCallback(mServerClock);
    addEventListener(engine::events::Event::ENTER_FRAME,
                     platform::Function::weak(this, &HomeOption::onFrame));
}

HomeOption::~HomeOption() {
    game::tools::TimerUtil::removeCallback(mServerClock);
    using game::Global;
    if (Global::gameLayer == mGameLayer) Global::gameLayer = nullptr;
    if (Global::windowLayer == mWindowLayer) Global::windowLayer = nullptr;
    if (Global::systemLayer == mSystemLayer) Global::systemLayer = nullptr;
}

void HomeOption::onFrame() {
    if (++mFrames < HOMEOPTION_START_FRAME) return;
    removeEventListener(engine::events::Event::ENTER_FRAME,
                        platform::Function::weak(this, &HomeOption::onFrame));
    StateOption::startUp(StateOption::account, [self = platform::WeakRef<HomeOption>(this)](
                                                   bool ok, const std::string& failure) {
        if (auto option = self.lock()) option->onLoggedIn(ok, failure);
    });
}

void HomeOption::onLoggedIn(bool ok, const std::string& failure) {
    if (!ok) {
        platform::trace("home: the login failed: " + failure);
        return;
    }
    const auto& user = game::managers::UserInfo::gi();
    platform::trace("logged in: " + user.name + ", level " + std::to_string(user.level));
    auto* page = game::ui::MainPage::gi();
    page->loadMainBgOver = platform::Function::weak(this, &HomeOption::onPageShown);
    // The home scene is ready each time it is shown.
    page->home()->display()->addEventListener(
        game::gameScene::Scene::SCENEREADY,
        platform::Function([] { platform::trace("scene home"); }));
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

}  // namespace app
