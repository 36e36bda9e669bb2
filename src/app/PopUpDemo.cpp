#include "app/PopUpDemo.h"

#include "engine/events/Event.h"
#include "engine/textures/Texture.h"
#include "game/Global.h"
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

constexpr double BUTTON_WIDTH = 260;
constexpr double BUTTON_HEIGHT = 70;

platform::Ref<BasePopUp> traced(platform::Ref<BasePopUp> window, const std::string& name) {
    window->addEventListener(BasePopUp::POPUP_CLOSE,
                             platform::Function([name] { platform::trace(name + " closed"); }));
    return window;
}

}  // namespace

PopUpDemo::PopUpDemo() {
    game::Global::stageWidth = 640;
    game::Global::stageHeight = 960;
    if (game::tools::Config::gi().langConfig.is_null()) {
        game::tools::Config::gi().langConfig = platform::Json::parse(
            R"({"name": "langConfig", "button": {"onclose": "Close"}, "sentence": {}})");
    }
    addChild(WindowsBgB::gi());
    addButton("big popup", platform::Function::weak(this, &PopUpDemo::openBig));
    addButton("small over big", platform::Function::weak(this, &PopUpDemo::openSmallOverBig));
    addButton("two buttons", platform::Function::weak(this, &PopUpDemo::openTwoButtons));
    addButton("one button", platform::Function::weak(this, &PopUpDemo::openOneButton));
    addButton("scroll window", platform::Function::weak(this, &PopUpDemo::openScroll));
    addButton("flying texts", platform::Function::weak(this, &PopUpDemo::flyTwo));
    addButton("bg down, line", platform::Function([this] { background(1, 1); }));
    addButton("bg up, high line", platform::Function([this] { background(2, 2); }));
    game::Global::windowLayer = platform::make<engine::display::Sprite>();
    addChild(game::Global::windowLayer.get());
}

void PopUpDemo::addButton(const std::string& label, platform::Function action) {
    const auto face = engine::textures::Texture::fromColor(BUTTON_WIDTH, BUTTON_HEIGHT, 0xFF3A7BD5);
    auto button = platform::make<engine::display::Button>(face.get(), label);
    button->setFontSize(26);
    button->setFontColor(0xFFFFFF);
    button->setX(20);
    button->setY(20 + double(mButtons.size()) * (BUTTON_HEIGHT + 12));
    button->addEventListener(engine::events::Event::TRIGGERED, platform::Function([label, action] {
                                 platform::trace("button: " + label);
                                 action();
                             }));
    addChild(button.get());
    mButtons.push_back(button);
}

void PopUpDemo::openBig() {
    auto window = traced(BasePopUp::create<BasePopUp>("Big popup", BasePopUp::BIG), "big popup");
    window->addPopUp();
}

void PopUpDemo::openSmallOverBig() {
    openBig();
    traced(BasePopUp::create<BasePopUp>("Small popup", BasePopUp::SMALL), "small popup")
        ->addPopUp();
}

void PopUpDemo::openTwoButtons() {
    game::tools::AlertManager::gi()->dialogue(
        "Question", "Take both?", "Yes",
        platform::Function([] { platform::trace("dialogue: yes"); }), "No",
        platform::Function([] { platform::trace("dialogue: no"); }));
}

void PopUpDemo::openOneButton() {
    auto picture = platform::make<game::tools::DrawRectangle>(
        120, 80, 0x2E8B57, 1, game::tools::DrawRectangle::ROUNDRECT);
    game::tools::AlertManager::gi()->dialogue(
        "Notice", "", "OK", platform::Function([] { platform::trace("dialogue: ok"); }), "",
        nullptr, true, picture.get(), BasePopUp::BIG);
}

void PopUpDemo::openScroll() {
    traced(BasePopUp::create<game::ui::windows::ReelWindow>("Scroll window"), "scroll window")
        ->addPopUp();
}

void PopUpDemo::flyTwo() {
    game::tools::AlertManager::gi()->alertFlySentence("First flying text");
    motion::MotionTween::delayedCall(
        0.1, platform::Function([] {
            game::tools::AlertManager::gi()->alertFlySentence("Second flying text");
            platform::trace("flying text: second");
        }));
}

void PopUpDemo::background(int32_t lineType, int32_t bgType) {
    WindowsBgB::gi()->setWindowsBg(lineType, bgType);
    platform::trace("window background: line " + std::to_string(lineType) + ", position " +
                    std::to_string(bgType) + ", line y " +
                    std::to_string(WindowsBgB::gi()->winBgY()));
}

}  // namespace app
