/*
 * Builds a page of buttons, each opening one popup or effect, and reports what happens in trace
 * lines that a script can follow. The constructor first sets the global stage size and texts, then
 * adds the background, the button columns and, last, the window layer, so that windows lie above
 * the buttons. Windows opened through showTraced report their closing by an event. The scroll
 * window reports it from its own close method, and the buy-back window is polled on each frame
 * through a weak reference.
 */
#include "app/PopUpDemo.h"

#include "app/DemoColumn.h"

#include "app/BattleResultDemo.h"

#include "app/SignedInWindows.h"
#include "engine/events/Event.h"
#include "engine/textures/Texture.h"
#include "game/Global.h"
#include "game/gameScene/duplication/CostRecoverPan.h"
#include "game/managers/DuplicateManager.h"
#include "game/managers/UserInfo.h"
#include "game/tools/AlertManager.h"
#include "game/tools/Config.h"
#include "game/tools/DrawRectangle.h"
#include "game/tools/Lang.h"
#include "game/ui/windows/BasePopUp.h"
#include "game/ui/windows/ReelWindow.h"
#include "game/ui/windows/WindowsBgB.h"
#include "motion/MotionTween.h"
#include "platform/Trace.h"

namespace app {
namespace {

using game::ui::windows::BasePopUp;
using game::ui::windows::WindowsBgB;

// Shows the window; it writes "NAME shown" now and "NAME closed" when it closes.
void showTraced(const platform::Ref<BasePopUp>& window, const std::string& name) {
    // The listener is in place before the window opens, so no closing can be missed. It holds its
    // own copy of the name, as the caller's string is gone by the time the window closes.
    window->addEventListener(BasePopUp::POPUP_CLOSE,
                             platform::Function([name] { platform::testTrace(name + " closed"); }));
    window->addPopUp();
    platform::testTrace(name + " shown");
}

// A scroll window that writes a line when it closes: it disposes itself on closing, so no
// listener of its "POPUP_CLOSE" is left to hear it.
class TracedReelWindow : public game::ui::windows::ReelWindow {
public:
    using ReelWindow::ReelWindow;
    PLATFORM_CLASS_NAME("app::TracedReelWindow")

protected:
    void onClose(bool dispose) override {
        // Written before the base class runs, since that call may dispose of the window.
        platform::testTrace("scroll window closed");
        ReelWindow::onClose(dispose);
    }
};

}  // namespace

PopUpDemo::PopUpDemo() {
    game::Global::stageWidth = 640;
    game::Global::stageHeight = 960;
    // Texts that are already loaded are kept; these few are put in only when there is no
    // configuration at all, so that the windows below have their labels.
    if (game::tools::Config::gi().langConfig.is_null()) {
        game::tools::Config::gi().langConfig = platform::Json::parse(
            R"({"name": "langConfig", "button": {"onclose": "Close", "sure": "OK",
                "restoration": " back"}, "sentence": {"totalprice": "Total", "energy": "Energy",
                "energymed": "Potion", "price": "Price", "recoverenergy1": "No {0}: {1} for {2}?",
                "recoverenergy2": "{0} {1} of {2} used"}})");
    }
    addChild(WindowsBgB::gi());
    addButton("big popup", platform::Function::weak(this, &PopUpDemo::openBig));
    addButton("small over big", platform::Function::weak(this, &PopUpDemo::openSmallOverBig));
    addButton("two buttons", platform::Function::weak(this, &PopUpDemo::openTwoButtons));
    addButton("one button", platform::Function::weak(this, &PopUpDemo::openOneButton));
    addButton("scroll window", platform::Function::weak(this, &PopUpDemo::openScroll));
    addButton("flying texts", platform::Function::weak(this, &PopUpDemo::flyTwo));
    // A lambda is used here to carry the two numbers. It holds a bare pointer to the page, unlike
    // the weak Functions around it, so it must not be called after the page is gone.
    addButton("bg down, line", platform::Function([this] { background(1, 1); }));
    addButton("bg up, high line", platform::Function([this] { background(2, 2); }));
    addButton("quantity chooser", platform::Function::weak(this, &PopUpDemo::openChooser));
    addButton("energy buy-back", platform::Function::weak(this, &PopUpDemo::openBuyBack));
    // The battle column: the result screens and the award and gifts popups.
    addChild(platform::make<BattleResultDemo>().get());
    // With a game server: the windows of the signed-in player's own records.
    if (SignedInWindows::wanted) addChild(platform::make<SignedInWindows>().get());
    // Added last, so it is drawn over the background and both columns. The global keeps a
    // reference as well as the page.
    game::Global::windowLayer = platform::make<engine::display::Sprite>();
    addChild(game::Global::windowLayer.get());
    addEventListener(engine::events::Event::ENTER_FRAME,
                     platform::Function::weak(this, &PopUpDemo::onFrame));
}

