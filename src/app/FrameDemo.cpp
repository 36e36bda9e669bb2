/*
 * Assembles a main-page frame around placeholder scenes and acts as the current main frame for the
 * scene code. The constructor fills in the stage size, stacks the layers and shared widgets,
 * publishes the layers through the globals and only then starts the scene controller with the home
 * placeholder. Calls to the main-frame interface then show or hide the background, side buttons
 * and footer. A frame counter announces when the demo is ready.
 */
#include "app/FrameDemo.h"

#include <cmath>

#include "app/Application.h"
#include "app/TracedPlaceholder.h"
#include "engine/events/Event.h"
#include "game/Global.h"
#include "game/gameScene/SceneController.h"
#include "game/tools/AlertManager.h"
#include "game/ui/MainPage.h"
#include "game/ui/baseUI/MainFooter.h"
#include "game/ui/baseUI/MainSetting.h"
#include "game/ui/baseUI/SysMsgScroll.h"
#include "platform/Error.h"
#include "platform/Trace.h"

namespace app {

FrameDemo::FrameDemo() {
    // Only an unset (NaN) size is filled in; one that is already set stays.
    if (std::isnan(game::Global::stageWidth)) game::Global::stageWidth = Application::STAGE_WIDTH;
    if (std::isnan(game::Global::stageHeight))
        game::Global::stageHeight = Application::STAGE_HEIGHT;
    // A platform error while the atlas loads is traced and the set-up goes on without it.
    try {
        game::ui::MainPage::initUI();
    } catch (const platform::Error& e) {
        platform::trace("frame demo: the main-page atlas: " + e.toString());
    }
    TracedPlaceholder::registerForAllSlots();

    mMainBg = platform::make<engine::display::Quad>(Application::STAGE_WIDTH,
                                                    Application::STAGE_HEIGHT, 0x1B2631);
    // Later children are drawn over earlier ones, so the order of the addChild calls sets the
    // stacking: background, scenes, tips, side buttons, footer, popups.
    addChild(mMainBg.get());
    mSceneLayer = platform::make<engine::display::Sprite>();
    addChild(mSceneLayer.get());
    game::Global::sceneLayer = mSceneLayer;
    game::gameScene::IMainFrame::setCurrent(this);

    auto* tips = game::ui::baseUI::SysMsgScroll::gi();
    addChild(tips);
    auto* side = game::ui::baseUI::MainSetting::gi();
    side->setY(720);
    addChild(side);
    auto* footer = game::ui::baseUI::MainFooter::gi();
    footer->setY(Application::STAGE_HEIGHT - 128);
    addChild(footer);
    // Popups and flying texts lie above the frame.
    mWindowLayer = platform::make<engine::display::Sprite>();
    addChild(mWindowLayer.get());
    game::Global::windowLayer = mWindowLayer;
    game::tools::AlertManager::gi();

    mHome = platform::make<TracedPlaceholder>("home");
    game::gameScene::SceneController::gi()->initSceneController(mHome.get());
    tips->setData({});
    addEventListener(engine::events::Event::ENTER_FRAME,
                     platform::Function::weak(this, &FrameDemo::onFrame));
}

void FrameDemo::onFrame() {
    // The first two frames only count; the third removes the listener, so the ready line is
    // written once.
    if (++mFrames < 3) return;
    removeEventListener(engine::events::Event::ENTER_FRAME,
                        platform::Function::weak(this, &FrameDemo::onFrame));
    platform::testTrace("frame demo ready");
}

FrameDemo::~FrameDemo() {
    // The current frame and the window layer are cleared only while they are still this object's
    // own, so a successor that has replaced them is left alone.
    if (game::gameScene::IMainFrame::current() == this)
        game::gameScene::IMainFrame::setCurrent(nullptr);
    if (game::Global::windowLayer == mWindowLayer) game::Global::windowLayer = nullptr;
}

// Only the first flag matters here; the second is ignored.
void FrameDemo::setMainBg(bool a, bool) {
    mMainBg->setVisible(a);
}

void FrameDemo::setSideButtonsVisible(bool value) {
    game::ui::baseUI::MainSetting::gi()->setVisible(value);
}

void FrameDemo::setFooterVisible(bool value) {
    game::ui::baseUI::MainFooter::gi()->setVisible(value);
}

}  // namespace app
