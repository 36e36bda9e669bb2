/*
 * Puts a single button, made from two plain-colour textures, at the centre of the stage and writes
 * a trace line on each trigger. The constructor does all the set-up; afterwards control comes back
 * only through the button's event.
 */
#include "app/ButtonDemo.h"

#include "app/Application.h"
#include "engine/display/Button.h"
#include "engine/events/Event.h"
#include "engine/textures/Texture.h"
#include "platform/Trace.h"

namespace app {

namespace {

constexpr double BUTTONDEMO_BUTTON_WIDTH = 240;
constexpr double BUTTONDEMO_BUTTON_HEIGHT = 96;

}  // namespace

ButtonDemo::ButtonDemo() {
    const auto up = engine::textures::Texture::fromColor(BUTTONDEMO_BUTTON_WIDTH,
                                                         BUTTONDEMO_BUTTON_HEIGHT, 0xFF3A7BD5);
    const auto down = engine::textures::Texture::fromColor(BUTTONDEMO_BUTTON_WIDTH,
                                                           BUTTONDEMO_BUTTON_HEIGHT, 0xFF2A5BA5);
    mButton = platform::make<engine::display::Button>(up.get(), "Tap", down.get());
    mButton->setFontSize(32);
    mButton->setFontColor(0xFFFFFF);
    mButton->setScaleWhenDown(0.9);
    // The offset halves the space left over, so on a stage 640 wide the button starts at (640 -
    // 240) / 2 = 200.
    mButton->setX((Application::STAGE_WIDTH - BUTTONDEMO_BUTTON_WIDTH) / 2);
    mButton->setY((Application::STAGE_HEIGHT - BUTTONDEMO_BUTTON_HEIGHT) / 2);
    // This object holds the button, so the listener is bound weakly; a strong binding would make
    // the two keep each other alive.
    mButton->addEventListener(engine::events::Event::TRIGGERED,
                              platform::Function::weak(this, &ButtonDemo::onTriggered));
    addChild(mButton.get());
}

ButtonDemo::~ButtonDemo() = default;

void ButtonDemo::onTriggered() {
    platform::testTrace("triggered");
}

}  // namespace app