void PopUpDemo::onFrame() {
    // The listener takes itself off on the third frame event, so the ready line is written once.
    if (++mFrames < 3) return;
    removeEventListener(engine::events::Event::ENTER_FRAME,
                        platform::Function::weak(this, &PopUpDemo::onFrame));
    platform::testTrace("popup demo ready");
}

void PopUpDemo::addButton(const std::string& label, platform::Function action) {
    // The count is read before the new button is stored, so it is that button's index: 0 for "big
    // popup", 9 for "energy buy-back".
    mButtons.push_back(
        addDemoButton(*this, mButtons.size(), 20, 0xFF3A7BD5, label, std::move(action)));
}

void PopUpDemo::openBig() {
    showTraced(BasePopUp::create<BasePopUp>("Big popup", BasePopUp::BIG), "big popup");
}

void PopUpDemo::openSmallOverBig() {
    // The big popup is added first, so the small one lies on top. Both stay open, and each writes
    // its own closing line.
    openBig();
    showTraced(BasePopUp::create<BasePopUp>("Small popup", BasePopUp::SMALL), "small popup");
}

void PopUpDemo::openTwoButtons() {
    game::tools::AlertManager::gi()->dialogue(
        "Question", "Take both?", "Yes",
        platform::Function([] { platform::testTrace("dialogue: yes"); }), "No",
        platform::Function([] { platform::testTrace("dialogue: no"); }));
}

void PopUpDemo::openOneButton() {
    auto picture = platform::make<game::tools::DrawRectangle>(
        120, 80, 0x2E8B57, 1, game::tools::DrawRectangle::ROUNDRECT);
    // The same call as for two buttons, but with no action for the second one, and with a picture
    // and a window size added.
    game::tools::AlertManager::gi()->dialogue(
        "Notice", "", "OK", platform::Function([] { platform::testTrace("dialogue: ok"); }), "",
        nullptr, true, picture.get(), BasePopUp::BIG);
}

void PopUpDemo::openScroll() {
    // Does not go through showTraced, so there is no line for the opening; the closing line comes
    // from TracedReelWindow.
    BasePopUp::create<TracedReelWindow>("Scroll window")->addPopUp();
}

void PopUpDemo::flyTwo() {
    game::tools::AlertManager::gi()->alertFlySentence("First flying text");
    // The delayed function captures nothing of the page, so it can still run if the page has gone
    // in the meantime.
    motion::MotionTween::delayedCall(
        0.1, platform::Function([] {
            game::tools::AlertManager::gi()->alertFlySentence("Second flying text");
            platform::testTrace("flying text: second");
        }));
}

void PopUpDemo::background(int32_t lineType, int32_t bgType) {
    // The position is read back after the change, so the traced line y belongs to the new
    // background.
    WindowsBgB::gi()->setWindowsBg(lineType, bgType);
    platform::testTrace("window background: line " + std::to_string(lineType) + ", position " +
                        std::to_string(bgType) + ", line y " +
                        std::to_string(WindowsBgB::gi()->winBgY()));
}

void PopUpDemo::openChooser() {
    game::tools::AlertManager::gi()->alertSelectNumWindow(
        "Buy",
        platform::Function([](int32_t n) { platform::testTrace("chooser: " + std::to_string(n)); }),
        "Rice", 30, 1, 99);
}

void PopUpDemo::openBuyBack() {
    auto& user = game::managers::UserInfo::gi();
    // Overwrites the shared player record and leaves it changed. The values must be in place
    // before checkHasEnergy, because having no energy is what makes it open the window.
    user.vipLevel = 7;
    user.recover_energy_time = 10;
    user.energy = 0;
    game::managers::DuplicateManager::checkHasEnergy();
    auto* window = game::gameScene::duplication::CostRecoverPan::current();
    // No window came up, so there is nothing to report or to watch.
    if (!window) return;
    mBuyBack = platform::WeakRef<engine::display::DisplayObject>(window);
    platform::testTrace("buy-back window shown");
    addEventListener(engine::events::Event::ENTER_FRAME,
                     platform::Function::weak(this, &PopUpDemo::watchBuyBack));
}

void PopUpDemo::watchBuyBack() {
    auto window = mBuyBack.lock();
    // A closed window shows in two ways: the weak reference is empty once the object is destroyed,
    // or the object still lives but has no parent. While neither holds, the check waits for the
    // next frame.
    if (window && window->parent()) return;
    removeEventListener(engine::events::Event::ENTER_FRAME,
                        platform::Function::weak(this, &PopUpDemo::watchBuyBack));
    platform::testTrace("buy-back window closed");
}

}  // namespace app
